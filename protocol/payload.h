#pragma once
// The payload field codec. Wire strings stay Windows-1250 bytes (QByteArray) until a window shows them.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace zorvan {

// Reads fields from a received payload. It never reads past the payload: a field that would run
// past the end fails, leaves the cursor where it was and marks the reader failed, which ends
// the parsing of that message (every Read* returns false from then on).
class PayloadReader
{
public:
    explicit PayloadReader(QByteArrayView payload, int cursor = 0) : m_data(payload), m_pos(cursor) {}

    bool ReadStr(QByteArray& dest);
    bool ReadInt16(qint16& dest);
    bool ReadInt32(qint32& dest);
    bool ReadByte(quint8& dest);
    bool ReadDouble(double& dest);
    // Date-time as display text "dd.MM.yyyy HH:mm:ss"; the time is left out at exactly midnight.
    bool ReadDateTime(QString& dest);
    bool ReadBytes(int count, QByteArray& dest);
    // A fixed string[N] field: length byte plus room for N bytes; the length is capped at N.
    bool ReadFixedStr(int capacity, QByteArray& dest);
    bool Skip(int count);

    int cursor() const { return m_pos; }
    void setCursor(int pos) { m_pos = pos; }
    int remaining() const { return int(m_data.size()) - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    bool ok() const { return m_ok; }
    QByteArrayView data() const { return m_data; }

private:
    bool need(int count);

    QByteArrayView m_data;
    int m_pos = 0;
    bool m_ok = true;
};

// Builds a payload. Strings longer than 255 bytes are cut to 255, since the length is one byte.
class PayloadWriter
{
public:
    PayloadWriter& WriteStr(QByteArrayView text);
    PayloadWriter& WriteInt32(qint32 value);
    PayloadWriter& WriteInt16(qint16 value);
    PayloadWriter& WriteByte(quint8 value);
    PayloadWriter& WriteDouble(double value);
    PayloadWriter& WriteDateTime(const QDateTime& value);
    PayloadWriter& WriteBytes(QByteArrayView bytes);
    // A fixed string[N] field: length byte, the text cut to N, zero padding to N bytes.
    PayloadWriter& WriteFixedStr(QByteArrayView text, int capacity);

    int cursor() const { return int(m_bytes.size()); }
    const QByteArray& bytes() const { return m_bytes; }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// Days since 30 December 1899 with the time of day as fraction, as the wire and the files store it.
double toDayNumber(const QDateTime& value);
QDateTime fromDayNumber(double days);
QString dateTimeText(double days);

} // namespace zorvan
