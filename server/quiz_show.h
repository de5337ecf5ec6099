#pragma once
// The Varizarer quiz on the local server: the category tree, games drawn from the question bank
// for one member or handed by a moderator to everyone on line, the moderator's progress reports,
// and the questions and categories members write.

#include "quiz_bank.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>

namespace zorvan {
struct Packet;
}

namespace zorvan::server {

class ServerConnection;

class QuizShow
{
public:
    // Rights bits of the member record: writing questions and moderating a game; filing a
    // question as verified.
    static constexpr quint8 kAuthorRight = 1;
    static constexpr quint8 kVerifierRight = 4;
    static constexpr int kMaxListed = 240;

    // The land's members on line and the lookup by nick, from the server that owns this.
    void attach(std::function<QList<ServerConnection*>()> online,
                std::function<ServerConnection*(QByteArrayView nick)> byNick);
    void setRandom(std::function<int(int)> random) { m_random = std::move(random); }

    bool open(const QString& connection, QString* error = nullptr) { return m_bank.open(connection, error); }
    bool seedSamples(QString* error = nullptr) { return m_bank.seedSamples(error); }
    QuizBank& bank() { return m_bank; }

    // Milionar, MilionRun, MilionUlohy and MilionIni from a logged-in member.
    void handle(ServerConnection* c, const Packet& p);

private:
    void request(ServerConnection* c, const Packet& p);
    void progress(ServerConnection* c, const Packet& p);
    void newQuestion(ServerConnection* c, const Packet& p);
    void categories(ServerConnection* c, const Packet& p);
    void sendTree(ServerConnection* c);
    QByteArray gamePayload(ServerConnection* asker, quint8 panel, const QByteArray& moderator, int sources,
                           int level, const QSet<QByteArray>& categories);

    QuizBank m_bank;
    std::function<QList<ServerConnection*>()> m_online;
    std::function<ServerConnection*(QByteArrayView)> m_byNick;
    std::function<int(int)> m_random;
    // Games a moderator handed out: player -> (moderator, panel), so only those players report.
    QHash<qint32, QSet<QPair<qint32, int>>> m_given;
};

} // namespace zorvan::server
