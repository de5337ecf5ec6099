// The chess window on real bytes: two clients playing through their test server peers, moves
// that the rules refuse, the promotion dialog, the draw offer, the flipped board, the clocks.

#include "tests/games/framework/game_client.h"
#include "tests/support/screenshots.h"
#include "games/chess/chess_install.h"
#include "games/chess/t_premena.h"
#include "games/chess/t_sach.h"
#include "games/framework/board_view.h"
#include "common/kinds.h"
#include "games/framework/games_install.h"
#include "tests/support/record_check.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zorvan;
using zorvan::test::GameClient;
using zorvan::test::moveText;

namespace {

// startMatch writes the low byte 0x07 first and then the high byte 0x01.
constexpr qint16 kMatch = 0x0107; // both bytes of the match number matter
constexpr int kWhite = 1;

// Files map a to h onto 0 to 7, and rowOf puts rank 8 at row 0. So "e2" gives row 6 and square 6 *
// 8 + 4 = 52, the numbering the move texts carry.
int fileOf(const char* square)
{
    return square[0] - 'a';
}
int rowOf(const char* square)
{
    return '8' - square[1];
}
int squareOf(const char* square)
{
    return rowOf(square) * 8 + fileOf(square);
}

// All clicks in these tests go to the view of plane 0.
BoardView* boardOf(TSach* w)
{
    return w->planeView(0);
}

// A click on a square of the board wherever the board shows it.
void clickSquare(TSach* w, const char* square)
{
    BoardView* view = boardOf(w);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(fileOf(square), rowOf(square)).center());
}

// One logged-in client on its own peer together with the chess window of its match. The nick is
// set by join.
struct Player
{
    GameClient client;
    TSach* window = nullptr;
    QByteArray nick;

    bool join(const QByteArray& ownNick, const QByteArray& opponent, bool first, quint8 variant = 1)
    {
        nick = ownNick;
        // The window is opened only after the login and both installs, because startMatch creates
        // it through the installed games feature.
        if (!client.logIn(ownNick, first ? 21 : 33))
            return false;
        games::install(client.ctx());
        chess::install(client.ctx());
        // startMatch answers null unless the window took kMatch from the Ini, so join fails when
        // the number is read wrong.
        window = client.startMatch<TSach>(GameKind::Sach, variant, kMatch, first, opponent);
        return window != nullptr;
    }

    // Plays "e2e4" with two clicks; true when a move went out.
    bool play(const char* move)
    {
        const int before = client.sentCount(Msg::Matboj);
        // fileOf and rowOf read only two characters, so move reads "e2" from "e2e4" and move + 2
        // reads "e4".
        clickSquare(window, move);
        clickSquare(window, move + 2);
        // A click pair that sends nothing never raises the count, so play answers false once
        // waitUntil gives up.
        return client.sendAll() && client.peer.waitForPackets(1) &&
               zorvan::test::waitUntil([&] { return client.sentCount(Msg::Matboj) > before; });
    }
};

// Passes the mover's last move on to the other client as the server does.
bool relay(Player& from, Player& to)
{
    // The text is the mover's own sent string, prefixed with the match number as startMatch's peer
    // would.
    return to.client.deliverMove(kMatch, from.client.lastMoveText());
}

QByteArray at(TSach* w, const char* square)
{
    // The cell's bytes, such as "p" or "V*", are compared as they stand.
    return w->rules().board().cell(fileOf(square), rowOf(square));
}

} // namespace

