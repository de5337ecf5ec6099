#pragma once
// A web page inside a window. The browser engine and the GL context it shares with the widgets
// are loaded on the first page a window asks for, not when the program starts: most sessions never
// open the portal, and the engine costs more start time and memory than the whole frame.

#include <QUrl>
#include <QWidget>

namespace zorvan {

class WebView : public QWidget
{
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    // The first call starts the engine; while it cannot start, the view says so in its place.
    void setUrl(const QUrl& url);
    QUrl url() const;
    QString title() const;
    // Kept until the engine runs, then applied to every page.
    void setZoomFactor(qreal factor);

    void stop();
    void back();
    void forward();
    void reload();

    // The engine's own view (a QWebEngineView), null until the first page or when it cannot start.
    QWidget* engine() const { return m_engine; }

    // Whether this process has the engine loaded already.
    static bool engineLoaded();

Q_SIGNALS:
    void loadFinished(bool ok);

private:
    bool start();
    void call(const char* slot);

    QWidget* m_engine = nullptr;
    bool m_failed = false;
    bool m_zoomSet = false;
    qreal m_zoom = 1.0;
    QUrl m_url;
};

} // namespace zorvan
