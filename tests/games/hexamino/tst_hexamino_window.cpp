// The hexamino window on real bytes against the test server peer: the move it sends, received
// moves that do not fit, the clocks of the four variants, picking up laid pieces, scrolling,
// and the complaint's board lines.

#include "common/kinds.h"
#include "games/framework/games_install.h"
#include "games/framework/t_stazuj_f.h"
#include "games/hexamino/hexamino_install.h"
#include "games/hexamino/t_hexamino.h"
#include "tests/games/framework/game_client.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::hexamino;
using zorvan::test::GameClient;
using zorvan::test::moveText;

namespace {

// The match number goes into the opening text low byte first, and is later checked against
// GameNumber() and the complaint's leading int32.
constexpr qint16 kMatch = 0x0405;

// Averages the three corners of the piece's first triangle at the given scale and rounds to a
// point, so a click there lands inside that triangle rather than on an edge.
QPoint insidePiece(int piece, const Placement& o, QPoint ref, int scale)
{
    const PieceShape& s = Shape(piece, o.turn, o.mirrored);
    QPointF sum;
    for (int k = 0; k < 3; ++k)
        sum += QPointF(CornerPixels(s.corners[k], scale));
    return ref + (sum / 3).toPoint();
}

// One logged-in test client and the hexamino window it opened; join must succeed before lay or
// receive, which both use the window.
struct Player
{
    GameClient client;
    THexamino* window = nullptr;

    // Joining as first logs in as member 21, otherwise as 33, and marks the side 'x' or 'o'.
    // Succeeds only when the opening packet is delivered and the window has taken the match
    // number.
    bool join(const QByteArray& nick, const QByteArray& opponent, bool first, quint8 variant = 1)
    {
        if (!client.logIn(nick, first ? 21 : 33))
            return false;
        games::install(client.ctx());
        hexamino::install(client.ctx());
        // With manual clocks nothing ticks by itself; the tests call Timer1Timer to count a step,
        // which keeps the clock values exact.
        client.games().manualClocks = true;
        // The negated variant is forced only for this one CreateGameWindow call, then reset to 0
        // so later windows are not forced.
        client.games().forcedVariant = qint8(-variant);
        window = qobject_cast<THexamino*>(client.games().CreateGameWindow(GameKind::Hexamino, 1));
        client.games().forcedVariant = 0;
        if (!window)
            return false;
        QByteArray text;
        // Variant byte, then the match number: with 0x0405 that is 0x05 followed by 0x04.
        text.append(char(variant)).append(char(kMatch & 0xFF)).append(char(kMatch >> 8));
        text.append(char(12)).append(char(0)).append(first ? 'x' : 'o').append(opponent);
        PayloadWriter w;
        w.WriteStr(text);
        return client.deliver(Msg::HexamIni, 0, w.take()) && window->GameNumber() == kMatch;
    }

    // Takes a tray piece, turns it and clicks the board; true when a move went out.
    bool lay(int piece, const Placement& at)
    {
        // Counting earlier Matboj packets lets the wait below see exactly the one this lay sends.
        const int before = client.sentCount(Msg::Matboj);
        // The tray shows pieces unturned at tray scale, so the click uses a default placement at
        // the piece's home place.
        QTest::mouseClick(window->PaintBox2(), Qt::LeftButton, {},
                          insidePiece(piece, Placement{}, THexamino::HomePlace(piece), THexamino::kTrayScale));
        // A tray piece held is reported by its own number; anything else means the pick-up failed
        // and the board is not clicked.
        if (window->Held() != piece)
            return false;
        const QPoint target = window->boardPoint(at.column, at.row);
        // Each right click is one sixth of a turn, and six of them flip the mirror, so turn 4
        // mirrored takes 4 + 6 = 10 clicks.
        for (int i = 0; i < at.turn + (at.mirrored ? kTurns : 0); ++i)
            QTest::mouseClick(window->PaintBox1(), Qt::RightButton, {}, target);
        QTest::mouseClick(window->PaintBox1(), Qt::LeftButton, {}, target);
        // Sends everything queued, then waits up to 1000 for the new Matboj packet.
        return client.sendAll() &&
               zorvan::test::waitUntil([&] { return client.sentCount(Msg::Matboj) > before; }, 1000);
    }

