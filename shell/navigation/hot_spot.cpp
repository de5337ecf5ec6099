#include "hot_spot.h"

#include "assets/image_map.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace zorvan {

HotSpot::HotSpot(int place, QWidget* parent) : QWidget(parent), m_place(place)
{
    setObjectName(ImageMap::controlName(place));
    setCursor(Qt::PointingHandCursor);
    setToolTip(ImageMap::hint(place));
    setStatusTip(ImageMap::hint(place));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void HotSpot::mousePressEvent(QMouseEvent* event)
{
    // Every button opens the place; the land has no context menus.
    event->accept();
    emit pressed(m_place);
}

void HotSpot::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button already acted on its press; keep the host from showing a menu as well.
    event->accept();
}

} // namespace zorvan
