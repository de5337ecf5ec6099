#pragma once
// Two logged-in clients, each on its own test server peer, seated at one match. What one client
// sends reaches the other as the server passes it on: the moves as Matboj with the match number
// in front, byte for byte.

#include "games/framework/games_install.h"
#include "tests/games/framework/game_client.h"

#include <functional>

namespace zorvan::test {

template <class Window> struct Seat
{
    GameClient client;
    Window* window = nullptr;
    QByteArray nick;
    int passedOn = 0; // Matboj packets already handed to the other client
};

template <class Window> struct TwoPlayers
{
    static constexpr qint16 kMatch = 0x0207;

    Seat<Window> first;
    Seat<Window> second;

    // Both log in, install the board games and the game, and start the match of the variant.
    bool start(int kind, quint8 variant, const std::function<void(ClientContext&)>& install,
               const QByteArray& firstNick = "Jano", const QByteArray& secondNick = "Fero")
    {
        first.nick = firstNick;
        second.nick = secondNick;
        for (Seat<Window>* s : {&first, &second}) {
            const bool isFirst = s == &first;
            if (!s->client.logIn(s->nick, isFirst ? 21 : 33))
                return false;
            games::install(s->client.ctx());
            install(s->client.ctx());
            s->window = s->client.template startMatch<Window>(kind, variant, kMatch, isFirst,
                                                              isFirst ? secondNick : firstNick);
            if (!s->window)
                return false;
        }
        return true;
    }

    Seat<Window>& other(Seat<Window>& s) { return &s == &first ? second : first; }

    // Sends everything `from` queued and hands its new moves to the other client in order.
    bool passOn(Seat<Window>& from)
    {
        GameClient& c = from.client;
        if (!c.sendAll())
            return false;
        const qint32 sent = c.ctx().session().BytesSent();
        if (!waitUntil([&] {
                qint32 got = 0;
                for (const TestPeer::Received& r : c.peer.received())
                    got += qint32(r.raw.size());
                return got >= sent;
            }))
            return false;
        const QList<Packet> moves = c.peer.packetsOfType(Msg::Matboj);
        for (; from.passedOn < moves.size(); ++from.passedOn) {
            PayloadReader r(moves[from.passedOn].payload);
            QByteArray text;
            r.ReadStr(text);
            if (!other(from).client.deliverMove(kMatch, text))
                return false;
        }
        return true;
    }

    // The side whose turn it is in both windows, or null while they disagree.
    Seat<Window>* toMove()
    {
        if (first.window->match().MyTurn && !second.window->match().MyTurn)
            return &first;
        if (second.window->match().MyTurn && !first.window->match().MyTurn)
            return &second;
        return nullptr;
    }

    // The KoniecMatboj payloads a client sent.
    static QList<QByteArray> ends(Seat<Window>& s)
    {
        QList<QByteArray> out;
        for (const Packet& p : s.client.peer.packetsOfType(Msg::KoniecMatboj))
            out.append(p.payload);
        return out;
    }
};

// The KoniecMatboj a loser sends for the match.
inline QByteArray lossPayload(qint16 match, int kind)
{
    return PayloadWriter().WriteInt32(match).WriteByte(quint8(kind)).WriteByte(0).take();
}

// Saves a window's picture when ZORVAN_SCREENSHOTS names a folder.
inline bool screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
    return dir.isEmpty() || w->grab().save(dir + QLatin1Char('/') + name);
}

} // namespace zorvan::test
