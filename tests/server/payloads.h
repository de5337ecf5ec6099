#pragma once
// Payload pieces the server tests send: Slovak text in the wire's code page, a single string, and a
// typing result with its turns as the client writes them.

#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace zorvan::test {

inline QByteArray sk(const char* utf8)
{
    return toCp1250(QString::fromUtf8(utf8));
}

inline QByteArray str(const QByteArray& s)
{
    return PayloadWriter().WriteStr(s).take();
}

inline QByteArray datel(qint32 total, quint8 variant, const QList<std::pair<QByteArray, QByteArray>>& turns)
{
    PayloadWriter w;
    w.WriteInt32(total).WriteByte(variant);
    for (const auto& [item, time] : turns)
        w.WriteStr(item).WriteStr(time);
    return w.take();
}

} // namespace zorvan::test
