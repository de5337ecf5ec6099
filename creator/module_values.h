#pragma once
// Small compound property values of module objects, each stored as one group of fields.

#include "module_color.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace zorvan::creator {

// Fill of a shape: style 0 solid, 1 none, 2..7 hatches.
struct ModuleBrush
{
    ModuleColor color = colors::White;
    quint8 style = 0;
    friend bool operator==(const ModuleBrush&, const ModuleBrush&) = default;
};

// Outline of a shape: style 0..6, mode one of the 16 raster operations, width in pixels.
struct ModulePen
{
    ModuleColor color = colors::Black;
    quint8 style = 0;
    quint8 mode = 4; // "Farba pera"
    qint32 width = 1;
    friend bool operator==(const ModulePen&, const ModulePen&) = default;
};

// Column widths or row heights of a table: a default and, when any differs, one size per column/row.
// An empty list means every column (row) has the default size.
struct TableSizes
{
    qint32 defaultSize = 64;
    QList<qint16> sizes;

    qint32 sizeAt(qint64 index) const
    {
        return index >= 0 && index < sizes.size() ? sizes[index] : defaultSize;
    }
    // True when one of the first count entries differs from the default (the file then lists them).
    bool differs(qint64 count) const
    {
        for (qint64 i = 0; i < qMin<qint64>(count, sizes.size()); ++i)
            if (sizes[i] != defaultSize)
                return true;
        return false;
    }
    friend bool operator==(const TableSizes&, const TableSizes&) = default;
};

// The video file of a video object: a path on disk. storedSize is what the file embedded when the
// object was read (-1 when it was not read from a file); the writer embeds the file at fileName.
struct ModuleVideo
{
    QString fileName;
    qint64 storedSize = -1;
    friend bool operator==(const ModuleVideo& a, const ModuleVideo& b) { return a.fileName == b.fileName; }
};

} // namespace zorvan::creator

Q_DECLARE_METATYPE(zorvan::creator::ModuleBrush)
Q_DECLARE_METATYPE(zorvan::creator::ModulePen)
Q_DECLARE_METATYPE(zorvan::creator::TableSizes)
Q_DECLARE_METATYPE(zorvan::creator::ModuleVideo)
