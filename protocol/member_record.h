#pragma once
// The 498-byte member record: sent whole on registration, returned on login; its first 53 bytes
// are the login request. Kept as the raw bytes so that fields the client does not interpret
// travel back to the server unchanged.

#include <QByteArray>
#include <QtGlobal>

namespace zorvan {

class MemberRecord
{
public:
    static constexpr int kSize = 498;
    static constexpr int kLoginSize = 53;

    enum Offset {
        LoginName = 0,   // string[10]
        Password = 11,   // string[10]
        FullName = 22,   // string[30]; the program version in a login request
        Email = 53,      // string[30]
        Street = 84,     // string[30]
        Town = 115,      // string[30]
        Rights = 146,    // byte
        Postcode = 147,  // string[5]
        School = 153,    // string[30]
        Nick = 184,      // string[10]
        SchoolYear = 195, // int8
        Picture = 196,   // int16
        Options = 198,   // byte
        Version = 203,   // string[20]
        BirthDate = 461, // int32 day number
        Reserved465 = 465, // int16
        Team = 467,      // string[30]
    };

    MemberRecord() : m_bytes(kSize, '\0') {}
    // A record received from the server; shorter input is zero-filled, longer is cut.
    static MemberRecord fromBytes(QByteArrayView bytes);
    // A fresh registration: zeros, bytes 195..202 set to 255, the int16 at 465 set to -1.
    static MemberRecord newRegistration();

    const QByteArray& bytes() const { return m_bytes; }
    QByteArray loginPayload() const { return m_bytes.left(kLoginSize); }

    QByteArray text(Offset field) const;
    void setText(Offset field, QByteArrayView value); // cut to the field's room
    static int capacity(Offset field);

    quint8 rights() const { return quint8(m_bytes[Rights]); }
    quint8 options() const { return quint8(m_bytes[Options]); }
    qint8 schoolYear() const { return qint8(m_bytes[SchoolYear]); }
    void setSchoolYear(qint8 year) { m_bytes[SchoolYear] = char(year); }
    qint16 picture() const;
    void setPicture(qint16 picture);
    qint32 birthDate() const;
    void setBirthDate(qint32 dayNumber);

    bool canModerate() const { return rights() & 2; }
    bool mayComplain() const { return options() & 1; }

    friend bool operator==(const MemberRecord& a, const MemberRecord& b) { return a.m_bytes == b.m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace zorvan
