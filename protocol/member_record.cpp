/*
 * Wraps the fixed 498-byte record as raw bytes. The factories build it from received bytes or as a
 * blank registration, and the accessors read or write single fields at their enum offsets. String
 * fields are a length byte followed by a fixed room whose size capacity() gives. Numbers are
 * stored little-endian.
 */
#include "member_record.h"

#include <QtEndian>

namespace zorvan {

MemberRecord MemberRecord::fromBytes(QByteArrayView bytes)
{
    MemberRecord r;
    const qsizetype n = qMin<qsizetype>(bytes.size(), kSize);
    for (qsizetype i = 0; i < n; ++i)
        r.m_bytes[i] = bytes[i];
    return r;
}

MemberRecord MemberRecord::newRegistration()
{
    MemberRecord r;
    // Bytes 195 through 202 span SchoolYear, Picture, Options and the four bytes before Version,
    // and all are set to 0xFF.
    for (int i = 195; i <= 202; ++i)
        r.m_bytes[i] = char(0xFF);
    qToLittleEndian<qint16>(-1, r.m_bytes.data() + Reserved465);
    return r;
}

// Non-string offsets such as Rights or Picture give 0, which turns text() and setText() into
// no-ops.
int MemberRecord::capacity(Offset field)
{
    switch (field) {
    case LoginName:
    case Password:
    case Nick:
        return 10;
    case Postcode:
        return 5;
    case Version:
        return 20;
    case FullName:
    case Email:
    case Street:
    case Town:
    case School:
    case Team:
        return 30;
    default:
        return 0;
    }
}

QByteArray MemberRecord::text(Offset field) const
{
    const int cap = capacity(field);
    if (cap == 0)
        return {};
    // The length byte is capped at the room, so a Nick whose length byte reads 200 still yields
    // only the 10 bytes from offset 185.
    const int len = qMin<int>(quint8(m_bytes[field]), cap);
    return m_bytes.mid(field + 1, len);
}

void MemberRecord::setText(Offset field, QByteArrayView value)
{
    const int cap = capacity(field);
    if (cap == 0)
        return;
    const int len = int(qMin<qsizetype>(value.size(), cap));
    // Bytes past the new length are zeroed, so a shorter value leaves nothing of the old one
    // behind.
    m_bytes[field] = char(len);
    for (int i = 0; i < cap; ++i)
        m_bytes[field + 1 + i] = i < len ? value[i] : '\0';
}

qint16 MemberRecord::picture() const
{
    return qFromLittleEndian<qint16>(m_bytes.constData() + Picture);
}

void MemberRecord::setPicture(qint16 picture)
{
    qToLittleEndian<qint16>(picture, m_bytes.data() + Picture);
}

qint32 MemberRecord::birthDate() const
{
    return qFromLittleEndian<qint32>(m_bytes.constData() + BirthDate);
}

void MemberRecord::setBirthDate(qint32 dayNumber)
{
    qToLittleEndian<qint32>(dayNumber, m_bytes.data() + BirthDate);
}

} // namespace zorvan
