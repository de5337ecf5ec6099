#pragma once
// A logged-in client on its own test server peer, ready to play board games: the match
// messages arrive as real packets and every packet it sends is recorded by the peer.

#include "games/framework/games_feature.h"
#include "games/framework/t_piskvor.h"
#include "protocol/cp1250.h"
#include "protocol/member_record.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/program_settings.h"
#include "shell/client_context.h"
#include "shell/main_form.h"
#include "tests/support/client_fixture.h"

#include <QtTest>

namespace zorvan::test {

class GameClient : public ClientFixture
{
public:
    GameClient() : ClientFixture(Options{QSize(1100, 800), 0, {}, {}, {}}) {}

    GamesFeature& games() { return GamesFeature::install(ctx()); }

    bool logIn(const QByteArray& nick, qint16 picture) { return ClientFixture::logIn(nick, 7, picture); }

    // A window of the kind waiting on board 1 with the variant, then the Ini that starts the match.
    template <class Window>
    Window* startMatch(int kind, quint8 variant, qint16 number, bool first, const QByteArray& opponent,
                       qint16 opponentPicture = 12)
    {
        games().manualClocks = true;
        games().forcedVariant = qint8(-variant);
        auto* window = qobject_cast<Window*>(games().CreateGameWindow(kind, 1));
        games().forcedVariant = 0;
        if (!window)
            return nullptr;
        QByteArray text;
        text.append(char(variant)).append(char(number & 0xFF)).append(char(number >> 8));
        text.append(char(opponentPicture & 0xFF)).append(char(opponentPicture >> 8));
        text.append(first ? 'x' : 'o').append(opponent);
        PayloadWriter w;
        w.WriteStr(text);
        if (!deliver(gameIniMessage(kind), 0, w.take()))
            return nullptr;
        return window->GameNumber() == number ? window : nullptr;
    }

    // The Matboj the server passes on: the match number in the first two characters, then the
    // mover's text as its client sent it.
    bool deliverMove(qint16 number, const QByteArray& moverText)
    {
        QByteArray text;
        text.append(char(number & 0xFF)).append(char(number >> 8)).append(moverText);
        PayloadWriter w;
        w.WriteStr(text);
        return deliver(Msg::Matboj, 0, w.take());
    }

    // The text of the last Matboj this client sent (the string inside its payload).
    QByteArray lastMoveText()
    {
        const QList<Packet> moves = peer.packetsOfType(Msg::Matboj);
        if (moves.isEmpty())
            return {};
        PayloadReader r(moves.last().payload);
        QByteArray text;
        r.ReadStr(text);
        return text;
    }

    int sentCount(qint16 type) { return int(peer.packetsOfType(type).size()); }
};

// A move text as a client sends it: nick, column byte, row, piece, clock.
inline QByteArray moveText(const QByteArray& nick, int column, int row, int piece, int clock)
{
    QByteArray t = nick;
    t.append(char(column)).append(char(row)).append(char(piece)).append(QByteArray::number(clock));
    return t;
}

} // namespace zorvan::test
