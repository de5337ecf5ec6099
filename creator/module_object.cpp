/*
 * Builds objects with per-class defaults and keeps a table's cell map in step with its size.
 * setCell stores only in-range, non-empty text, and trimCells must run after colCount or rowCount
 * shrinks.
 */
#include "module_object.h"

namespace zorvan::creator {

ModuleObject ModuleObject::create(ObjectClass cls, const QString& name)
{
    ModuleObject obj;
    obj.objectClass = cls;
    obj.name = name;
    switch (cls) {
    case ObjectClass::Memo:
    case ObjectClass::Table:
        obj.color = colors::Window;
        obj.border = 1;
        break;
    case ObjectClass::TextLine:
        obj.border = 2;
        break;
    case ObjectClass::Panel:
        obj.bevelOuter = 2;
        break;
    case ObjectClass::Page:
        obj.width = 640;
        obj.height = 480;
        break;
    default:
        break;
    }
    return obj;
}

void ModuleObject::setCell(qint32 column, qint32 row, const QString& text)
{
    // Writes outside the current size are ignored, so every stored key is non-negative.
    if (column < 0 || row < 0 || column >= colCount || row >= rowCount)
        return;
    if (text.isEmpty())
        m_cells.remove({column, row});
    else
        m_cells.insert({column, row}, text);
}

void ModuleObject::trimCells()
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        // erase returns the next iterator, so only the else branch advances. Shrinking colCount
        // from 5 to 3 drops columns 3 and 4.
        if (it.key().first >= colCount || it.key().second >= rowCount)
            it = m_cells.erase(it);
        else
            ++it;
    }
}

} // namespace zorvan::creator
