#pragma once
// The land's polls on the local server: polls with their options and the members' rankings kept
// in the database, the poll list every voting panel asks for (with the member's own ranking and
// the standings), and the votes. A first choice earns an option 5 points, a fifth choice 1.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace zorvan {
struct Packet;
}

namespace zorvan::server {

class ServerConnection;

class PollBox
{
public:
    static constexpr int kChoices = 5;

    struct Option
    {
        int number = 0; // from 1
        QString name;
        QString address;
        QString about;
        int points = 0;
        int firstChoices = 0;
    };
    struct Poll
    {
        qint64 id = 0;
        QString title;
        QString address;
        QString about;
        int voters = 0;
        QList<Option> options;
    };
    enum class VoteOutcome { Stored, AlreadyVoted, Refused };

    bool open(const QString& connection, QString* error = nullptr);
    // The two sample polls, once per database.
    bool seedSamples(QString* error = nullptr);

    // A poll with its options (name, about); its pages live under "ankety/<id>/". Returns the id, 0 on failure.
    qint64 addPoll(const QString& title, const QString& about, const QList<std::pair<QString, QString>>& options);

    // The running polls in tab order, with their standings.
    QList<Poll> polls() const;
    std::optional<Poll> poll(qint64 id) const;
    // The member's ranking in the poll: option numbers, 0 where there is none.
    QList<int> ranking(qint64 poll, qint32 member) const;

    // Hlasuj: byte 0 asks for the list; byte 1, the poll's index and the choices is a vote.
    void handle(ServerConnection* c, const Packet& p);
    // The list as the member's panel takes it.
    QByteArray listPayload(qint32 member) const;
    // A vote from the member; the choices are option numbers from 1, one per rank.
    VoteOutcome vote(qint32 member, int pollIndex, const QList<qint32>& choices);

    static QString pollAddress(qint64 id);
    static QString optionAddress(qint64 id, int number);

private:
    QString m_connection;
};

} // namespace zorvan::server
