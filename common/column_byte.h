#pragma once
// The column byte of a move: bits 0-4 the column on a plane, bits 5-7 the plane (column div 32).
// Boards with a single grid only ever use plane 0.

#include <QtGlobal>

namespace zorvan {

inline constexpr int PlaneOfColumnByte(quint8 columnByte)
{
    return columnByte >> 5;
}
inline constexpr int ColumnOfColumnByte(quint8 columnByte)
{
    return columnByte & 31;
}
inline constexpr quint8 MakeColumnByte(int plane, int column)
{
    return quint8(((plane & 7) << 5) | (column & 31));
}

} // namespace zorvan
