#pragma once
// The kinds of objects on a module page, by the class byte that starts their record in a file.

#include <QString>

#include <optional>

namespace zorvan::creator {

enum class ObjectClass : quint8
{
    Label = 0,
    Memo = 2,
    Picture = 4,
    Video = 6,
    Table = 7,
    Button = 8,
    TestQuestion = 9,
    Panel = 10,
    TextLine = 11,
    Shape = 12,
    Page = 255,
};

// Only the bytes listed above are classes; 1, 3 and 5 are reserved and, like any other, invalid.
std::optional<ObjectClass> objectClassFromByte(quint8 byte);
// The class name shown in the object list ("TLabel", "TStringGrid", ...).
QString className(ObjectClass cls);
// The base of the names of new objects ("RiadkovyPopis", "Tabulka", ...); empty for the page.
QString baseName(ObjectClass cls);

} // namespace zorvan::creator
