#pragma once
// Sort key of a time text in the system's format, "dd.MM.yyyy HH:mm:ss" (or only the date at
// midnight). Lists re-sort often, so this avoids the general date parser.

#include <QByteArrayView>
#include <QStringView>

namespace zorvan {

// Seconds counted from the Julian day 0; texts that are no date-time give the lowest key,
// so they sort before every real time and still have one fixed place.
qint64 TimeTextKey(QStringView text);
qint64 TimeTextKey(QByteArrayView text);

} // namespace zorvan
