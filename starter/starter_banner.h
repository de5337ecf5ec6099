#pragma once
// The starter's picture: the land picture of the shared set when it is built, otherwise a small
// painted view of the land.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace zorvan {

class StarterBanner
{
public:
    static QPixmap paint(QSize size);
    // The land picture of the shared set when it is built in, otherwise the painted view.
    static QPixmap picture(QSize size);
    static QIcon icon();
};

} // namespace zorvan
