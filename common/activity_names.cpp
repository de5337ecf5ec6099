/*
 * Maps an activity number to its display name, and an activity and variant pair to a variant name,
 * through two fixed tables of UTF-8 text turned into a QString; any index outside a table gives an
 * empty string.
 */
#include "activity_names.h"

#include <array>

namespace zorvan {

namespace {

// Indexed by activity number 0..23. The empty entries in the middle read back as an empty name,
// just as a number outside the table does.
const std::array<const char*, kActivityNameCount> kNames = {
    "Piškvorky", "Trax", "Šach", "Pentamino", "Formule", "Reversi", "Klobásky", "Hexamína",
    "", "", "", "", "", "", "", "", "", "", "", "",
    "Ďatľotest", "Mind", "Zezurudo", "Formula"};

// Six slots per row, index = variant number (0..5).
const std::array<std::array<const char*, 6>, kVariantRows> kVariants = {{
    {"", "Klasik", "Blesk", "3D", "", ""},
    {"", "Klasik", "Blesk", "", "", ""},
    {"", "Klasik", "Blesk(5min/hru)", "Blesk(1min/tah)", "Blesk(10min/hru)", ""},
    {"", "Licit", "Blesk", "Klasik", "Random", ""},
    {"", "Klasik", "Blesk", "Easy", "Multi", "MultiBlesk"},
    {"", "Klasik", "Blesk", "6x6", "10x10", ""},
    {"", "Klasik", "Blesk", "", "", ""},
    {"", "HexaLite", "BleskLite", "Hexagon", "ProfiBlesk", ""},
    {"", "Blesk", "Stabil", "Clean", "Schránka", ""},
    {"Frázy", "Klasik", "Logik", "Špeci", "", ""},
    {"", "Klasik", "Blesk", "Sucháč", "", ""},
    {"", "Brazil", "SilverStone", "Zorvan", "Monaco", ""},
    {"WorldCup", "PES", "", "", "", ""},
}};

} // namespace

QString ActivityName(int activity)
{
    if (activity < 0 || activity >= kActivityNameCount)
        return {};
    return QString::fromUtf8(kNames[size_t(activity)]);
}

QString VariantName(int activity, int variant)
{
    // The bound variant > 5 matches the six slots of each row. For example, VariantName(2, 3)
    // reads row 2, slot 3, while VariantName(2, 6) and VariantName(13, 1) are both empty.
    if (activity < 0 || activity >= kVariantRows || variant < 0 || variant > 5)
        return {};
    return QString::fromUtf8(kVariants[size_t(activity)][size_t(variant)]);
}

} // namespace zorvan
