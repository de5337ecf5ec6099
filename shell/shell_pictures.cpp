/*
 * Forwards the shell's picture requests to the assets library.
 */
#include "shell_pictures.h"

#include "assets/pictures.h"

namespace zorvan {

QPixmap LandPicture(qreal devicePixelRatio)
{
    return landPicture(devicePixelRatio);
}

int MemberPictureCount()
{
    return memberPictureCount();
}

QPixmap MemberPicture(int index, int size)
{
    // An out-of-range index yields a null pixmap without reaching the assets library.
    if (index < 0 || index >= MemberPictureCount())
        return {};
    return memberPicture(index, size);
}

QIcon ClientIcon()
{
    return clientIcon();
}

} // namespace zorvan
