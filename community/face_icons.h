#pragma once
// Ksichtiky: the 152 face icons (16 x 16) of chat lines and mail headers, by face number.

#include <QIcon>
#include <QPixmap>

namespace zorvan {

class Ksichtiky
{
public:
    static constexpr int kCount = 152;
    // A null icon for a number outside the list.
    static QIcon icon(int face);
    static QPixmap pixmap(int face);
};

} // namespace zorvan
