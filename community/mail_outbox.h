#pragma once
// Letters on their way out. A letter counts as sent only once the server's side has taken every
// byte of it; until then it waits here (and in the member's nick folder, "odoslat.dat"), is sent
// again after the member is back in, and only then gets its own copy in "Moja pošta".

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace zorvan {

class ClientContext;

class MailOutbox : public QObject
{
    Q_OBJECT
public:
    explicit MailOutbox(ClientContext& context);
    // The outbox the community feature installed on this context, if any.
    static MailOutbox* of(ClientContext& context);

    // A letter the member confirmed (header line, then body lines). ownCopy: written in
    // "Moja pošta", so it is filed there once it is out. Goes at once when the member is in and
    // the connection stands; otherwise the member is told that it waits.
    void send(const QList<QByteArray>& lines, bool ownCopy);
    int waiting() const { return int(m_letters.size()); }
    int inFlight() const;
    QString path() const { return m_path; }

    static QString waitingText();
    static QString lostText();
    static QString saveFailedText();

private:
    struct Letter
    {
        QList<QByteArray> lines;
        bool ownCopy = false;
        quint64 ticket = 0;
    };
    bool canSend() const;
    void sendWaiting();
    void trySend(Letter& letter);
    void onDelivered(quint64 ticket);
    void onLost(quint64 ticket);
    void memberChanged();
    bool save();
    void load();
    void tell(const QString& text);
    void fileOwnCopy(const QList<QByteArray>& lines);

    ClientContext& m_context;
    QList<Letter> m_letters;
    // The file of the member whose letters these are; empty while nobody is logged in.
    QString m_path;
    bool m_lostTold = false;
};

} // namespace zorvan
