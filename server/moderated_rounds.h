#pragma once
// Moderated rounds on the local server. Prepared tasks live in the database; a member with the
// moderator right runs a round from the console by sending commands as chat lines: to everyone
// from the main room, or to chosen members as private lines:
//   /ulohy        the prepared tasks, listed back to the moderator
//   /uloha N      poses task N (to everyone on line but the moderator, or to the one member)
//   /riesenie     evaluates: the chart, the right answer and credit for those who were right
// The console's jingles (Moderator, 57) are passed on as picture-and-sound messages. Members'
// answers (ModerOdpoved, 58) are kept for the running task and reported to the moderator; the
// credit awarded is stored.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zorvan {
struct Packet;
}

namespace zorvan::server {

class MemberStore;
class ServerConnection;

class ModeratedRounds
{
public:
    struct Task
    {
        qint64 id = 0;
        QString title;
        int kind = 0;
        QStringList lines;
        QStringList options;
        int minutes = 1;
        QString help;
        // Kind 0: the option index; 1: the indices, comma-separated; 2: the option numbers (from
        // 1) in the right order, comma-separated; text kinds: accepted answers separated by "|".
        QString answer;
        int points = 1;
    };

    // What the server knows of who is on line.
    struct Land
    {
        std::function<ServerConnection*(qint32 member)> online;
        std::function<ServerConnection*(QByteArrayView nick)> byNick;
        std::function<QList<ServerConnection*>()> everyone;
    };

    void setLand(Land land) { m_land = std::move(land); }
    bool open(const QString& connection, QString* error = nullptr);
    // A few prepared tasks for an empty table.
    bool seed();
    // A member with the moderator right to run them: login "UCITELKA", nick "Učiteľka". Returns
    // the password made for it, empty when the member was there already or could not be made.
    static QByteArray seedModerator(MemberStore& members);
    bool addTask(const Task& task);
    QList<Task> tasks() const;
    // Credit stored for a member over all rounds.
    qint32 creditOf(qint32 member) const;

    // A chat text of a moderator (after "nick: "); recipients empty: everyone on line but the
    // moderator. True when it was a round command and must not be passed on as chat.
    bool command(ServerConnection* moderator, const QByteArray& text,
                 const QList<ServerConnection*>& recipients);
    // Moderator (57) from a console.
    void consoleMessage(ServerConnection* from, const Packet& p);
    // ModerOdpoved (58) from a member.
    void answer(ServerConnection* from, const Packet& p);

    // The task payloads (sub-types 0, 3, 5), for the members and for tests.
    static QByteArray taskPayload(const Task& task);
    static QByteArray rightAnswerPayload(const Task& task);
    // Picture number of a jingle as the console names it; -1 for none.
    static int jinglePicture(const QString& name);

private:
    struct Answer
    {
        qint32 value = 0;     // kinds 0 and 1
        QList<int> positions; // kind 2, per option
        QByteArray text;      // text kinds
        qint32 seconds = 0;
    };
    struct Round
    {
        bool running = false;
        Task task;
        qint32 moderator = -1;
        QList<qint32> members;
        QHash<qint32, Answer> answers;
    };

    void pose(ServerConnection* moderator, int number, const QList<ServerConnection*>& recipients);
    void evaluate(ServerConnection* moderator);
    void list(ServerConnection* moderator);
    bool isRight(const Answer& a) const;
    QByteArray evaluationPayload() const;
    void tell(ServerConnection* moderator, const QString& text) const;
    QList<ServerConnection*> othersThan(ServerConnection* c) const;

    QString m_connection;
    Land m_land;
    Round m_round;
};

} // namespace zorvan::server
