#include "selector_icons.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>

#if defined(ZORVAN_HAVE_ASSETS) && __has_include("assets/pictures.h")
#include "assets/pictures.h"
#define ZORVAN_SELECTOR_PICTURES 1
#endif

namespace zorvan {

namespace {

[[maybe_unused]] QIcon iconOf(const QIcon& icon)
{
    return icon;
}
[[maybe_unused]] QIcon iconOf(const QPixmap& pixmap)
{
    return QIcon(pixmap);
}
[[maybe_unused]] QIcon iconOf(const QImage& image)
{
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

QIcon selectorIcon(const QString& caption)
{
#ifdef ZORVAN_SELECTOR_PICTURES
    const QIcon icon = iconOf(activityPicture(caption));
    if (!icon.isNull())
        return icon;
#else
    Q_UNUSED(caption);
#endif
    return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
}

} // namespace zorvan
