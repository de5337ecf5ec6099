#include "basic_child.h"

#include "keep_inside.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace zorvan {

TBasicChild::TBasicChild(ClientContext& context, QWidget* parent) : QMdiSubWindow(parent), m_context(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

bool TBasicChild::event(QEvent* event)
{
    const bool result = QMdiSubWindow::event(event);
    if (event->type() == QEvent::Close && event->isAccepted() && !m_closing) {
        m_closing = true;
        Q_EMIT closed();
    }
    return result;
}

void TBasicChild::keepInside()
{
    QMdiArea* area = mdiArea();
    if (m_keeping || !area || !isVisible() || !area->isVisible() || isMinimized() || isMaximized() ||
        m_closing)
        return;
    const QRect kept = KeepInside(geometry(), area->viewport()->size());
    if (kept != geometry()) {
        m_keeping = true;
        setGeometry(kept);
        m_keeping = false;
    }
}

void TBasicChild::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    keepInside();
}

void TBasicChild::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    keepInside();
}

} // namespace zorvan
