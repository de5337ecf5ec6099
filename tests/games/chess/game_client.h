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
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_peer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace zorvan::test {

class GameClient
{
public:
    QTemporaryDir outer;
    ScriptedPrompts prompts;
    TestPeer peer;
    std::unique_ptr<TMainForm> form;
    qint16 sequence = 100;

    GameClient()
    {
        const QString dataDir = outer.filePath(QStringLiteral("data"));
        QDir().mkpath(dataDir);
        ProgramSettings settings;
        settings.dataDir = dataDir;
        settings.server.address = QStringLiteral("127.0.0.1");
        settings.server.hostName = QStringLiteral("127.0.0.1");
        settings.server.port = peer.port();
        form = std::make_unique<TMainForm>(settings, prompts);
        form->stopTimers();
        form->resize(1100, 800);
        form->show();
    }

    ClientContext& ctx() { return form->context(); }
    GamesFeature& games() { return GamesFeature::install(ctx()); }

    bool pump(const std::function<bool()>& pred)
    {
        return waitUntil([&] {
            form->Timer1Timer();
            return pred();
        });
    }

    // Sends a packet from the server and dispatches it.
    bool deliver(qint16 type, qint32 member, const QByteArray& payload = {})
    {
        const int before = ctx().session().BytesReceived();
        peer.send(type, member, ++sequence, payload);
        const int expected = before + kHeaderSize + int(payload.size());
        return pump([&] { return ctx().session().BytesReceived() >= expected; }) &&
               (form->Timer1Timer(), true);
    }

    bool logIn(const QByteArray& nick, qint16 picture)
    {
        form->start();
        if (!peer.waitForClients(1) || !waitUntil([this] { return ctx().session().hasSession(); }) ||
            !waitUntil([this] { return prompts.dialogs().contains(QStringLiteral("TPrihlasDlg")); }))
            return false;
        MemberRecord r = MemberRecord::newRegistration();
        r.setText(MemberRecord::LoginName, nick.toUpper());
        r.setText(MemberRecord::Nick, nick);
        r.setSchoolYear(5);
        r.setPicture(picture);
        return deliver(Msg::PrihlasOk, 7, r.bytes()) && ctx().nick() == nick;
    }

    // Drains the send queue to the peer.
    bool sendAll()
    {
        return pump([this] { return ctx().session().sendQueue().isEmpty(); });
    }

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