class TestChessWindow : public QObject
{
    Q_OBJECT

private slots:
    // Many windows open and close during the run, and the application must not quit when the last
    // one closes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void matchBetweenTwoClientsEndsInCheckmate()
    {
        // Both clients play the shortest mate, f3 e5 g4 Qh4, through their peers.
        Player white;
        Player black;
        QVERIFY(white.join("Jano", "Fero", true));
        QVERIFY(black.join("Fero", "Jano", false));
        QCOMPARE(white.window->windowTitle(), QStringLiteral("Šach-Klasik (biely-Jano:Fero-čierny)"));
        QCOMPARE(black.window->windowTitle(), white.window->windowTitle());
        QVERIFY(white.window->match().MyTurn);
        QVERIFY(!black.window->match().MyTurn);

        // Black's click while it is not its turn does nothing.
        clickSquare(black.window, "e7");
        // -1 means no square is picked.
        QCOMPARE(black.window->Selected(), -1);

        QVERIFY(white.play("f2f3"));
        // f3 gives column 5 and row 5, and f2 gives the from byte 53. The clock is still 900
        // because join set the clocks to manual.
        QCOMPARE(white.client.lastMoveText(),
                 moveText("Jano", fileOf("f3"), rowOf("f3"), squareOf("f2"), 900));
        QVERIFY(relay(white, black));
        QVERIFY(black.play("e7e5"));
        QVERIFY(relay(black, white));
        // Index 0 is the opponent's side, and the note shows its last move.
        QCOMPARE(white.window->match().ClockNote[0], QByteArray("Pe5"));
        QVERIFY(white.play("g2g4"));
        QVERIFY(relay(white, black));
        // d8h4 mates, so the black window ends the match as soon as the move is played.
        QVERIFY(black.play("d8h4"));

        // The mating client ends its window and sends nothing.
        QVERIFY(black.client.prompts.wasShown(QStringLiteral("Tento súboj vyhral")));
        QVERIFY(black.window->match().GameOver);
        QCOMPARE(black.window->Label1()->text(), QStringLiteral("Víťazom je Fero"));
        // This drains the mating move itself, which relay then hands on.
        QVERIFY(black.client.sendAll());

        QVERIFY(relay(black, white));
        QVERIFY(white.window->match().GameOver);
        QVERIFY(white.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        QCOMPARE(white.window->match().ClockNote[0], QByteArray("Dh4"));
        QVERIFY(white.client.sendAll());
        // Only the mated client reports the end. The member field is 7, the member number its
        // login was given.
        QVERIFY(white.client.peer.waitForType(Msg::KoniecMatboj));
        const QList<Packet> ends = white.client.peer.packetsOfType(Msg::KoniecMatboj);
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends.first().header.MemberField, 7);
        PayloadReader r(ends.first().payload);
        qint32 number = 0;
        quint8 kind = 0;
        // draw starts at 9, so a read that never writes it cannot pass as 0.
        quint8 draw = 9;
        QVERIFY(r.ReadInt32(number) && r.ReadByte(kind) && r.ReadByte(draw));
        QCOMPARE(number, qint32(kMatch));
        QCOMPARE(kind, quint8(GameKind::Sach));
        // 0 marks a decided match, not a draw.
        QCOMPARE(draw, quint8(0));
        QCOMPARE(black.client.sentCount(Msg::KoniecMatboj), 0);
        // Both boards must hold the same cells after the mate.
        QVERIFY(white.window->rules().board().sameCells(black.window->rules().board()));
        // Neither client showed a check before the mate.
        QVERIFY(!white.client.prompts.wasShown(ChessRules::CheckText()));
        // Each client's record is checked from its own side, as a win and as a loss.
        zorvan::test::checkRecordReplays(black.client.ctx(), black.window, MatchRecord::Result::Won);
        zorvan::test::checkRecordReplays(white.client.ctx(), white.window, MatchRecord::Result::Lost);

        // The board takes no more clicks.
        const int sent = white.client.sentCount(Msg::Matboj);
        clickSquare(white.window, "a2");
        clickSquare(white.window, "a3");
        // After roundTrip any move those clicks had queued would have reached the peer, yet the
        // count is unchanged.
        QVERIFY(white.client.roundTrip());
        QCOMPARE(white.client.sentCount(Msg::Matboj), sent);
        QCOMPARE(at(white.window, "a2"), QByteArray("p"));
    }

