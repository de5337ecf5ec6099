#include "web_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QVariant>

// Exported by Qt Gui (the engine calls them itself when it is linked into the program).
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace zorvan {

namespace {

Q_LOGGING_CATEGORY(lcWeb, "zorvan.web")

using CreateView = QWidget* (*)(QWidget* parent);

QOpenGLContext* g_shareContext = nullptr;
bool g_loadTried = false;
CreateView g_createView = nullptr;

void dropShareContext()
{
    if (qt_gl_global_share_context() == g_shareContext)
        qt_gl_set_global_share_context(nullptr);
    delete g_shareContext;
    g_shareContext = nullptr;
}

// The engine composes its pages in a GL context shared with the widgets'. A program linked with the
// engine gets that context before its application object exists; loaded later, the engine expects
// it to be there already, so it is made here, once, just before the engine's library is loaded.
void provideShareContext()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext;
    if (!context->create())
        qCWarning(lcWeb) << "no GL context for the browser engine; pages may stay empty";
    g_shareContext = context;
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Post routines run last first: the engine, loaded after this, is gone before the context.
    qAddPostRoutine(dropShareContext);
}

CreateView loadEngine()
{
    if (g_loadTried)
        return g_createView;
    g_loadTried = true;
    provideShareContext();
    // Installed the module lies in lib/zorvan beside the programs' bin; the build tree keeps the
    // same layout, so programs, tests and benchmarks all find it.
    const QString programs = QCoreApplication::applicationDirPath();
    const QStringList folders = {programs + QStringLiteral("/../lib/zorvan"), programs};
    for (const QString& folder : folders) {
        QLibrary library(QDir::cleanPath(folder + QStringLiteral("/zorvan_web_engine")));
        if (!library.load())
            continue;
        g_createView = reinterpret_cast<CreateView>(library.resolve("zorvanCreateWebView"));
        if (g_createView)
            return g_createView;
        qCWarning(lcWeb) << library.fileName() << "is no browser module";
    }
    qCWarning(lcWeb) << "browser module zorvan_web_engine not found in" << folders;
    return nullptr;
}

} // namespace

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The engine forgets a zoom factor when a page of another site loads.
    connect(this, &WebView::loadFinished, this, [this] {
        if (m_zoomSet && m_engine)
            m_engine->setProperty("zoomFactor", m_zoom);
    });
}

bool WebView::engineLoaded()
{
    return g_createView != nullptr;
}

bool WebView::start()
{
    if (m_engine)
        return true;
    if (m_failed)
        return false;
    const CreateView create = loadEngine();
    m_engine = create ? create(this) : nullptr;
    if (!m_engine) {
        m_failed = true;
        auto* note = new QLabel(QString::fromUtf8("Stránky sa nedajú zobraziť: prehliadač Zorvanu sa nepodarilo spustiť."), this);
        note->setObjectName(QStringLiteral("noEngine"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        layout()->addWidget(note);
        return false;
    }
    m_engine->setObjectName(QStringLiteral("web"));
    layout()->addWidget(m_engine);
    if (m_zoomSet)
        m_engine->setProperty("zoomFactor", m_zoom);
    connect(m_engine, SIGNAL(loadFinished(bool)), this, SIGNAL(loadFinished(bool)));
    return true;
}

void WebView::setUrl(const QUrl& url)
{
    m_url = url;
    if (start())
        m_engine->setProperty("url", url);
}

QUrl WebView::url() const
{
    return m_engine ? m_engine->property("url").toUrl() : m_url;
}

QString WebView::title() const
{
    return m_engine ? m_engine->property("title").toString() : QString();
}

void WebView::setZoomFactor(qreal factor)
{
    m_zoom = factor;
    m_zoomSet = true;
    if (m_engine)
        m_engine->setProperty("zoomFactor", factor);
}

void WebView::call(const char* slot)
{
    if (m_engine)
        QMetaObject::invokeMethod(m_engine, slot);
}

void WebView::stop() { call("stop"); }
void WebView::back() { call("back"); }
void WebView::forward() { call("forward"); }
void WebView::reload() { call("reload"); }

} // namespace zorvan
