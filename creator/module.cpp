/*
 * Stamps module headers for saving and converts their stored day number into a date, finds page
 * objects by name and builds unused object names.
 */
#include "module.h"

#include "protocol/payload.h"

#include <algorithm>

namespace zorvan::creator {

QDateTime ModuleHeader::archiveDateTime() const
{
    // A date of 0 means the module was never saved, so a null QDateTime is returned.
    return archiveDate == 0 ? QDateTime() : fromDayNumber(archiveDate);
}

void ModuleHeader::stampForSave(const QString& nick, qint32 memberNumber, const QDateTime& now)
{
    author = nick.left(kAuthorLength);
    // Only the low 16 bits are kept, so 70000 is stored as 4464.
    authorNumber = qint16(memberNumber & 0xFFFF);
    archiveDate = toDayNumber(now);
}

ModuleObject* Module::find(const QString& name)
{
    // The page is checked before the objects, and the first match is returned.
    if (page.name.compare(name, Qt::CaseInsensitive) == 0)
        return &page;
    for (ModuleObject& obj : objects)
        if (obj.name.compare(name, Qt::CaseInsensitive) == 0)
            return &obj;
    return nullptr;
}

QString Module::newObjectName(ObjectClass cls) const
{
    const QString base = baseName(cls);
    // The loop always ends, because the objects can use up only finitely many numbers.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        const bool used = std::any_of(objects.begin(), objects.end(), [&](const ModuleObject& o) {
            return o.name.compare(candidate, Qt::CaseInsensitive) == 0;
        });
        if (!used && page.name.compare(candidate, Qt::CaseInsensitive) != 0)
            return candidate;
    }
}

} // namespace zorvan::creator
