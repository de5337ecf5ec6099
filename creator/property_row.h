#pragma once
// The rows of the object inspector: one small get/set object per property code, shared by every
// object that shows the row. They read a value as the cell's text and apply a typed text through
// the document's undo stack. Widget-free; the inspector window only lays them out and runs the
// dialogs of the dialog rows.

#include "module_document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvan::creator {

class PropertyRow
{
public:
    enum class Kind
    {
        Text,     // taken as typed
        Name,     // unique on the page
        Number,   // a whole number, "$" for hexadecimal
        Color,    // a number shown as "$" and six hexadecimal digits
        Choice,   // one of choices(); double-click steps to the next one
        Dialog,   // shows "..." and is edited by a dialog
        ReadOnly, // shows the stored value again whatever is typed
    };
    enum class Applied
    {
        Changed,   // the value changed (one undo step)
        Unchanged, // valid, but the same value
        Refused,   // not valid: the cell shows the current value again
        Duplicate, // a name that another object has
    };

    PropertyRow(int code, const char* key, Kind kind) : m_code(code), m_key(key), m_kind(kind) {}
    virtual ~PropertyRow() = default;

    int code() const { return m_code; }
    QString key() const { return QString::fromUtf8(m_key); }
    Kind kind() const { return m_kind; }
    virtual QStringList choices() const { return {}; }

    virtual QString text(const ModuleDocument& doc, ObjectId id) const = 0;
    virtual Applied apply(ModuleDocument& doc, ObjectId id, const QString& typed) const = 0;

private:
    int m_code;
    const char* m_key;
    Kind m_kind;
};

// The row object of a code; null for a code no row shows.
const PropertyRow* inspectorProperty(int code);
// The codes of the rows of a class, in row order (the nine fixed rows first).
const QList<int>& inspectorRows(ObjectClass cls);

// "$" and the colour as six hexadecimal digits (eight for a system colour).
QString colorText(ModuleColor color);
// A whole number as the inspector reads it: decimal, or hexadecimal after "$".
std::optional<qint64> parseInspectorNumber(const QString& text);

inline constexpr char kDuplicateNameText[] = "Takto nazvaný objekt už existuje";
inline constexpr char kCaptionPrefix[] = "Zorvan Creator";

} // namespace zorvan::creator
