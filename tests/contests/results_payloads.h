#pragma once
// Builders for the table and standings payloads the server sends.

#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QList>
#include <QStringList>

namespace zorvan::test {

inline void writeTexts(PayloadWriter& w, const QStringList& texts)
{
    for (const QString& t : texts)
        w.WriteStr(toCp1250(t));
}

// ZorBoj (18): c, rows, append, captions (new tables only), rows.
inline QByteArray zorbojPayload(const QStringList& captions, const QList<QStringList>& rows,
                                bool append = false, int columns = -1)
{
    PayloadWriter w;
    w.WriteByte(quint8(columns >= 0 ? columns : captions.size())).WriteByte(quint8(rows.size()));
    w.WriteByte(append ? 1 : 0);
    if (!append)
        writeTexts(w, captions);
    for (const QStringList& r : rows)
        writeTexts(w, r);
    return w.take();
}

// Tabul (31): c, rows, append, type bytes, captions (new tables only), rows, optional match list.
inline QByteArray tabulPayload(const QByteArray& types, const QStringList& captions,
                               const QList<QStringList>& rows, bool append = false,
                               const QStringList& listCaptions = {}, const QList<QStringList>& listRows = {})
{
    PayloadWriter w;
    w.WriteByte(quint8(types.size())).WriteByte(quint8(rows.size())).WriteByte(append ? 1 : 0);
    w.WriteBytes(types);
    if (!append)
        writeTexts(w, captions);
    for (const QStringList& r : rows)
        writeTexts(w, r);
    if (!listCaptions.isEmpty()) {
        writeTexts(w, listCaptions);
        for (const QStringList& r : listRows)
            writeTexts(w, r);
    }
    return w.take();
}

// One 24-byte Grand Prix player record.
inline void writePlayer(PayloadWriter& w, qint16 id, const QByteArray& nick, quint8 number, qint32 start,
                        quint8 finished, quint8 result)
{
    w.WriteInt16(id).WriteFixedStr(nick, 10).WriteByte(number).WriteInt32(start);
    w.WriteByte(finished).WriteByte(result).WriteInt32(0);
}

} // namespace zorvan::test
