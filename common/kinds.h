#pragma once
// What the eight board-game kinds share on every window: the side markers around the players'
// nicks in a caption and the label of each side.

#include <QString>

namespace zorvan {

inline constexpr int kGameKindCount = 8;
namespace GameKind {
enum : int
{
    Piskvorky = 0,
    Trax = 1,
    Sach = 2,
    Pentamino = 3,
    Formule = 4,
    Reversi = 5,
    Klobasky = 6,
    Hexamino = 7
};
}

// The marker before the first side's nick ("(x-") and after the second side's ("-o)");
// empty outside 0..7.
QString FirstSideMarker(int kind);
QString SecondSideMarker(int kind);
// The marker without its first and last character: "x", "o", "biely", ...; empty for kinds 6, 7.
QString SideLabel(int kind, int side);

} // namespace zorvan
