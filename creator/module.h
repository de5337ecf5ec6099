#pragma once
// A learning module: the file header and the page's objects, the page itself first.

#include "module_object.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zorvan::creator {

struct ModuleHeader
{
    quint8 format = 0;
    QString author;            // the saving member's nick; at most kAuthorLength characters are kept
    qint16 authorNumber = 0;   // low 16 bits of the saving member's number
    QString name;              // "Názov modulu"
    QString section;           // "Rubrika"
    QString advertisement;     // "Reklama"
    double archiveDate = 0;    // days since 1899-12-30, local time; 0 when never saved
    quint8 codeProtection = 0; // 0 "Utajiť", 1 "Zverejniť", 2 "Pre zborovňu"

    static constexpr int kAuthorLength = 10;

    QDateTime archiveDateTime() const;
    // Author, author number and archive date as saving sets them.
    void stampForSave(const QString& nick, qint32 memberNumber, const QDateTime& now);

    friend bool operator==(const ModuleHeader&, const ModuleHeader&) = default;
};

struct Module
{
    ModuleHeader header;
    ModuleObject page = ModuleObject::create(ObjectClass::Page);
    // The other objects in the order of the object list (creation or reading order).
    QList<ModuleObject> objects;

    ModuleObject* find(const QString& name);
    // The class's base name followed by the first number that no object on the page uses.
    QString newObjectName(ObjectClass cls) const;

    friend bool operator==(const Module&, const Module&) = default;
};

} // namespace zorvan::creator