    // Feeds the opponent's move as the client would receive it: nick, column, row, the encoded
    // piece byte and the clock.
    bool receive(const QByteArray& nick, int piece, const Placement& at, int clock)
    {
        return client.deliverMove(
            kMatch, moveText(nick, at.column, at.row, HexaminoRules::encode(piece, at), clock));
    }
};

// Eleven pieces laid without a hole (found by laying pieces by the two-side rule).
HexaminoRules elevenLaid(int variant)
{
    // The search runs on a variant 1 copy so the two-side rule decides where pieces fit; each
    // piece laid there is laid the same way on the asked variant. Each step takes the first
    // fitting placement (by piece, row, column, orientation) that does not close a hole.
    HexaminoRules lite(1);
    HexaminoRules rules(variant);
    lite.place(4, {120, 120, 0, false});
    rules.place(4, {120, 120, 0, false});
    while (lite.laidCount() < 11) {
        bool laid = false;
        const HexaminoRules::Area a = lite.scanArea();
        for (int p = 1; p < kPieces && !laid; ++p) {
            if (lite.isLaid(p))
                continue;
            for (int r = a.firstRow; r <= a.lastRow && !laid; ++r)
                for (int c = a.firstColumn; c <= a.lastColumn && !laid; ++c)
                    for (int o = 0; o < kOrientations && !laid; ++o) {
                        const Placement at{c, r, o % kTurns, o >= kTurns};
                        // apply on a copy, so a placement that would close a hole leaves lite
                        // unchanged.
                        HexaminoRules probe = lite;
                        if (lite.canLay(p, at) && !probe.apply(p, at).hole) {
                            lite.place(p, at);
                            rules.place(p, at);
                            laid = true;
                        }
                    }
        }
        // If no tray piece fits, the result holds fewer than eleven pieces; callers check
        // laidCount themselves.
        if (!laid)
            break;
    }
    return rules;
}

} // namespace

