#pragma once
// The stored properties of module objects: code, inspector label and the field that holds the value.
// The reader and writer walk a class's property list in order; a property sheet can wrap each entry
// in a small get/set object.

#include "module_object.h"

#include <QList>
#include <QVariant>

#include <variant>

namespace zorvan::creator {

using PropertyField =
    std::variant<qint32 ModuleObject::*, quint8 ModuleObject::*, bool ModuleObject::*,
                 quint16 ModuleObject::*, QString ModuleObject::*, QStringList ModuleObject::*,
                 ModuleColor ModuleObject::*, ModuleFont ModuleObject::*, ModuleImage ModuleObject::*,
                 TableSizes ModuleObject::*, ModuleVideo ModuleObject::*, ModuleBrush ModuleObject::*,
                 ModulePen ModuleObject::*>;

struct ModuleProperty
{
    int code;
    const char* label; // UTF-8, as the inspector shows it
    PropertyField field;

    QString labelText() const { return QString::fromUtf8(label); }
    QVariant value(const ModuleObject& obj) const;
    // False (and nothing changes) when the value does not hold the property's type.
    bool setValue(ModuleObject& obj, const QVariant& value) const;
};

// Null for codes that are not stored on their own.
const ModuleProperty* findProperty(int code);
// The stored property codes of a class, in file order (the table's cells follow its last one).
const QList<int>& storedProperties(ObjectClass cls);

} // namespace zorvan::creator
