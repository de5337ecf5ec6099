#include "land_area.h"

#include "shell_pictures.h"

#include <QPainter>
#include <QResizeEvent>

namespace zorvan {

TLandArea::TLandArea(QWidget* parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("Image1"));
    // The frame's colour 14178321 (blue) around the picture.
    setBackground(QColor(0x11, 0x58, 0xD8));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TLandArea::loadPicture()
{
    m_picture = LandPicture(viewport()->devicePixelRatioF());
    viewport()->update();
}

QRect TLandArea::pictureRect() const
{
    const QSize area = viewport()->size();
    // Halving truncates toward zero, as the hot spots' rule expects.
    return QRect((area.width() - kLandWidth) / 2, (area.height() - kLandHeight) / 2, kLandWidth, kLandHeight);
}

void TLandArea::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    // A screen scaled above 100 % gets the picture painted with twice the pixels.
    if (m_picture.isNull())
        return;
    const bool sharp = viewport()->devicePixelRatioF() > 1.0;
    if (sharp != (m_picture.devicePixelRatio() > 1.0)) {
        const QPixmap other = LandPicture(viewport()->devicePixelRatioF());
        if (!other.isNull())
            m_picture = other;
    }
    QPainter p(viewport());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(pictureRect(), m_picture);
}

void TLandArea::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    Q_EMIT resized();
}

} // namespace zorvan
