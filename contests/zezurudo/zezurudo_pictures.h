#pragma once
// The pictures of Zezurudo, drawn here: the hungry creature and the pantry guards in a few
// animation frames that look the way they go, and the pantry floor they run on.

#include <QPixmap>
#include <QPoint>

namespace zorvan::zezurudo {

constexpr int kFrames = 8;

// frame 0..7; (dx, dy) is where it looks, each -1, 0 or 1; chewing opens the mouth.
QPixmap creaturePicture(int frame, int dx, int dy, bool chewing);
QPixmap guardPicture(int guard, int frame, int dx, int dy);
// The field, width × height, light yellow tiles with a few crumbs.
QPixmap fieldPicture(int width, int height);

} // namespace zorvan::zezurudo
