#pragma once
// The land picture and the member pictures (Ksichty) as the shell's windows take them from the
// assets library.

#include <QIcon>
#include <QPixmap>

namespace zorvan {

inline constexpr int kLandWidth = 1020;
inline constexpr int kLandHeight = 797;

// At a device pixel ratio above 1 the picture has twice the pixels (ratio 2), for sharp screens.
QPixmap LandPicture(qreal devicePixelRatio = 1.0);
int MemberPictureCount();
// size 32 for list icons, 64 for large icons.
QPixmap MemberPicture(int index, int size = 32);
QIcon ClientIcon();

} // namespace zorvan
