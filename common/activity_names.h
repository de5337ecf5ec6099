#pragma once
// Names of the activities and their variants, as the match list and the game windows show them.

#include <QString>

namespace zorvan {

inline constexpr int kActivityNameCount = 24;
inline constexpr int kVariantRows = 13;

// Empty for a number outside 0..23 or an entry without a name.
QString ActivityName(int activity);
// Board games (rows 0..7) number their variants 1..5; rows 8..12 use 0..4 as their tables give them.
// Empty outside the table.
QString VariantName(int activity, int variant);

} // namespace zorvan