    void receivedMoveTheRulesRefuse_data()
    {
        // Each row is one move the opponent sends, with its target column and row, its from byte
        // and the message the receiver expects.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("message");
        const QString pattern = QStringLiteral("Neprípustný ťah");
        // b8 to b6 is a straight two-square step, which no knight can make.
        QTest::newRow("knight pattern") << fileOf("b6") << rowOf("b6") << squareOf("b8") << pattern;
        // The knight on c3 belongs to White, the receiver.
        QTest::newRow("the receiver's own knight")
            << fileOf("c4") << rowOf("c4") << squareOf("c3") << pattern;
        QTest::newRow("empty from-square") << fileOf("d4") << rowOf("d4") << squareOf("d5") << pattern;
        // Column 8 lies beyond the h-file.
        QTest::newRow("off the board") << 8 << rowOf("a6") << squareOf("a7") << pattern;
        QTest::newRow("second plane") << 32 + fileOf("a6") << rowOf("a6") << squareOf("a7") << pattern;
        // After e2c3 the rook on e1 pins the bishop on e7 to the king on e8 along the open e-file.
        QTest::newRow("pinned bishop") << fileOf("d6") << rowOf("d6") << squareOf("e7")
                                       << QStringLiteral("Nepovolený ťah, tvoj kráľ má šach");
    }

