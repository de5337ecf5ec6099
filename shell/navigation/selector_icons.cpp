#include "selector_icons.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

#if defined(ZORVAN_HAVE_ASSETS) && __has_include("assets/pictures.h")
#include "assets/pictures.h"
#define ZORVAN_SELECTOR_PICTURES 1
#endif

namespace zorvan {

QIcon selectorIcon(const QString& caption)
{
#ifdef ZORVAN_SELECTOR_PICTURES
    // Large icons in the list, the small size wherever a style asks for one.
    QIcon icon;
    for (const int size : {64, 32}) {
        const QPixmap picture = activityPicture(caption, size);
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    if (!icon.isNull())
        return icon;
#else
    Q_UNUSED(caption);
#endif
    return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
}

} // namespace zorvan
