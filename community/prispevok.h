#pragma once
// The mail lines of a new contribution: one header line and the body lines, each cut to 255 bytes.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zorvan {

class Prispevok
{
public:
    // "%", the folder letter, for I the recipient field, the sender field, the picture text,
    // the time and the subject.
    static QByteArray header(char letter, const QByteArray& recipient, const QByteArray& nick,
                             const QByteArray& pictureText, const QByteArray& time,
                             const QByteArray& subject);
    // The time field as written: always 19 characters, which is what readers cut it to.
    static QByteArray timeText(const QDateTime& when);
    // Memo text as lines: no lines for an empty text, no extra line for a final line break.
    static QList<QByteArray> memoLines(const QString& text);
    // Header followed by the body; an empty body becomes one line holding a blank.
    static QList<QByteArray> message(const QByteArray& header, const QList<QByteArray>& body);
    // The SetOdkaz payload: the lines as strings.
    static QByteArray payload(const QList<QByteArray>& lines);
    // The read-only name shown instead of a recipient for the public folders.
    static QString folderName(char letter);

private:
    static QByteArray field10(const QByteArray& text);
};

} // namespace zorvan
