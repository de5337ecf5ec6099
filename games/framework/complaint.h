#pragma once
// The complaint about a match: the MatbojStazuj payload and the lines the complaint form shows.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace zorvan {

class Complaint
{
public:
    static constexpr int kCommentLength = 255;

    // "%S", the nick blank-padded or cut to exactly 10 characters, the picture text, the date and
    // time ("dd.MM.yyyy HH:mm:ss") and "Matboj".
    static QByteArray HeaderLine(const QByteArray& nick, const QByteArray& pictureText,
                                 const QDateTime& when);
    // The strings after the header: the font line, caption + "-" + nick + ":", the board dump and
    // the first side's label text.
    static QList<QByteArray> BodyLines(const QByteArray& caption, const QByteArray& nick,
                                       const QList<QByteArray>& dump, const QByteArray& label1);
    // What the form shows of the body: format lines ("%..." and "~...") are left out.
    static QStringList ShownLines(const QList<QByteArray>& body);
    // int32 match number, header, body lines, the comment (cut to 255 bytes).
    static QByteArray Payload(qint32 gameNumber, const QByteArray& header, const QList<QByteArray>& body,
                              const QByteArray& comment);
};

} // namespace zorvan
