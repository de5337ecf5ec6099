#pragma once

#include <QImage>
#include <QRect>

#include <array>

namespace zorvan::art {

inline constexpr int kLandWidth = 1020;
inline constexpr int kLandHeight = 797;

// The eleven places in land-picture pixels, in image-map order.
std::array<QRect, 11> landPlaces();

// Paints the whole land: meadow, river, paths, trees and the eleven buildings with their signs.
// scale 2 gives the picture for screens at 200 %.
QImage paintLand(int scale = 1);

} // namespace zorvan::art
