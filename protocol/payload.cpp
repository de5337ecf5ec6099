/*
 * Encodes and decodes payload fields: little-endian integers and doubles, strings with a one-byte
 * length prefix, fixed-room strings, and date-times as a day-number double. PayloadReader checks
 * every read through need(), which sets m_ok to false on the first shortfall. The writer only
 * appends. toDayNumber, fromDayNumber and dateTimeText convert between QDateTime and the
 * day-number format both classes use.
 */
#include "payload.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace zorvan {

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
} // namespace

bool PayloadReader::need(int count)
{
    // A negative count or cursor counts as a shortfall too, and once m_ok is false every later
    // read fails even if bytes remain.
    if (!m_ok || count < 0 || m_pos < 0 || m_pos + qsizetype(count) > m_data.size()) {
        m_ok = false;
        return false;
    }
    return true;
}

bool PayloadReader::ReadStr(QByteArray& dest)
{
    if (!need(1))
        return false;
    const int len = quint8(m_data[m_pos]);
    // There are two checks: the length byte must exist before it can be read, and then the whole
    // string must fit.
    if (!need(1 + len))
        return false;
    dest = QByteArray(m_data.data() + m_pos + 1, len);
    m_pos += 1 + len;
    return true;
}

bool PayloadReader::ReadInt16(qint16& dest)
{
    if (!need(2))
        return false;
    dest = qFromLittleEndian<qint16>(m_data.data() + m_pos);
    m_pos += 2;
    return true;
}

bool PayloadReader::ReadInt32(qint32& dest)
{
    if (!need(4))
        return false;
    dest = qFromLittleEndian<qint32>(m_data.data() + m_pos);
    m_pos += 4;
    return true;
}

bool PayloadReader::ReadByte(quint8& dest)
{
    if (!need(1))
        return false;
    dest = quint8(m_data[m_pos]);
    m_pos += 1;
    return true;
}

bool PayloadReader::ReadDouble(double& dest)
{
    if (!need(8))
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(m_data.data() + m_pos);
    // The bits are copied, not converted, so the double comes out exactly as the sender's eight
    // bytes encode it.
    std::memcpy(&dest, &bits, sizeof dest);
    m_pos += 8;
    return true;
}

bool PayloadReader::ReadDateTime(QString& dest)
{
    double days = 0;
    if (!ReadDouble(days))
        return false;
    dest = dateTimeText(days);
    return true;
}

bool PayloadReader::ReadBytes(int count, QByteArray& dest)
{
    if (!need(count))
        return false;
    dest = QByteArray(m_data.data() + m_pos, count);
    m_pos += count;
    return true;
}

bool PayloadReader::ReadFixedStr(int capacity, QByteArray& dest)
{
    if (!need(1 + capacity))
        return false;
    const int len = qMin<int>(quint8(m_data[m_pos]), capacity);
    dest = QByteArray(m_data.data() + m_pos + 1, len);
    // The cursor moves past the whole room even when the length is shorter, so a string[10]
    // holding 3 bytes still consumes 11.
    m_pos += 1 + capacity;
    return true;
}

bool PayloadReader::Skip(int count)
{
    if (!need(count))
        return false;
    m_pos += count;
    return true;
}

PayloadWriter& PayloadWriter::WriteStr(QByteArrayView text)
{
    const qsizetype len = qMin<qsizetype>(text.size(), 255);
    m_bytes.append(char(len));
    m_bytes.append(text.data(), len);
    return *this;
}

PayloadWriter& PayloadWriter::WriteInt32(qint32 value)
{
    char raw[4];
    qToLittleEndian<qint32>(value, raw);
    m_bytes.append(raw, 4);
    return *this;
}

PayloadWriter& PayloadWriter::WriteInt16(qint16 value)
{
    char raw[2];
    qToLittleEndian<qint16>(value, raw);
    m_bytes.append(raw, 2);
    return *this;
}

PayloadWriter& PayloadWriter::WriteByte(quint8 value)
{
    m_bytes.append(char(value));
    return *this;
}

PayloadWriter& PayloadWriter::WriteDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char raw[8];
    qToLittleEndian<quint64>(bits, raw);
    m_bytes.append(raw, 8);
    return *this;
}

PayloadWriter& PayloadWriter::WriteDateTime(const QDateTime& value)
{
    return WriteDouble(toDayNumber(value));
}

PayloadWriter& PayloadWriter::WriteBytes(QByteArrayView bytes)
{
    m_bytes.append(bytes.data(), bytes.size());
    return *this;
}

PayloadWriter& PayloadWriter::WriteFixedStr(QByteArrayView text, int capacity)
{
    const qsizetype len = qMin<qsizetype>(qMin<qsizetype>(text.size(), capacity), 255);
    m_bytes.append(char(len));
    m_bytes.append(text.data(), len);
    // Padding fills the field to capacity bytes after the length byte, so each fixed field keeps
    // its size on the wire.
    m_bytes.append(QByteArray(capacity - len, '\0'));
    return *this;
}

double toDayNumber(const QDateTime& value)
{
    // Counts whole days from 30 December 1899 to the date, and the time of day becomes the
    // fraction: 6:00 adds 0.25.
    const qint64 days = kDayZero.daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before day zero the fraction still counts forward from midnight, as in the stored format.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromDayNumber(double days)
{
    // Non-finite values and values beyond three million days give an invalid QDateTime, which
    // dateTimeText turns into an empty string.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    // This reverses toDayNumber: -1.25 gives whole -1 and 21600000 ms, which is 29 December 1899
    // 06:00.
    const double whole = std::trunc(days);
    qint64 ms = qint64(std::llround(std::fabs(days - whole) * double(kMsPerDay)));
    qint64 day = qint64(whole);
    // Rounding can reach a full day: 1.9999999999 rounds to 86400000 ms, which carries into day 2
    // at midnight.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += days >= 0 ? 1 : -1;
    }
    return QDateTime(kDayZero.addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString dateTimeText(double days)
{
    const QDateTime dt = fromDayNumber(days);
    if (!dt.isValid())
        return {};
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace zorvan