    void receivedMoveTheRulesRefuse()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, from);
        QFETCH(QString, message);
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        // The position is replaced after join, so the match starts from it with White to move.
        p.window->rules() = *ChessRules::FromFen("rnbqk1nr/ppppbppp/8/8/8/8/PPPPNPPP/RNBQR1K1 w");
        QVERIFY(p.play("e2c3")); // the rook now pins the bishop
        const CellGrid before = p.window->rules().board();
        const qint32 clockBefore = p.window->match().Clock[0];
        QVERIFY(!p.window->match().MyTurn);

        QVERIFY(p.client.deliverMove(kMatch, moveText("Fero", column, row, from, 17)));
        QVERIFY(p.client.prompts.wasShown(message));
        // A refused move leaves no trace: the board, the selection, the en passant square, the
        // opponent's move count and the clock note are all unchanged.
        QVERIFY(p.window->rules().board().sameCells(before));
        QCOMPARE(p.window->rules().selected(), -1);
        QCOMPARE(p.window->rules().enPassantSquare(), ChessRules::kNoEnPassant);
        QCOMPARE(p.window->opponentMoves(), 0);
        QVERIFY(p.window->match().ClockNote[0].isEmpty());
        // The turn passes as the mover's client passed it, with the mover's clock: the match does
        // not stall with both sides waiting.
        QVERIFY(p.window->match().MyTurn);
        // 17 differs from the clock before, so the compare proves the clock was taken from the
        // refused move.
        QVERIFY(clockBefore != 17);
        QCOMPARE(p.window->match().Clock[0], 17);

        // The same match goes on: an own move, then one of the opponent's that fits.
        QVERIFY(p.play("a2a3"));
        // d7d6 is legal despite the pin, and it shows up in the opponent's clock note.
        QVERIFY(
            p.client.deliverMove(kMatch, moveText("Fero", fileOf("d6"), rowOf("d6"), squareOf("d7"), 16)));
        QVERIFY(p.window->match().MyTurn);
        QCOMPARE(p.window->match().ClockNote[0], QByteArray("Pd6"));
    }

    void ownPromotionAsksAndSendsTheChoice_data()
    {
        // button is the index of the button clicked in the promotion dialog, or -1 to close the
        // dialog instead.
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("Jazdec") << 0 << QByteArray("j");
        QTest::newRow("Dáma") << 3 << QByteArray("d");
        // Closing the dialog gives the same piece as button 1, and 64 x 1 goes into the from byte.
        QTest::newRow("close box") << -1 << QByteArray("s");
    }

    void ownPromotionAsksAndSendsTheChoice()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, piece);
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        p.window->rules() = *ChessRules::FromFen("4k3/1P6/8/8/8/8/8/4K3 w");
        if (button >= 0)
            p.client.prompts.planDialogFill("TPremena", [button](QDialog& d) {
                QTest::mouseClick(static_cast<TPremena&>(d).button(button), Qt::LeftButton);
            });
        else
            p.client.prompts.planDialog("TPremena", QDialog::Rejected);
        QVERIFY(p.play("b7b8"));
        // The dialog appears exactly once for the move.
        QCOMPARE(p.client.prompts.dialogs().count(QStringLiteral("TPremena")), 1);
        QCOMPARE(at(p.window, "b8"), piece);
        const int choice = button >= 0 ? button : 1;
        // b7 is square 9, so the queen at button 3 sends 9 + 192 = 201.
        QCOMPARE(p.client.lastMoveText(),
                 moveText("Jano", fileOf("b8"), rowOf("b8"), squareOf("b7") + 64 * choice, 900));
    }

    // The real promotion dialog is open while the own clock runs out: the loss is reported, the
    // choice made afterwards sends no move and the board shows the last move played.
    void promotionChosenAfterOwnTimeOutSendsNothing()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        p.window->rules() = *ChessRules::FromFen("4k3/1P6/8/8/8/8/8/4K3 w");
        // Index 1 is the own clock, and it has one second left.
        p.window->match().Clock[1] = 1;
        QVERIFY(p.client.sendAll());
        p.client.prompts.real = true;
        // Only the promotion dialog is shown for real, so the driver can act inside it.
        p.client.prompts.realDialogs = {QStringLiteral("TPremena")};
        QStringList seen;
        zorvan::test::ModalDriver driver;
        // The first modal is the promotion dialog. The timer tick inside it ends the last second
        // before the queen is clicked. Any later modal, here the loss message, is answered by
        // returning true.
        driver.act = [&](QWidget* modal, int index) {
            seen << QString::fromLatin1(modal->metaObject()->className());
            auto* premena = qobject_cast<TPremena*>(modal);
            if (index != 0 || !premena)
                return true; // the end message
            p.window->Timer1Timer(); // the last second goes while the member thinks
            QTest::mouseClick(premena->button(3), Qt::LeftButton);
            return false;
        };
        clickSquare(p.window, "b7");
        clickSquare(p.window, "b8");
        // The driver must have handled both modals before the checks run.
        QVERIFY(zorvan::test::waitUntil([&] { return driver.finished() == 2; }));
        QVERIFY(p.client.sendAll());
        // The short wait gives a late move packet time to reach the peer.
        QTest::qWait(50);
        QCOMPARE(seen, (QStringList{"zorvan::TPremena", "QMessageBox"}));
        QVERIFY(p.window->match().GameOver);
        QCOMPARE(p.client.sentCount(Msg::KoniecMatboj), 1);
        QCOMPARE(p.client.sentCount(Msg::Matboj), 0);
        QVERIFY(p.client.prompts.wasShown(QStringLiteral("Tento súboj si prehral")));
        // The pawn stays on b7 and b8 stays empty, so the board shows the last move played, not
        // the promotion.
        QCOMPARE(at(p.window, "b7"), QByteArray("p"));
        QVERIFY(at(p.window, "b8").isEmpty());
    }

    // The variant dialog stays open over a second while the new window's clock ticks: the
    // window, whose draw button does not exist yet, must come through.
    void variantDialogOpenWhileTheClockTicks()
    {
        GameClient c;
        QVERIFY(c.logIn("Jano", 21));
        games::install(c.ctx());
        chess::install(c.ctx());
        // Real timers run here, unlike in startMatch, so the clock ticks while the dialog is open.
        c.games().manualClocks = false;
        // The dialog stays open 1300 ms, more than one tick of the clock.
        c.prompts.planDialog(QStringLiteral("TPravidla"), 0, [](QDialog&) { QTest::qWait(1300); });
        auto* window = qobject_cast<TSach*>(c.games().CreateGameWindow(GameKind::Sach, 1));
        QVERIFY(window);
        QVERIFY(c.prompts.dialogs().contains(QStringLiteral("TPravidla")));
        // The draw button exists and shows its caption once the window comes through.
        QCOMPARE(window->BtnRemizy()->text(), QStringLiteral("Remíza ?"));
    }

    void opponentsPromotionNeedsNoDialog()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        p.window->rules() = *ChessRules::FromFen("4k3/8/8/8/8/8/p7/4K3 w");
        // White would be to move after join, so the turn is handed to the opponent first.
        p.window->match().MyTurn = false;
        QVERIFY(p.client.deliverMove(
            kMatch, moveText("Fero", fileOf("a1"), rowOf("a1"), squareOf("a2") + 64 * 2, 880)));
        QCOMPARE(at(p.window, "a1"), QByteArray("V*")); // a rook that moved
        QVERIFY(!p.client.prompts.dialogs().contains(QStringLiteral("TPremena")));
        // The new rook checks the king on e1 along the first rank.
        QVERIFY(p.client.prompts.wasShown(ChessRules::CheckText()));
        QVERIFY(p.window->match().MyTurn);
        QCOMPARE(p.window->match().Clock[0], 880);
        QCOMPARE(p.window->match().ClockNote[0], QByteArray("Va1"));
    }

    void stalemateByOwnMoveReportsADraw()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        // The white queen takes the last square of the black king.
        p.window->rules() = *ChessRules::FromFen("7k/8/5K2/8/8/8/8/6Q1 w");
        QVERIFY(p.play("g1g6"));
        QVERIFY(p.window->match().GameOver);
        QVERIFY(p.window->match().DrawAgreed);
        QVERIFY(p.client.prompts.wasShown(QStringLiteral("Tento súboj skončil remízou")));
        QVERIFY(p.client.sendAll());
        QVERIFY(p.client.peer.waitForType(Msg::KoniecMatboj));
        // The last payload byte is the draw flag, 1 here.
        QCOMPARE(p.client.peer.packetsOfType(Msg::KoniecMatboj).first().payload.right(1), QByteArray(1, 1));
    }

    void stalematedClientWaitsForTheDraw()
    {
        Player p;
        QVERIFY(p.join("Fero", "Jano", false));
        p.window->rules() = *ChessRules::FromFen("7k/8/5K2/8/8/8/8/6Q1 w");
        QVERIFY(
            p.client.deliverMove(kMatch, moveText("Jano", fileOf("g6"), rowOf("g6"), squareOf("g1"), 850)));
        QVERIFY(!p.window->match().GameOver);
        QVERIFY(p.client.roundTrip());
        QCOMPARE(p.client.sentCount(Msg::KoniecMatboj), 0);
        PayloadWriter w;
        // The server's end message carries the match number, a kind byte and draw flag 1.
        w.WriteInt32(kMatch).WriteByte(2).WriteByte(1);
        QVERIFY(p.client.deliver(Msg::KoniecMatboj, 0, w.take()));
        QVERIFY(p.window->match().GameOver);
        QVERIFY(p.client.prompts.wasShown(QStringLiteral("Tento súboj skončil remízou")));
    }

    void drawOfferAfterTwentyOpponentMoves()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TSach* w = p.window;
        // A draw cannot be offered before the opponent has made 20 moves.
        QVERIFY(!w->BtnRemizy()->isEnabled());

        // A draw offered early: the caption blinks but the button cannot be pressed yet.
        PayloadWriter offer;
        // A received offer carries the match number as a 16-bit value. The client's own offer
        // below sends it as 32 bits.
        offer.WriteInt16(kMatch);
        QVERIFY(p.client.deliver(Msg::Remiza, 0, offer.take()));
        // 2 marks an offer from the opponent, and 1 marks the client's own.
        QCOMPARE(w->match().DrawOffer, quint8(2));
        QVERIFY(w->BtnRemizy()->font().bold());
        QStringList captions;
        // Each tick toggles the caption between the question and empty, so two ticks show both.
        for (int i = 0; i < 2; ++i) {
            w->Timer1Timer();
            captions << w->BtnRemizy()->text();
        }
        QVERIFY(captions.contains(QStringLiteral("Remíza ?")));
        QVERIFY(captions.contains(QString()));
        QVERIFY(!w->BtnRemizy()->isEnabled());

        const char* own[2] = {"g1f3", "f3g1"};
        const char* theirs[2][2] = {{"b8", "c6"}, {"c6", "b8"}};
        // The knights shuttle out and back, g1f3 and f3g1 for White and b8c6 and c6b8 for Black,
        // so every move stays legal for 20 rounds.
        for (int i = 0; i < 20; ++i) {
            QVERIFY(p.play(own[i % 2]));
            QCOMPARE(w->match().DrawOffer, quint8(0)); // any move withdraws an offer
            QVERIFY(!w->BtnRemizy()->isEnabled());
            const char* const* m = theirs[i % 2];
            QVERIFY(p.client.deliverMove(kMatch,
                                         moveText("Fero", fileOf(m[1]), rowOf(m[1]), squareOf(m[0]), 800)));
            QCOMPARE(w->opponentMoves(), i + 1);
        }
        QVERIFY(w->BtnRemizy()->isEnabled());
        QCOMPARE(w->BtnRemizy()->text(), QStringLiteral("Remíza ?"));
        QVERIFY(!w->BtnRemizy()->font().bold());

        // Own offer: Remiza with the match number, once.
        QTest::mouseClick(w->BtnRemizy(), Qt::LeftButton);
        // The second press sends nothing more, as the single Remiza packet shows.
        QTest::mouseClick(w->BtnRemizy(), Qt::LeftButton);
        QVERIFY(p.client.sendAll());
        QVERIFY(p.client.peer.waitForType(Msg::Remiza));
        const QList<Packet> offers = p.client.peer.packetsOfType(Msg::Remiza);
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers.first().header.MemberField, 7);
        QCOMPARE(offers.first().payload, PayloadWriter().WriteInt32(kMatch).take());
        QCOMPARE(w->match().DrawOffer, quint8(1));
        QVERIFY(!w->match().GameOver);

        // The opponent moves instead (offer gone), then offers itself; pressing accepts.
        QVERIFY(p.play("g1f3"));
        QVERIFY(
            p.client.deliverMove(kMatch, moveText("Fero", fileOf("c6"), rowOf("c6"), squareOf("b8"), 800)));
        QCOMPARE(w->match().DrawOffer, quint8(0));
        PayloadWriter again;
        again.WriteInt16(kMatch);
        QVERIFY(p.client.deliver(Msg::Remiza, 0, again.take()));
        // Pressing the button while the opponent's offer stands accepts it and ends the match as a
        // draw.
        QTest::mouseClick(w->BtnRemizy(), Qt::LeftButton);
        QVERIFY(w->match().GameOver);
        QVERIFY(p.client.prompts.wasShown(QStringLiteral("Tento súboj skončil remízou")));
        QVERIFY(p.client.sendAll());
        QVERIFY(p.client.peer.waitForType(Msg::KoniecMatboj));
        QCOMPARE(p.client.peer.packetsOfType(Msg::KoniecMatboj).first().payload,
                 PayloadWriter().WriteInt32(kMatch).WriteByte(GameKind::Sach).WriteByte(1).take());
    }

    void flippedBoardMirrorsClicks()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TSach* w = p.window;
        BoardView* view = boardOf(w);
        QTest::mouseClick(w->BtnOtoc(), Qt::LeftButton);
        // The board view reads the flipped flag from the match.
        QVERIFY(w->match().Flipped);
        // The top-left cell now shows h1.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w->Selected(), squareOf("h1"));
        // The second click targets the rook's own square, which is refused, and the selection is
        // cleared.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(5, 5)); // a target with an own piece
        QVERIFY(p.client.prompts.wasShown(QStringLiteral("Neprípustný ťah")));
        QCOMPARE(w->Selected(), -1);
        // e2 is shown at column 3, row 1 of the flipped grid; e4 at column 3, row 3.
        const int cell = view->cellSize();
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3 * cell + 5, 1 * cell + 5));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3 * cell + 5, 3 * cell + 5));
        QVERIFY(p.client.sendAll());
        QVERIFY(p.client.peer.waitForType(Msg::Matboj));
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", fileOf("e4"), rowOf("e4"), squareOf("e2"), 900));
        QCOMPARE(at(w, "e4"), QByteArray("p"));
        QTest::mouseClick(w->BtnOtoc(), Qt::LeftButton);
        QVERIFY(!w->match().Flipped);
    }

    void clockVariants_data()
    {
        // The allowance is each clock's starting seconds. refilled tells whether the own clock
        // returns to full after the own move.
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<bool>("refilled");
        QTest::newRow("Klasik") << 1 << 900 << true;
        QTest::newRow("Blesk(5min/hru)") << 2 << 300 << false;
        QTest::newRow("Blesk(1min/tah)") << 3 << 60 << true;
        QTest::newRow("Blesk(10min/hru)") << 4 << 600 << false;
    }

    void clockVariants()
    {
        QFETCH(int, variant);
        QFETCH(int, allowance);
        QFETCH(bool, refilled);
        Player p;
        QVERIFY(p.join("Jano", "Fero", true, quint8(variant)));
        TSach* w = p.window;
        QCOMPARE(w->Variant(), quint8(variant));
        QCOMPARE(w->match().Clock[1], allowance);
        QCOMPARE(w->match().Clock[0], allowance);
        // Two ticks take two seconds off the own clock, Clock[1].
        w->Timer1Timer();
        w->Timer1Timer();
        QCOMPARE(w->match().Clock[1], allowance - 2);
        QVERIFY(p.play("e2e4"));
        QVERIFY(p.client.deliverMove(kMatch, moveText("Fero", fileOf("e5"), rowOf("e5"), squareOf("e7"), 7)));
        QCOMPARE(w->match().Clock[0], 7); // the opponent's own report
        // In a variant that refills, the own clock is full again after the move. Otherwise it
        // keeps the two seconds it lost.
        QCOMPARE(w->match().Clock[1], refilled ? allowance : allowance - 2);
    }

    void screenshots()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        TSach* w = p.window;
        // Three moves each way build e4 e5 Nf3 Nc6 Bc4 Nf6 before the pictures are taken.
        const char* replies[3][2] = {{"e7", "e5"}, {"b8", "c6"}, {"g8", "f6"}};
        const char* own[3] = {"e2e4", "g1f3", "f1c4"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(p.play(own[i]));
            QVERIFY(p.client.deliverMove(kMatch, moveText("Fero", fileOf(replies[i][1]), rowOf(replies[i][1]),
                                                          squareOf(replies[i][0]), 870)));
        }
        // The picked knight shows its frame in both pictures.
        clickSquare(w, "f3"); // the picked knight shows its frame
        QCOMPARE(w->Selected(), squareOf("f3"));
        QVERIFY(zorvan::test::saveScreenshot(w, QStringLiteral("chess_window.png")));
        QTest::mouseClick(w->BtnOtoc(), Qt::LeftButton);
        QVERIFY(zorvan::test::saveScreenshot(w, QStringLiteral("chess_window_flipped.png")));
    }
};

// The tests show real widgets, so they need a full application.
QTEST_MAIN(TestChessWindow)
#include "tst_chess_window.moc"
