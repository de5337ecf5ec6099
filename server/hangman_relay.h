#pragma once
// Šibenička on the local server: a setter's puzzle goes to everyone else on line, each guess goes
// back to its setter, and a setter's withdrawal (or leaving) reaches the guessers. Nothing is kept
// beyond who plays whose puzzle: the game lives in the clients.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

namespace zorvan {
struct Packet;
}

namespace zorvan::server {

class ServerConnection;

class HangmanRelay
{
public:
    // SibenicaIni from a setter: own nick + ":" + question, the answer, the allowed misses.
    void puzzle(ServerConnection* setter, const Packet& p, const QList<ServerConnection*>& online);
    // Sibenica: a guesser's letter or result for a setter, or a setter's withdrawal for a guesser.
    void report(ServerConnection* from, const Packet& p, const QList<ServerConnection*>& online);
    // The member is leaving: guessers hear that their setter left, setters that the guesser gave up.
    void left(ServerConnection* who, const QList<ServerConnection*>& online);

    // Members playing the setter's current puzzle (for tests and the site).
    QSet<qint32> guessersOf(qint32 setter) const { return m_games.value(setter).guessers; }

private:
    struct Game
    {
        QByteArray setterNick;
        QSet<qint32> guessers;
    };
    QHash<qint32, Game> m_games; // by the setter's member number
};

} // namespace zorvan::server
