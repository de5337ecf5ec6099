#pragma once
// One object of a module page (or the page itself) with every property the module file stores.
// A plain value: copying it copies the object, which is what the editor's clipboard needs.
// Each class uses the fields its stored properties name (see module_property.h); the others keep
// their defaults. Codes that several classes store with the same meaning share one field.

#include "module_color.h"
#include "module_font.h"
#include "module_image.h"
#include "module_values.h"
#include "object_class.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

namespace zorvan::creator {

struct ModuleObject
{
    // A new object of the class with the defaults the editor gives it.
    static ModuleObject create(ObjectClass cls, const QString& name = {});

    ObjectClass objectClass = ObjectClass::Page;

    // Common to all classes.
    QString name;          // 27
    qint32 parameter = 0;  // 33
    qint32 left = 0;       // 29
    qint32 top = 0;        // 30
    qint32 width = 100;    // 31
    qint32 height = 200;   // 32
    QString hint;          // 45
    bool showHint = false; // 46

    ModuleColor color = colors::BtnFace;      // 0
    quint8 align = 0;                         // 1: none, top, bottom, left, right, fill, custom
    QString caption;                          // 2, and 50 (a test question's text)
    QStringList lines;                        // 3
    quint8 alignment = 0;                     // 4, 26, 55, 57: left, right, centre
    quint8 border = 0;                        // 5, 6, 58, 66
    quint8 bevelKind = 0;                     // 7
    quint8 bevelInner = 0;                    // 8, 61: none, lowered, raised, space
    quint8 bevelOuter = 0;                    // 9, 62
    bool ctl3D = true;                        // 11
    quint8 bevelEdges = 15;                   // 12: bits left 1, top 2, right 4, bottom 8
    ModuleFont font;                          // 16
    quint8 scrollBars = 0;                    // 23, 82: none, horizontal, vertical, both
    bool wordWrap = false;                    // 25, 56
    bool center = false;                      // 34, 88
    ModuleImage picture;                      // 35
    bool proportional = false;                // 36
    bool stretch = false;                     // 37
    bool transparent = false;                 // 38, 54, 90
    qint32 spacing = 4;                       // 39
    bool enabled = true;                      // 40
    bool isDefault = false;                   // 41
    ModuleImage glyph;                        // 42 (a bitmap)
    quint8 buttonKind = 0;                    // 43
    quint8 glyphLayout = 0;                   // 44
    qint32 margin = -1;                       // 47
    qint32 numGlyphs = 1;                     // 49 (a byte's worth)
    QStringList answers;                      // 51
    qint32 answerColumns = 1;                 // 52
    quint8 layout = 0;                        // 53: top, centre, bottom
    qint32 borderWidth = 0;                   // 59, 89
    bool visible = true;                      // 60
    qint32 bevelWidth = 1;                    // 63
    qint32 colCount = 5;                      // 64
    qint32 rowCount = 5;                      // 65
    TableSizes colWidths{64, {}};             // 67
    TableSizes rowHeights{24, {}};            // 68
    qint32 fixedCols = 1;                     // 69
    qint32 fixedRows = 1;                     // 70
    ModuleColor fixedColor = colors::BtnFace; // 71
    qint32 gridLineWidth = 1;                 // 72
    quint16 options = 0x1F;                   // 73: bits of the table options
    ModuleVideo video;                        // 83
    bool active = false;                      // 84
    qint32 repetitions = 0;                   // 85 (0 endless)
    qint32 startFrame = 1;                    // 86 (16 bits' worth)
    qint32 stopFrame = 0;                     // 87 (16 bits' worth)
    ModuleImage icon;                         // 92
    ModuleBrush brush;                        // 93
    ModulePen pen;                            // 95
    quint8 shape = 0;                         // 99

    // Table cells by (column, row); only non-empty cells inside the table are kept.
    QString cell(qint32 column, qint32 row) const { return m_cells.value({column, row}); }
    void setCell(qint32 column, qint32 row, const QString& text);
    const QMap<std::pair<qint32, qint32>, QString>& cells() const { return m_cells; }
    // Forgets cells that lie outside the table after its size changed.
    void trimCells();

    friend bool operator==(const ModuleObject&, const ModuleObject&) = default;

private:
    QMap<std::pair<qint32, qint32>, QString> m_cells;
};

} // namespace zorvan::creator
