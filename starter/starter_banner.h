#pragma once
// The starter's picture when the shared picture set is not built: a small painted view of the land.

#include <QPixmap>
#include <QSize>

namespace zorvan {

class StarterBanner
{
public:
    static QPixmap paint(QSize size);
    // The land picture of the shared set when it is built in, otherwise the painted view.
    static QPixmap picture(QSize size);
};

} // namespace zorvan
