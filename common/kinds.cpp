/*
 * Looks up, in one table indexed by game kind, the markers that frame each side's nick in a
 * caption; kinds outside 0..7 get empty text.
 */
#include "common/kinds.h"

#include <array>

namespace zorvan {

namespace {

struct Markers
{
    const char* first;
    const char* second;
};

const std::array<Markers, kGameKindCount> kMarkers = {{
    {"(x-", "-o)"},
    {"(biely-", "-čierny)"},
    {"(biely-", "-čierny)"},
    {"(m-", "-č)"},
    {"(m-", "-č)"},
    {"(m-", "-č)"},
    {"(", ")"},
    {"(", ")"},
}};

} // namespace

QString FirstSideMarker(int kind)
{
    if (!IsGameKind(kind))
        return {};
    return QString::fromUtf8(kMarkers[size_t(kind)].first);
}

QString SecondSideMarker(int kind)
{
    if (!IsGameKind(kind))
        return {};
    return QString::fromUtf8(kMarkers[size_t(kind)].second);
}

QString SideLabel(int kind, int side)
{
    const QString marker = side ? FirstSideMarker(kind) : SecondSideMarker(kind);
    // Drops the first and last character, so "(x-" gives "x"; the one-character markers of kinds 6
    // and 7 give empty text.
    return marker.size() < 2 ? QString() : marker.mid(1, marker.size() - 2);
}

} // namespace zorvan
