#include "face_icons.h"

#include "assets/pictures.h"

#include <QHash>

namespace zorvan {

QPixmap Ksichtiky::pixmap(int face)
{
    if (face < 0 || face >= kCount)
        return {};
    static QHash<int, QPixmap> cache;
    auto it = cache.find(face);
    if (it == cache.end()) {
        // The picture carries the screen's pixel ratio; only its device-independent size is checked.
        QPixmap pm = facePicture(face);
        if (!pm.isNull() && pm.deviceIndependentSize().toSize() != QSize(16, 16))
            pm = pm.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
