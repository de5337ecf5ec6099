// The browser engine, built as a module the client loads on the first page it shows (WebView).
// Only Qt's own types cross the boundary: the client drives the view by its properties, slots and
// signals, so this module needs nothing from the client.

#include <QWebEngineSettings>
#include <QWebEngineView>

extern "C" Q_DECL_EXPORT QWidget* zorvanCreateWebView(QWidget* parent)
{
    auto* web = new QWebEngineView(parent);
    // A page that cannot be reached shows the engine's own explanation instead of nothing.
    web->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    return web;
}
