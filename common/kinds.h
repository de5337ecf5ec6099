#pragma once
// The kinds of activity the client and the server number alike: the eight board games (0..7)
// and the solo contests whose results the server ranks (20..23); what the board games show of
// their sides in a caption.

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

inline constexpr bool IsGameKind(int kind)
{
    return kind >= 0 && kind < kGameKindCount;
}

namespace ContestKind {
enum : int
{
    Datlotest = 20,
    Mind = 21,
    Zezurudo = 22,
    // The puzzles: every solved task adds its points instead of keeping the best result.
    Naboj = 23
};
}

// The three timed solo contests (typing test, Mind, Zezurudo); the puzzles are ranked apart.
inline constexpr bool IsSoloContestKind(int kind)
{
    return kind >= ContestKind::Datlotest && kind <= ContestKind::Zezurudo;
}

// The marker before the first side's nick ("(x-") and after the second side's ("-o)");
// empty outside 0..7.
QString FirstSideMarker(int kind);
QString SecondSideMarker(int kind);
// The marker without its first and last character: "x", "o", "biely", ...; empty for kinds 6, 7.
QString SideLabel(int kind, int side);

} // namespace zorvan
