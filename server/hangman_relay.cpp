/*
 * Relays hangman (Šibenička) traffic between members without keeping any game state beyond who
 * received whose puzzle. puzzle() checks a setter's packet, sends it to every other logged-in
 * connection and records those members as the setter's guessers in m_games, keyed by the setter's
 * member number. report() carries a guesser's letter or result back to the setter, or a setter's
 * withdrawal notice to one guesser, and prunes the guesser sets as it goes. left() sends the same
 * notices when a member leaves and removes that member from every game.
 */
#include "hangman_relay.h"

#include "server_connection.h"

#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/wire.h"

namespace zorvan::server {

namespace {

// Linear scan of the online list; returns the first connection with this member number, or
// nullptr.
ServerConnection* byNumber(const QList<ServerConnection*>& online, qint32 member)
{
    for (ServerConnection* c : online)
        if (c->member() == member)
            return c;
    return nullptr;
}

// Connections with a negative member number are not logged in and never match a nick.
ServerConnection* byNick(const QList<ServerConnection*>& online, QByteArrayView nick)
{
    for (ServerConnection* c : online)
        if (c->member() >= 0 && c->nick() == nick)
            return c;
    return nullptr;
}

QByteArray oneString(const QByteArray& text)
{
    return PayloadWriter().WriteStr(text).take();
}

} // namespace

void HangmanRelay::puzzle(ServerConnection* setter, const Packet& p, const QList<ServerConnection*>& online)
{
    PayloadReader r(p.payload);
    QByteArray text;
    QByteArray answer;
    quint8 allowed = 0;
    // A payload missing any of the three fields is dropped with no answer.
    if (!r.ReadStr(text) || !r.ReadStr(answer) || !r.ReadByte(allowed))
        return;
    // A puzzle speaks for its setter only, has an answer, and allows 5, 9 or 13 misses.
    const QByteArray nick = setter->nick();
    // The text must start with the setter's own nick and a colon: setter "Eva" may send "Eva:..."
    // but not "Ivo:...". An empty answer, or a miss count other than 5, 9 or 13, drops the packet.
    if (!text.startsWith(nick + ':') || answer.isEmpty() || (allowed != 5 && allowed != 9 && allowed != 13))
        return;
    Game game{nick, {}};
    const QByteArray payload = PayloadWriter().WriteStr(text).WriteStr(answer).WriteByte(allowed).take();
    for (ServerConnection* c : online) {
        // The setter and connections that are not logged in get no puzzle and never become
        // guessers.
        if (c == setter || c->member() < 0)
            continue;
        game.guessers.insert(c->member());
        c->send(Msg::SibenicaIni, c->member(), payload);
    }
    // Replaces any earlier game by the same setter, so guessers of an older puzzle drop out of its
    // set.
    m_games.insert(setter->member(), game);
}

void HangmanRelay::report(ServerConnection* from, const Packet& p, const QList<ServerConnection*>& online)
{
    PayloadReader r(p.payload);
    QByteArray line;
    // Needs at least two bytes: either a zero marker plus a nick, or a nick plus a one-byte code.
    if (!r.ReadStr(line) || line.size() < 2)
        return;
    if (line.at(0) == '\0') {
        // The setter closed the window: this guesser stops reporting.
        auto it = m_games.find(from->member());
        if (it == m_games.end())
            return;
        ServerConnection* guesser = byNick(online, QByteArrayView(line).sliced(1));
        // A guesser not found online, or not in this setter's set, is ignored, so a repeated
        // withdrawal sends nothing.
        if (!guesser || !it->guessers.remove(guesser->member()))
            return;
        guesser->send(Msg::SibenicaIni, guesser->member(), oneString('\0' + it->setterNick));
        // The game is dropped once its last guesser is gone.
        if (it->guessers.isEmpty())
            m_games.erase(it);
        return;
    }
    // The last byte is the code and the rest is the setter's nick: "Eva" followed by 'k' goes to
    // setter "Eva" with code 'k'.
    const char code = line.back();
    ServerConnection* setter = byNick(online, QByteArrayView(line).chopped(1));
    if (!setter)
        return;
    auto it = m_games.find(setter->member());
    // Only members who were sent this setter's puzzle may report to it.
    if (it == m_games.end() || !it->guessers.contains(from->member()))
        return;
    setter->send(Msg::Sibenica, setter->member(), oneString(from->nick() + code));
    // Codes 0 and 1 end this guesser's part in the game; any other code leaves the guesser in the
    // set.
    if (code == '\0' || code == '\1')
        it->guessers.remove(from->member());
}

void HangmanRelay::left(ServerConnection* who, const QList<ServerConnection*>& online)
{
    const qint32 id = who->member();
    if (id < 0)
        return;
    // When the leaver was a setter, each guesser still online gets the same zero-plus-nick notice
    // as for a withdrawal.
    if (const auto it = m_games.constFind(id); it != m_games.cend()) {
        for (const qint32 g : it->guessers)
            if (ServerConnection* c = byNumber(online, g))
                c->send(Msg::SibenicaIni, g, oneString('\0' + it->setterNick));
        m_games.remove(id);
    }
    // When the leaver was a guesser, it is removed from every game it was in, and each of those
    // setters still online hears its nick with code 0.
    for (auto it = m_games.begin(); it != m_games.end(); ++it) {
        if (!it->guessers.remove(id))
            continue;
        if (ServerConnection* setter = byNumber(online, it.key()))
            setter->send(Msg::Sibenica, it.key(), oneString(who->nick() + '\0'));
    }
}

} // namespace zorvan::server