class TestHexaminoWindow : public QObject
{
    Q_OBJECT

private slots:
    // Keeps the application running when a test window closes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void clocks_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<bool>("refilled");
        QTest::newRow("HexaLite") << 1 << "Hexamína-HexaLite (Jano:Fero)" << 300 << true;
        QTest::newRow("BleskLite") << 2 << "Hexamína-BleskLite (Jano:Fero)" << 60 << false;
        QTest::newRow("Hexagon") << 3 << "Hexamína-Hexagon (Jano:Fero)" << 300 << true;
        QTest::newRow("ProfiBlesk") << 4 << "Hexamína-ProfiBlesk (Jano:Fero)" << 180 << false;
    }

    void clocks()
    {
        QFETCH(int, variant);
        QFETCH(QString, caption);
        QFETCH(int, allowance);
        QFETCH(bool, refilled);
        Player p;
        QVERIFY(p.join("Jano", "Fero", true, quint8(variant)));
        THexamino* w = p.window;
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->match().Clock[1], allowance);
        QCOMPARE(w->match().Clock[0], allowance);
        // One tick before laying, so the move goes out with the mover's clock at allowance - 1.
        w->Timer1Timer();
        QVERIFY(p.lay(4, {120, 120, 0, false}));
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", 120, 120, 4, allowance - 1));
        w->Timer1Timer();
        QCOMPARE(w->match().Clock[0], allowance - 1);
        // Fero's answer brings his clock; Jano's own clock is full again only when refilled.
        const Placement answer = variant >= 3 ? Placement{119, 119, 0, false} : Placement{120, 117, 0, false};
        const int piece = variant >= 3 ? 2 : 1;
        QVERIFY(p.receive("Fero", piece, answer, allowance - 3));
        QVERIFY(w->rules().isLaid(piece));
        QVERIFY(w->match().MyTurn);
        QCOMPARE(w->match().Clock[0], allowance - 3);
        // From these checks Clock[0] holds the opponent's time and Clock[1] the own; refilled
        // variants (1 and 3) give it back its full allowance after the answer.
        QCOMPARE(w->match().Clock[1], refilled ? allowance : allowance - 1);
    }

    void movesThatDoNotFitAreDropped_data()
    {
        QTest::addColumn<QByteArray>("move"); // column, row, piece byte
        QTest::newRow("the hexagon") << QByteArray("\x78\x75\x00", 3);
        QTest::newRow("piece 12") << QByteArray("\x78\x75\x0C", 3);
        QTest::newRow("turn 7") << QByteArray("\x78\x75\xE1", 3);
        QTest::newRow("one side only") << QByteArray("\x77\x75\x01", 3);
        QTest::newRow("on the laid bar") << QByteArray("\x78\x78\x02", 3);
        QTest::newRow("at the edge of the byte range") << QByteArray("\x02\x02\x01", 3);
        QTest::newRow("the laid piece, not yet movable") << QByteArray("\x78\x70\x04", 3);
    }

    void movesThatDoNotFitAreDropped()
    {
        QFETCH(QByteArray, move);
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        THexamino* w = p.window;
        QVERIFY(p.lay(4, {120, 120, 0, false}));
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", 120, 120, 4, 300));
        const QList<QByteArray> before = w->DumpBoard();
        // The opponent's text is its nick, three move bytes and the clock "250"; no such move may
        // change the board dump.
        QVERIFY(p.client.deliverMove(kMatch, "Fero" + move + "250"));
        QCOMPARE(w->DumpBoard(), before);
        // The turn passes all the same, with the mover's clock, so the clocks decide the match
        // instead of both clients waiting for each other.
        QVERIFY(w->match().MyTurn);
        // The dropped move still sets the opponent's clock from its text, and the own clock is
        // untouched since no tick was counted.
        QCOMPARE(w->match().Clock[0], 250);
        QCOMPARE(w->match().Clock[1], 300);
    }

    void mirroredTurnedPieceOnTheWire()
    {
        // Ten right clicks: a full turn that comes back mirrored, then four more sixths.
        Player p;
        // Joining second, so the opponent lays the bar first and the turn then passes to this
        // client.
        QVERIFY(p.join("Jano", "Fero", false));
        THexamino* w = p.window;
        QVERIFY(p.receive("Fero", 4, {120, 120, 0, false}, 299));
        QVERIFY(w->match().MyTurn);
        std::optional<Placement> spot;
        const HexaminoRules::Area a = w->rules().scanArea();
        // The first lattice point where piece 7 fits turned four sixths and mirrored; the scan
        // area is the one the rules use.
        for (int r = a.firstRow; r <= a.lastRow && !spot; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn && !spot; ++c)
                if (w->rules().canLay(7, {c, r, 4, true}))
                    spot = Placement{c, r, 4, true};
        QVERIFY(spot);
        QVERIFY(p.lay(7, *spot));
        // Byte 7 | 0x10 | (4 << 5): piece in the low bits, 0x10 for the mirror, turn from bit 5.
        // The clock is still 300 because no tick was counted.
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", spot->column, spot->row, 7 | 0x10 | (4 << 5), 300));
        const QPoint pixels = BoardPixels(spot->column, spot->row);
        // Dump lines are piece, angle (turn × 60, so 240), mirror, then board pixels of the
        // placement.
        QCOMPARE(w->DumpBoard(), (QList<QByteArray>{"4,0,0,2405,2044", "7,240,1," + QByteArray::number(pixels.x()) +
                                                                            ',' + QByteArray::number(pixels.y())}));
    }

    void laidPiecesMoveOnceAllElevenLie()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        THexamino* w = p.window;
        // Despite the name this holds eleven laid pieces, which lets laid pieces move under
        // variant 1.
        HexaminoRules ten = elevenLaid(1);
        // One piece short of eleven: a click on a laid piece picks nothing up.
        int last = 0;
        // The highest numbered laid piece other than the bar is left out, so the bar stays for the
        // click while only ten lie.
        for (int q = 1; q < kPieces; ++q)
            if (ten.isLaid(q) && q != 4)
                last = q;
        HexaminoRules almost(1);
        for (int q = 1; q < kPieces; ++q)
            if (ten.isLaid(q) && q != last)
                almost.place(q, ten.placement(q));
        w->rules() = almost;
        w->match().MoveMade = true;
        const Placement bar = w->rules().placement(4);
        const QPoint onBar = insidePiece(4, bar, w->boardPoint(bar.column, bar.row), THexamino::kBoardScale);
        QTest::mouseClick(w->PaintBox1(), Qt::LeftButton, {}, onBar);
        // With ten laid, a click on a laid piece leaves nothing held.
        QCOMPARE(w->Held(), int(THexamino::kNothingHeld));

        w->rules() = ten;
        QCOMPARE(w->rules().laidCount(), 11);
        QTest::mouseClick(w->PaintBox1(), Qt::LeftButton, {}, onBar);
        // A laid piece picked up reports 12 plus its number, here 16, which tells it apart from
        // tray piece 4.
        QCOMPARE(w->Held(), 12 + 4);
        // The tray puts it back where it lay.
        QTest::mouseClick(w->PaintBox2(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(w->Held(), int(THexamino::kNothingHeld));
        QCOMPARE(w->rules().placement(4), bar);

        // Picked up again and laid where it fits, it goes out as a move of piece 4.
        std::optional<Placement> spot;
        const HexaminoRules::Area a = w->rules().scanArea();
        // Keeps the bar's own turn and mirror, because only the position changes without right
        // clicks, and skips spots that would close a hole.
        for (int r = a.firstRow; r <= a.lastRow && !spot; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn && !spot; ++c)
                if (Placement at{c, r, bar.turn, bar.mirrored}; at != bar && w->rules().isLegal(4, at)) {
                    HexaminoRules probe = w->rules();
                    if (!probe.apply(4, at).hole)
                        spot = at;
                }
        QVERIFY(spot);
        QTest::mouseClick(w->PaintBox1(), Qt::LeftButton, {}, onBar);
        QCOMPARE(w->Held(), 12 + 4);
        QTest::mouseClick(w->PaintBox1(), Qt::LeftButton, {}, w->boardPoint(spot->column, spot->row));
        QVERIFY(p.client.sendAll());
        // Exactly one Matboj: the moved bar is this client's first move in the match.
        QVERIFY(zorvan::test::waitUntil([&] { return p.client.sentCount(Msg::Matboj) == 1; }));
        QCOMPARE(p.client.lastMoveText(), moveText("Jano", spot->column, spot->row,
                                                   HexaminoRules::encode(4, *spot), 300));
        QCOMPARE(w->rules().placement(4), *spot);
        QVERIFY(!w->match().MyTurn);
    }

    void complaintListsTheLaidPieces()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        THexamino* w = p.window;
        QVERIFY(p.lay(4, {120, 120, 0, false}));
        QVERIFY(p.receive("Fero", 1, {120, 117, 0, false}, 290));
        QStringList memo;
        // When the complaint dialog opens, the memo's board lines are captured and a reason typed
        // before it is accepted.
        p.client.prompts.planDialog(QStringLiteral("TStazujF"), QDialog::Accepted, [&](QDialog& d) {
            auto* f = qobject_cast<TStazujF*>(&d);
            memo = f->Memo1()->toPlainText().split(QLatin1Char('\n'));
            f->Edit1()->setText(QStringLiteral("Súper ťahá dvakrát"));
        });
        w->StazujBtnClick();
        QVERIFY(p.client.sendAll());
        QVERIFY(zorvan::test::waitUntil([&] { return p.client.sentCount(Msg::MatbojStazuj) == 1; }));
        // The pieces in piece order: number, angle, mirror, board x, board y.
        const int first = int(memo.indexOf(QStringLiteral("1,0,0,2415,1993")));
        QVERIFY2(first > 0, qPrintable(memo.join(QLatin1Char('|'))));
        QCOMPARE(memo.value(first + 1), QStringLiteral("4,0,0,2405,2044"));
        // The complaint payload is the match number as int32, then strings; the last string is the
        // typed reason in cp1250.
        PayloadReader r(p.client.peer.packetsOfType(Msg::MatbojStazuj).first().payload);
        qint32 number = 0;
        QVERIFY(r.ReadInt32(number));
        QCOMPARE(number, qint32(kMatch));
        QList<QByteArray> lines;
        QByteArray line;
        while (r.ReadStr(line))
            lines << line;
        QVERIFY(lines.contains("1,0,0,2415,1993") && lines.contains("4,0,0,2405,2044"));
        QCOMPARE(lines.last(), toCp1250(QStringLiteral("Súper ťahá dvakrát")));
    }

    void remoteOfferOpensTheWindowWithoutAsking()
    {
        // The server's remote command: the hexamino offer with variant 4 forced.
        GameClient c;
        QVERIFY(c.logIn("Jano", 21));
        games::install(c.ctx());
        hexamino::install(c.ctx());
        c.games().manualClocks = true;
        PayloadWriter p;
        // A HexamSel command wrapped in Remote: an empty 255-byte fixed string, then 0xFF00 |
        // 0xFC, the byte of -4, which forces variant 4.
        p.WriteInt16(Msg::HexamSel).WriteFixedStr("", 255).WriteInt16(qint16(0xFF00 | quint8(-4)));
        p.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0);
        QVERIFY(c.deliver(Msg::Remote, 0, p.take()));
        QVERIFY(c.sendAll());
        QVERIFY(zorvan::test::waitUntil([&] { return c.sentCount(Msg::HexamIni) == 1; }));
        const Packet ini = c.peer.packetsOfType(Msg::HexamIni).first();
        // The window answers by itself with HexamIni carrying only the variant byte 4, and no
        // rules dialog opens.
        QCOMPARE(ini.member(), 280);
        QCOMPARE(ini.payload, QByteArray(1, char(4)));
        QVERIFY(!c.prompts.dialogs().contains(QStringLiteral("TPravidla")));
        // Pruning first, so only windows still open are counted.
        c.ctx().pruneGameWindows();
        QCOMPARE(c.ctx().GameWindows.size(), 1);
        auto* w = qobject_cast<THexamino*>(c.ctx().GameWindows.first().data());
        QVERIFY(w);
        QCOMPARE(int(w->Variant()), 4);
        QCOMPARE(w->windowTitle(), QStringLiteral("Hexamína - Jano čaká na súpera"));
    }

    void scrollingKeepsThePiecesInSight()
    {
        Player p;
        QVERIFY(p.join("Jano", "Fero", true));
        THexamino* w = p.window;
        // With nothing laid there is nothing to scroll towards, so every scroll button is off.
        for (QToolButton* b : {w->SpeedUp(), w->SpeedDown(), w->SpeedLeft(), w->SpeedRight()})
            QVERIFY(!b->isEnabled()); // nothing laid yet
        QVERIFY(p.lay(4, {120, 120, 0, false}));
        QVERIFY(w->SpeedLeft()->isEnabled() && w->SpeedRight()->isEnabled());
        QVERIFY(w->SpeedUp()->isEnabled() && w->SpeedDown()->isEnabled());
        const QPoint before = w->boardPoint(120, 120);
        QTest::mouseClick(w->SpeedLeft(), Qt::LeftButton);
        // One step left moves the board one column of 20 pixels right; one step up moves it 34
        // pixels, two rows of 17.
        QCOMPARE(w->boardPoint(120, 120), before + QPoint(20, 0));
        QTest::mouseClick(w->SpeedUp(), Qt::LeftButton);
        QCOMPARE(w->boardPoint(120, 120), before + QPoint(20, 34));
        // The lattice under a click follows the view.
        QCOMPARE(w->latticeAt(w->boardPoint(117, 121)), QPoint(117, 121));
        // At most twenty steps; scrolling must stop by itself before the laid bar leaves the
        // board.
        for (int i = 0; i < 20 && w->SpeedLeft()->isEnabled(); ++i)
            QTest::mouseClick(w->SpeedLeft(), Qt::LeftButton);
        QVERIFY(!w->SpeedLeft()->isEnabled());
        // The bar's right end is still inside the board.
        QVERIFY(w->boardPoint(120, 120).x() + 6 * 10 < THexamino::kBoardWidth);
    }
};

QTEST_MAIN(TestHexaminoWindow)
#include "tst_hexamino_window.moc"
