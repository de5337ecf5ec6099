#pragma once
// Keeps a child window's rectangle inside the frame's free area: a window pushed past an edge is
// pulled back and shrunk by the hidden part, but never below 20 pixels.

#include <QRect>
#include <QSize>

namespace zorvan {

inline constexpr int kMinChildSize = 20;

QRect KeepInside(const QRect& child, const QSize& freeArea);

} // namespace zorvan
