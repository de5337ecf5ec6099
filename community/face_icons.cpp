#include "face_icons.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#ifdef ZORVAN_HAVE_ASSETS
#include "assets/pictures.h"
#endif

namespace zorvan {

namespace {

[[maybe_unused]] QPixmap toPixmap(const QPixmap& p)
{
    return p;
}
[[maybe_unused]] QPixmap toPixmap(const QImage& i)
{
    return QPixmap::fromImage(i);
}

// Used until the picture library provides the faces: a round face whose colour and mouth
// follow the number, so that different senders still look different.
[[maybe_unused]] QPixmap drawnFace(int face)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin = QColor::fromHsv((face * 47) % 360, 110 + (face * 13) % 100, 235);
    p.setPen(QPen(skin.darker(170), 1.5));
    p.setBrush(skin);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 10, 4, 5));
    p.drawEllipse(QRectF(18, 10, 4, 5));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const int mood = face % 3;
    if (mood == 0)
        p.drawArc(QRectF(9, 12, 14, 11), 200 * 16, 140 * 16);
    else if (mood == 1)
        p.drawLine(QPointF(11, 22), QPointF(21, 22));
    else
        p.drawArc(QRectF(9, 19, 14, 9), 20 * 16, 140 * 16);
    p.end();
    return pm.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QPixmap Ksichtiky::pixmap(int face)
{
    if (face < 0 || face >= kCount)
        return {};
    static QHash<int, QPixmap> cache;
    auto it = cache.find(face);
    if (it == cache.end()) {
#ifdef ZORVAN_HAVE_ASSETS
        // The picture carries the screen's pixel ratio; only its device-independent size is checked.
        QPixmap pm = toPixmap(facePicture(face));
        if (pm.isNull())
            pm = drawnFace(face);
        else if (pm.deviceIndependentSize().toSize() != QSize(16, 16))
            pm = pm.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
#else
        QPixmap pm = drawnFace(face);
#endif
        it = cache.insert(face, pm);
    }
    return *it;
}

QIcon Ksichtiky::icon(int face)
{
    const QPixmap pm = pixmap(face);
    return pm.isNull() ? QIcon() : QIcon(pm);
}

} // namespace zorvan
