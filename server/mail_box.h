#pragma once
// The land's mail in the database: the public folders (wish book, complaints, forum) as one
// stream of mail lines that every member's client caches, and private letters waiting for their
// recipients. A client tells how much of the stream it holds (size and checksum of its cache);
// the answer is what it lacks, or the whole stream when its cache does not match.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zorvan::server {

class MailBox
{
public:
    // A message as it arrives in SetOdkaz: header line and body lines.
    struct Letter
    {
        char folder = 0;      // 'P', 'S', 'F' or 'I'
        QByteArray recipient; // 'I' only: the nick in the recipient field
        QByteArray sender;    // the nick in the sender field
        QByteArray subject;
        QByteArray time;      // as the sender's client wrote it
        QList<QByteArray> lines; // header first; for 'I' the recipient field is already removed
    };

    struct PublicMessage
    {
        qint64 id = 0;
        char folder = 'F';
        QByteArray nick;
        QByteArray subject;
        QByteArray time;
        QDateTime stored;
        QList<QByteArray> body;
    };

    struct PrivateLetter
    {
        qint64 id = 0;
        QList<QByteArray> lines;
    };

    // Uses the open database connection of this name; creates the tables when missing.
    bool open(const QString& connection, QString* error = nullptr);

    // Reads a SetOdkaz payload into a letter; nullopt when it is not a mail message. Line breaks
    // inside a line become blanks, and a body line that would read as a header gets a leading
    // blank, so no line can pass for another message.
    static std::optional<Letter> parse(const QByteArray& payload);
    // The sender field as the client writes it: the nick, character 1 and blanks, cut to 10.
    static QByteArray field10(const QByteArray& nick);

    // Appends a public message to the stream; false when it could not be stored.
    bool addPublic(const Letter& letter, qint32 member);
    // Stores a private letter; returns its id, or 0 when it could not be stored.
    qint64 addPrivate(const Letter& letter, qint32 sender, qint32 recipient);
    QList<PrivateLetter> undelivered(qint32 recipient) const;
    void markDelivered(const QList<qint64>& ids);

    // Posta: the answer payloads for a client that holds sizeWord/checksum of the stream. Each
    // starts with the count of bytes the client holds before its lines.
    QList<QByteArray> answer(qint32 sizeWord, qint32 checksum) const;
    // PostaSukr payloads for these letters, each within the packet limit.
    static QList<QByteArray> privatePayloads(const QList<PrivateLetter>& letters);

    int publicLineCount() const { return int(m_lines.size()); }
    qint64 streamSize() const { return m_size.isEmpty() ? 0 : m_size.last(); }
    // Newest public messages of one folder (0: any), newest first.
    QList<PublicMessage> newest(char folder, int count) const;

private:
    void appendToStream(const QList<QByteArray>& lines);

    QString m_connection;
    QList<QByteArray> m_lines;
    // Before line i the client's cache holds m_size[i] bytes with checksum m_sum[i]; one more
    // entry than lines.
    QList<qint64> m_size{0};
    QList<quint32> m_sum{0};
};

} // namespace zorvan::server
