#pragma once
// The starter's picture: the land picture, cut to the window.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace zorvan {

class StarterBanner
{
public:
    static QPixmap picture(QSize size);
    static QIcon icon();
};

} // namespace zorvan
