/*
 * Builds the parts of a match complaint: a fixed-layout header line, the body lines, the text the
 * complaint form shows, and the packed payload that carries them all with the match number.
 * Payload cuts every string to 255 bytes before writing it.
 */
#include "complaint.h"

#include "common/date_formats.h"
#include "common/zobraz_riadok.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"

namespace zorvan {

QByteArray Complaint::HeaderLine(const QByteArray& nick, const QByteArray& pictureText, const QDateTime& when)
{
    QByteArray line("%S");
    // Cuts first, then pads, so the nick always takes exactly ten bytes: "ab" becomes "ab"
    // followed by eight blanks.
    line.append(nick.left(10).leftJustified(10, ' '));
    line.append(pictureText);
    line.append(when.toString(QLatin1String(kDateTimeFormat)).toLatin1());
    line.append("Matboj");
    return line;
}

QList<QByteArray> Complaint::BodyLines(const QByteArray& caption, const QByteArray& nick,
                                       const QList<QByteArray>& dump, const QByteArray& label1)
{
    QList<QByteArray> lines;
    lines.append(QByteArrayLiteral("~FCourier CE"));
    lines.append(caption + '-' + nick + ':');
    lines.append(dump);
    lines.append(label1);
    return lines;
}

QStringList Complaint::ShownLines(const QList<QByteArray>& body)
{
    QStringList shown;
    // One version value starts at 0 and is passed to ZobrazRiadok for every body line in order.
    int version = 0;
    for (const QByteArray& line : body)
        if (const std::optional<QString> text = ZobrazRiadok(line, version))
            shown.append(*text);
    return shown;
}

QByteArray Complaint::Payload(qint32 gameNumber, const QByteArray& header, const QList<QByteArray>& body,
                              const QByteArray& comment)
{
    PayloadWriter w;
    w.WriteInt32(gameNumber);
    w.WriteStr(header.left(255));
    for (const QByteArray& line : body)
        w.WriteStr(line.left(255));
    // The comment has its own length constant, while the header and body lines use a fixed 255.
    w.WriteStr(comment.left(kCommentLength));
    return w.take();
}

} // namespace zorvan
