/*
 * Clamps a rectangle into the free area: a part hidden on the left or top is cut off, and overflow
 * on the right or bottom shrinks the width or height, never below kMinChildSize.
 */
#include "keep_inside.h"

#include <algorithm>

namespace zorvan {

QRect KeepInside(const QRect& child, const QSize& freeArea)
{
    int left = child.x(), top = child.y(), width = child.width(), height = child.height();
    const int W = freeArea.width(), H = freeArea.height();
    if (left < 0) {
        width = std::max(kMinChildSize, width + left);
        left = 0;
    }
    if (top < 0) {
        height = std::max(kMinChildSize, height + top);
        top = 0;
    }
    // For example, W=100, left=90, width=50: width becomes 20, not 10, so left moves to 80.
    if (left + width > W) {
        width = std::max(kMinChildSize, W - left);
        if (left + width > W)
            left = W - width;
    }
    if (top + height > H) {
        height = std::max(kMinChildSize, H - top);
        if (top + height > H)
            top = H - height;
    }
    return QRect(left, top, width, height);
}

} // namespace zorvan
