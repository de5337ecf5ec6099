#include "selector_icons.h"

#include "assets/pictures.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

namespace zorvan {

QIcon selectorIcon(const QString& caption)
{
    // Large icons in the list, the small size wherever a style asks for one.
    QIcon icon;
    for (const int size : {64, 32}) {
        const QPixmap picture = activityPicture(caption, size);
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    if (!icon.isNull())
        return icon;
    return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
}

} // namespace zorvan
