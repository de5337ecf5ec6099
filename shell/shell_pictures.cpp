#include "shell_pictures.h"

#include <QColor>
#include <QPainter>

#ifdef ZORVAN_HAVE_ASSETS
#include "assets/pictures.h"
#endif

namespace zorvan {

// Without the assets library the shell still runs, on plain stand-ins.

QPixmap LandPicture(qreal devicePixelRatio)
{
#ifdef ZORVAN_HAVE_ASSETS
    const QPixmap land = landPicture(devicePixelRatio);
    if (!land.isNull())
        return land;
#endif
    QPixmap pix(kLandWidth, kLandHeight);
    pix.fill(QColor(70, 140, 60));
    return pix;
}

int MemberPictureCount()
{
#ifdef ZORVAN_HAVE_ASSETS
    return memberPictureCount();
#else
    return 164;
#endif
}

QPixmap MemberPicture(int index, int size)
{
    if (index < 0 || index >= MemberPictureCount())
        return {};
#ifdef ZORVAN_HAVE_ASSETS
    const QPixmap face = memberPicture(index, size);
    if (!face.isNull())
        return face;
#endif
    QPixmap pix(size, size);
    pix.fill(QColor::fromHsv((index * 37) % 360, 160, 220));
    QPainter p(&pix);
    p.drawText(pix.rect(), Qt::AlignCenter, QString::number(index));
    return pix;
}

QIcon ClientIcon()
{
#ifdef ZORVAN_HAVE_ASSETS
    return clientIcon();
#else
    return {};
#endif
}

} // namespace zorvan
