/*
 * Builds the lines of a contribution for sending: a header of fixed-width fields, then body lines
 * taken from memo text as Windows-1250 bytes, each line cut to 255 bytes. Also builds the payload
 * that carries those lines as strings.
 */
#include "prispevok.h"

#include "common/date_formats.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

namespace zorvan {

QByteArray Prispevok::field10(const QByteArray& text)
{
    // Pads with a 0x01 byte and blanks, then cuts to ten bytes. "Jano" gives "Jano", 0x01 and five
    // blanks. A text of ten bytes or more is cut to ten with no 0x01.
    return (text + '\x01' + QByteArray(9, ' ')).left(10);
}

QByteArray Prispevok::header(char letter, const QByteArray& recipient, const QByteArray& nick,
                             const QByteArray& pictureText, const QByteArray& time, const QByteArray& subject)
{
    QByteArray h = "%";
    h += letter;
    if (letter == 'I')
        h += field10(recipient);
    h += field10(nick);
    // rightJustified pads on the left to five bytes but does not cut a longer text.
    h += pictureText.rightJustified(5, ' ');
    h += time;
    h += subject;
    h.truncate(255);
    return h;
}

QByteArray Prispevok::timeText(const QDateTime& when)
{
    return when.toString(QLatin1String(kDateTimeFormat)).toLatin1();
}

QList<QByteArray> Prispevok::memoLines(const QString& text)
{
    QList<QByteArray> lines;
    if (text.isEmpty())
        return lines;
    QStringList parts = text.split(QLatin1Char('\n'));
    // Only the single empty part after a final line break is dropped. "a\r\nb\n" gives "a" and
    // "b", while "\n" alone gives one empty line.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    for (QString& part : parts) {
        if (part.endsWith(QLatin1Char('\r')))
            part.chop(1);
        lines.append(toCp1250(part));
    }
    return lines;
}

QList<QByteArray> Prispevok::message(const QByteArray& header, const QList<QByteArray>& body)
{
    QList<QByteArray> lines{header.left(255)};
    if (body.isEmpty())
        lines.append(" ");
    for (const QByteArray& line : body)
        lines.append(line.left(255));
    return lines;
}

QByteArray Prispevok::payload(const QList<QByteArray>& lines)
{
    PayloadWriter w;
    for (const QByteArray& line : lines)
        w.WriteStr(line);
    return w.take();
}

QString Prispevok::folderName(char letter)
{
    switch (letter) {
    case 'F':
        return QStringLiteral("Fórum");
    case 'P':
        return QStringLiteral("Kniha prianí");
    case 'S':
        return QStringLiteral("Sťažnosť");
    default:
        return {};
    }
}

} // namespace zorvan
