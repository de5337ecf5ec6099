/*
 * Builds the portal window: a row of tool buttons, one per Tag, above a WebView opened on
 * about:blank. The base URL is normalised once from the setting. The first four tags drive the
 * browser steps, and Home through Manual open a section path under the base. ShowPage passes
 * server addresses through PortalAddress::resolve, so only relative paths and web addresses are
 * ever opened.
 */
#include "t_www.h"

#include "portal_address.h"
#include "web_view.h"
#include "shell/client_context.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvan {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Home maps to an empty path, which resolves to the base itself. Folder sections end in a slash so
// that their relative links stay below them.
QString Twww::sectionPath(int tag)
{
    switch (tag) {
    case Home:
        return QString();
    case Zeveen:
        return QStringLiteral("zeveen/");
    case Kominar:
        return QStringLiteral("kominar/");
    case Caroskola:
        return QStringLiteral("caroskola/");
    case Rubyskola:
        return QStringLiteral("rubyskola/");
    case Tabory:
        return QStringLiteral("tabory.php");
    case Manual:
        return QStringLiteral("mapa.htm");
    default:
        return QString();
    }
}

Twww::Twww(ClientContext& context, QWidget* parent) : Twww(context, context.settings().portalBase, parent) {}

Twww::Twww(ClientContext& context, const QString& portalBase, QWidget* parent)
    : TBasicChild(context, parent), m_base(PortalAddress::base(portalBase))
{
    setWindowTitle(u("Portál Zorvanu"));
    setObjectName(QStringLiteral("www"));

    auto* body = new QWidget(this);
    auto* panel = new QWidget(body);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);

    struct ButtonDef
    {
        QStyle::StandardPixmap icon;
        const char* text;
        const char* hint;
    };
    // The table is indexed by tag, so its order must follow the Tag enum. Entries with text are
    // section buttons; the rest take a standard icon and a hint.
    const ButtonDef buttonDefs[kButtonCount] = {
        {QStyle::SP_BrowserStop, nullptr, "Prerušiť otváranie dokumentu"},
        {QStyle::SP_ArrowBack, nullptr, "Predošlá stránka"},
        {QStyle::SP_ArrowForward, nullptr, "Nasledujúca stránka"},
        {QStyle::SP_BrowserReload, nullptr, "Obnoviť dokument"},
        {QStyle::SP_CustomBase, "Zorvan", nullptr},
        {QStyle::SP_CustomBase, "Ze Ve eN", nullptr},
        {QStyle::SP_CustomBase, "Dozozur", nullptr},
        {QStyle::SP_CustomBase, "Deraviraz", nullptr},
        {QStyle::SP_CustomBase, "RoreZizaz", nullptr},
        {QStyle::SP_CustomBase, "Letné tábory", nullptr},
        {QStyle::SP_CustomBase, "Príručka", nullptr},
    };
    for (int tag = 0; tag < kButtonCount; ++tag) {
        auto* button = new QToolButton(panel);
        button->setProperty("tag", tag);
        button->setAutoRaise(true);
        if (buttonDefs[tag].text) {
            button->setText(u(buttonDefs[tag].text));
        } else {
            button->setIcon(style()->standardIcon(buttonDefs[tag].icon));
            button->setToolTip(u(buttonDefs[tag].hint));
            button->setStatusTip(u(buttonDefs[tag].hint));
        }
        // Capturing the tag by value gives each button its own action.
        connect(button, &QToolButton::clicked, this, [this, tag] { ButtonClick(tag); });
        row->addWidget(button);
        // A gap after Reload separates the browser steps from the section buttons.
        if (tag == Reload)
            row->addSpacing(12);
        m_buttons.append(button);
    }
    row->addStretch(1);

    m_web = new WebView(body);
    m_web->setObjectName(QStringLiteral("webView"));
    // Opening about:blank here starts the browser engine as soon as a portal is created.
    m_web->setUrl(QUrl(QStringLiteral("about:blank")));

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(m_web, 1);
    setWidget(body);
    resize(800, 560);
}

QAbstractButton* Twww::button(int tag) const
{
    // A tag out of range gives null.
    return tag >= 0 && tag < m_buttons.size() ? m_buttons.at(tag) : nullptr;
}

bool Twww::ShowPage(const QString& address)
{
    const QUrl url = PortalAddress::resolve(m_base, address);
    // A refused address leaves the current page as it is.
    if (url.isEmpty())
        return false;
    m_web->setUrl(url);
    return true;
}

void Twww::ButtonClick(int tag)
{
    switch (tag) {
    case Stop:
        m_web->stop();
        break;
    case Back:
        m_web->back();
        break;
    case Forward:
        m_web->forward();
        break;
    case Reload:
        m_web->reload();
        break;
    default:
        // The range check keeps tags past Manual from loading the base, which is what their empty
        // section path would resolve to.
        if (tag >= Home && tag <= Manual)
            m_web->setUrl(m_base.resolved(QUrl(sectionPath(tag))));
        break;
    }
}

} // namespace zorvan
