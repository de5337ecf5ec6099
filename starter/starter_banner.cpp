#include "starter_banner.h"

#include "assets/pictures.h"

#include <QColor>
#include <QGuiApplication>

namespace zorvan {

QPixmap StarterBanner::picture(QSize size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QSize pixels = size * ratio;
    const QPixmap land = zorvan::landPicture(ratio);
    if (land.isNull() || pixels.isEmpty()) {
        // The land's own frame colour, should the picture ever fail to decode.
        QPixmap plain(pixels.isEmpty() ? QSize(1, 1) : pixels);
        plain.fill(QColor(0x11, 0x58, 0xD8));
        plain.setDevicePixelRatio(ratio);
        return plain;
    }
    // Scaled to cover the window, keeping its proportions; the overhang is cut evenly.
    const QPixmap scaled = land.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap cut = scaled.copy((scaled.width() - pixels.width()) / 2, (scaled.height() - pixels.height()) / 2,
                              pixels.width(), pixels.height());
    cut.setDevicePixelRatio(ratio);
    return cut;
}

QIcon StarterBanner::icon()
{
    return zorvan::starterIcon();
}

} // namespace zorvan
