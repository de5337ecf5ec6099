#pragma once
// Times in the database are julian days (UTC) kept as doubles, made here on both engines.

#include <QDateTime>
#include <QTimeZone>

namespace zorvan::server {

inline QDateTime fromJulianDay(double julianDay)
{
    return QDateTime::fromMSecsSinceEpoch(qint64((julianDay - 2440587.5) * 86400000.0), QTimeZone::utc())
        .toLocalTime();
}

inline double toJulianDay(const QDateTime& when)
{
    return double(when.toMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

} // namespace zorvan::server
