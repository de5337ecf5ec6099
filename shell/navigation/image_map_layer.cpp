/*
 * Creates one HotSpot for each image-map place as a child of the host and forwards their presses
 * as placeActivated. It resizes and repositions them through ImageMap::placeRect whenever a resize
 * of the host reaches its event filter.
 */
#include "image_map_layer.h"

#include "hot_spot.h"
#include "assets/image_map.h"

#include <QEvent>
#include <QWidget>

namespace zorvan {

ImageMapLayer::ImageMapLayer(QWidget* host) : QObject(host), m_host(host)
{
    for (int i = 0; i < ImageMap::kPlaceCount; ++i) {
        auto* spot = new HotSpot(i, host);
        connect(spot, &HotSpot::pressed, this, &ImageMapLayer::placeActivated);
        spot->show();
        // Lowering each spot keeps windows that are later shown over the host above it.
        spot->lower();
        m_places.append(spot);
    }
    host->installEventFilter(this);
    relayout();
}

HotSpot* ImageMapLayer::place(int index) const
{
    // An index outside 0..kPlaceCount-1 gives null rather than failing.
    return index >= 0 && index < m_places.size() ? m_places.at(index) : nullptr;
}

void ImageMapLayer::relayout()
{
    const QSize area = m_host->size();
    for (HotSpot* spot : std::as_const(m_places))
        spot->setGeometry(ImageMap::placeRect(spot->place(), area));
}

bool ImageMapLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        relayout();
    // The filter only watches; it always passes the event on unchanged.
    return QObject::eventFilter(watched, event);
}

} // namespace zorvan
