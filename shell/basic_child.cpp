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
        // Qt frees a window that deletes on close right after this event; with a dialog of the
        // window still running, that waits until the dialog has returned.
        if (m_holds > 0 && testAttribute(Qt::WA_DeleteOnClose)) {
            setAttribute(Qt::WA_DeleteOnClose, false);
            m_deleteWhenReleased = true;
        }
        Q_EMIT closed();
    }
    return result;
}

void TBasicChild::releaseDeletion()
{
    if (--m_holds > 0 || !m_deleteWhenReleased)
        return;
    m_deleteWhenReleased = false;
    deleteLater();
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
