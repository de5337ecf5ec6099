#pragma once
// Sort key of a time text in the system's format, "dd.MM.yyyy HH:mm:ss" (or only the date at
// midnight). Lists re-sort often, so this avoids the general date parser.

#include <QByteArrayView>
#include <QStringView>
#include <limits>

namespace zorvan {

// The key of a text that is no date-time.
inline constexpr qint64 kNoTimeKey = std::numeric_limits<qint64>::min();

// Seconds counted from the Julian day 0; texts that are no date-time give kNoTimeKey.
qint64 TimeTextKey(QStringView text);
qint64 TimeTextKey(QByteArrayView text);

} // namespace zorvan
