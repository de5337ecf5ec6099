#include "after_first_paint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zorvan {

namespace {

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget* window, std::function<void()> then) : QObject(window), m_then(std::move(then))
    {
        window->winId(); // the native window exists before its first expose can be missed
        window->windowHandle()->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The expose is handled by painting and flushing the whole window; what is queued now
        // runs after that.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QMetaObject::invokeMethod(this, [this] { fire(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void fire()
    {
        if (!m_then)
            return;
        auto then = std::move(m_then);
        m_then = nullptr;
        deleteLater();
        then();
    }

    std::function<void()> m_then;
};

} // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then)
{
    new FirstPaintWatch(window, std::move(then));
}

} // namespace zorvan
