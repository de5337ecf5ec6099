// The widget-free match: clocks, turns, highlights, end decisions, the board list, the variant
// choice and the complaint text.

#include "games/framework/board_list.h"
#include "games/framework/complaint.h"
#include "games/framework/match_state.h"
#include "common/rules_table.h"
#include "games/framework/variant_choice.h"
#include "protocol/payload.h"

#include <QTest>

using namespace zorvan;

namespace {

// Match 9 against Fero, started with the turn set by iAmFirst and both clocks filled to the
// allowance.
MatchState playing(bool iAmFirst, quint32 allowance)
{
    MatchState m;
    m.GameNumber = 9;
    m.Allowance = allowance;
    m.start({40, iAmFirst, "Fero"});
    m.fillClocks();
    return m;
}

RulesTable twoVariants()
{
    RulesTable t;
    t.setLine(1, 1, QStringLiteral("Klasik Klasický Trax"));
    t.setLine(2, 1, QStringLiteral("Blesk Bleskový Trax"));
    return t;
}

} // namespace

class TestMatchState : public QObject
{
    Q_OBJECT

private slots:
    // Minutes are not capped at 59: 3601 seconds is 60:01, and seconds are padded to two digits.
    void clockText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("five minutes") << 300 << "5:00";
        QTest::newRow("seconds only") << 7 << "0:07";
        QTest::newRow("zero") << 0 << "0:00";
        QTest::newRow("an hour") << 3601 << "60:01";
    }
    void clockText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(MatchState::FormatClock(seconds), text);
    }

    // From own turn, switchTurn(false) passes the turn and leaves Clock[0] at 20; switchTurn(true)
    // passes it back and refills only Clock[1] to 300, with Clock[0] still 20.
    void switchTurnRefillsOnlyWhenAsked()
    {
        MatchState m = playing(true, 300);
        m.Clock[1] = 10;
        m.Clock[0] = 20;
        m.switchTurn(false);
        QVERIFY(!m.MyTurn);
        QCOMPARE(m.Clock[0], 20);
        m.switchTurn(true);
        QVERIFY(m.MyTurn);
        QCOMPARE(m.Clock[1], 300);
        QCOMPARE(m.Clock[0], 20);
    }

    // A match never started neither returns true nor takes a second from its filled clock.
    void tickRunsOnlyTheClockOfTheSideToMove()
    {
        MatchState waiting;
        waiting.Allowance = 300;
        waiting.fillClocks();
        QVERIFY(!waiting.tickClock());
        QCOMPARE(waiting.Clock[1], 300);

        // With allowance 2 and the opponent to move, one tick takes Clock[1] from 2 to 1 while
        // Clock[0] stays 2.
        MatchState m = playing(false, 2); // the opponent moves first
        QVERIFY(!m.tickClock());
        QCOMPARE(m.Clock[1], 1);
        QCOMPARE(m.Clock[0], 2);
        // The opponent's time running out is not this client's to report.
        QVERIFY(!m.tickClock());
        QVERIFY(!m.tickClock());
        QCOMPARE(m.Clock[1], 0);
        // The turn passes to this client with Clock[0] still 2, so the second tick brings it to
        // zero and returns true.
        m.switchTurn(false);
        QVERIFY(!m.tickClock());
        QVERIFY(m.tickClock()); // own clock reaches 0 on own turn
        QCOMPARE(m.Clock[0], 0);
        m.end();
        QVERIFY(!m.tickClock());
    }

    void pendingCellsComeOutInOrderAndAreBounded()
    {
        MatchState m;
        QVERIFY(m.addPending(3, 4));
        QVERIFY(m.addPending(35, 1));
        QCOMPARE(m.takePending()->column, 3);
        QCOMPARE(m.PendingCount(), 1);
        QCOMPARE(m.takePending()->column, 35);
        QVERIFY(!m.takePending());
        // The queue holds kMaxPending cells, and one more is refused.
        for (int i = 0; i < MatchState::kMaxPending; ++i)
            QVERIFY(m.addPending(0, 0));
        QVERIFY(!m.addPending(0, 0));
    }

    // Under the clock rule an empty clock on the side to move decides first, so the opponent's
    // time out wins even with the draw flag set; otherwise an agreed draw gives Draw and anything
    // else is this client's loss. Without the clock rule an empty clock changes nothing.
    void reportOutcome_data()
    {
        QTest::addColumn<bool>("clockRule");
        QTest::addColumn<bool>("myTurn");
        QTest::addColumn<int>("clockToMove");
        QTest::addColumn<bool>("draw");
        QTest::addColumn<int>("outcome");
        using O = MatchState::EndOutcome;
        QTest::newRow("close: resign on own turn") << true << true << 100 << false << int(O::Lost);
        QTest::newRow("close: own time out") << true << true << 0 << false << int(O::Lost);
        QTest::newRow("close: opponent's time out") << true << false << 0 << false << int(O::Won);
        QTest::newRow("close: resign in opponent's turn") << true << false << 5 << false << int(O::Lost);
        QTest::newRow("close: agreed draw") << true << true << 100 << true << int(O::Draw);
        QTest::newRow("close: time beats draw flag") << true << false << 0 << true << int(O::Won);
        QTest::newRow("board: loss though opponent's clock is out") << false << false << 0 << false << int(O::Lost);
        QTest::newRow("board: draw though opponent's clock is out") << false << false << 0 << true << int(O::Draw);
        QTest::newRow("board: own time out") << false << true << 0 << false << int(O::Lost);
    }
    void reportOutcome()
    {
        QFETCH(bool, clockRule);
        QFETCH(bool, myTurn);
        QFETCH(int, clockToMove);
        QFETCH(bool, draw);
        QFETCH(int, outcome);
        MatchState m = playing(true, 300);
        m.MyTurn = myTurn;
        m.Clock[m.sideToMove()] = clockToMove;
        m.DrawAgreed = draw;
        QCOMPARE(int(m.reportOutcome(clockRule)), outcome);
    }

    // 0x1234 goes out as four bytes, low byte first (34 12 00 00), then GameKind 2 and the draw
    // flag 01 as single bytes.
    void endPayloadBytes()
    {
        MatchState m = playing(true, 300);
        m.GameNumber = 0x1234;
        m.GameKind = 2;
        m.DrawAgreed = true;
        QCOMPARE(m.endPayload(), QByteArray("\x34\x12\x00\x00\x02\x01", 6));
    }

    // The picture comes low byte first, so 0x012c is 300, 'x' makes this client first, and the
    // nick is cut to ten characters; a two-byte text is refused.
    void startText()
    {
        const auto info = MatchState::parseStart(QByteArray("\x2c\x01x", 3) + "Ferdinand_Long");
        QVERIFY(info);
        QCOMPARE(info->opponentPicture, 300);
        QVERIFY(info->iAmFirst);
        QCOMPARE(info->opponentNick, QByteArray("Ferdinand_"));
        QVERIFY(!MatchState::parseStart("ab"));
    }

    // An accepted text is exactly the opponent's nick, then column byte, row and piece, then an
    // optional decimal clock. Another or longer nick, a missing piece byte or arrival in own turn
    // rejects it, and a missing clock reads as -1 here.
    void opponentMove_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("myTurn");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("clock");
        QTest::newRow("move with clock") << QByteArray("Fero\x05\x06\x00"
                                                       "97",
                                                       9)
                                         << false << true << 97;
        QTest::newRow("move without clock") << QByteArray("Fero\x05\x06\x00", 7) << false << true << -1;
        QTest::newRow("other nick") << QByteArray("Karo\x05\x06\x00"
                                                  "97",
                                                  9)
                                    << false << false << -1;
        QTest::newRow("longer nick") << QByteArray("Ferox\x05\x06\x00"
                                                   "97",
                                                   10)
                                     << false << false << -1;
        QTest::newRow("cut short") << QByteArray("Fero\x05\x06", 6) << false << false << -1;
        QTest::newRow("in own turn") << QByteArray("Fero\x05\x06\x00"
                                                   "97",
                                                   9)
                                     << true << false << -1;
    }
    void opponentMove()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, myTurn);
        QFETCH(bool, accepted);
        QFETCH(int, clock);
        MatchState m = playing(true, 300);
        m.MyTurn = myTurn;
        const auto move = m.parseOpponentMove(text);
        QCOMPARE(bool(move), accepted);
        if (!move)
            return;
        QCOMPARE(move->columnByte, 5);
        QCOMPARE(move->row, 6);
        QCOMPARE(move->clock.value_or(-1), clock);
    }

    // The same move is refused before the match starts and after it ends.
    void movesNeedARunningMatch()
    {
        MatchState m = playing(false, 300);
        const QByteArray move("Fero\x01\x01\x00", 7);
        QVERIFY(m.parseOpponentMove(move));
        // Own highlights still running: the turn has not passed yet, the move is on time.
        m.MyTurn = true;
        m.addPending(1, 1);
        QVERIFY(m.parseOpponentMove(move));
        m.end();
        QVERIFY(!m.parseOpponentMove(move));
        MatchState waiting;
        QVERIFY(!waiting.parseOpponentMove(move));
    }

    // The text is the nick, then column 37 (0x25), row 2 and MovePiece 7 as single bytes, then
    // Clock[1] in decimal digits: 287.
    void outgoingMoveText()
    {
        MatchState m = playing(true, 300);
        m.Clock[1] = 287;
        m.MovePiece = 7;
        QCOMPARE(m.moveText("Jano", 37, 2), QByteArray("Jano\x25\x02\x07"
                                                       "287",
                                                       10));
    }

    void boardListItemsAndChoices()
    {
        RulesTable rules = twoVariants();
        PayloadWriter w;
        w.WriteStr("----------").WriteStr("Jano").WriteByte(1).WriteStr("Zuza").WriteByte(2);
        const BoardList list = BoardList::parse(w.take());
        QCOMPARE(list.items(rules), QStringList({"----------", "Jano - Klasik ", "Zuza - Blesk "}));
        QCOMPARE(list.ownBoard("Jano"), 2);
        int board = 0;
        qint8 forced = 0;
        // Choosing one's own board is ignored and choosing another while owning one is refused. A
        // take sets board to index plus one and forced to that entry's variant, so index 2 gives
        // board 3 and variant 2, and Fero, owning none, gets board 1 with no variant.
        QCOMPARE(list.choose(1, "Jano", board, forced), BoardList::Choice::Ignore);
        QCOMPARE(list.choose(0, "Jano", board, forced), BoardList::Choice::OnlyOneBoard);
        QCOMPARE(list.choose(2, "Jano", board, forced), BoardList::Choice::Take);
        QCOMPARE(board, 3);
        QCOMPARE(forced, 2);
        QCOMPARE(list.choose(0, "Fero", board, forced), BoardList::Choice::Take);
        QCOMPARE(board, 1);
        QCOMPARE(forced, 0);
        // A list cut short keeps what it holds.
        QCOMPARE(BoardList::parse(QByteArray("\x04Jano", 5)).entries().size(), 0);
        QCOMPARE(BoardList::parse(QByteArray("\x04Jano\x01\x04Zu", 9)).entries().size(), 1);
    }

    // A positive forced value limits the buttons to the board's variant, a negative one makes the
    // server's pick immediate without buttons, and anything outside 1 to 5 is a free choice. A
    // remembered variant the table lacks falls back to 1, and a board variant the table lacks
    // shows no button but stays preselected.
    void variantChoice_data()
    {
        QTest::addColumn<int>("forced");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("immediate");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<int>("preselected");
        QTest::newRow("free, nothing remembered") << 0 << 0 << 0 << "12" << 1;
        QTest::newRow("remembered offered") << 0 << 2 << 0 << "12" << 2;
        QTest::newRow("remembered chess variant falls back") << 0 << 3 << 0 << "12" << 1;
        QTest::newRow("board's variant only") << 2 << 1 << 0 << "2" << 2;
        QTest::newRow("server picks without asking") << -2 << 0 << 2 << "" << 1;
        QTest::newRow("board's variant the table lacks") << 4 << 0 << 0 << "" << 4;
        QTest::newRow("server's variant the table lacks") << -5 << 0 << 5 << "" << 1;
        QTest::newRow("no variant at all is free choice") << -100 << 0 << 0 << "12" << 1;
        QTest::newRow("variant above five is free choice") << 6 << 2 << 0 << "12" << 2;
    }
    void variantChoice()
    {
        QFETCH(int, forced);
        QFETCH(int, remembered);
        QFETCH(int, immediate);
        QFETCH(QString, visible);
        QFETCH(int, preselected);
        const RulesTable rules = twoVariants();
        const VariantChoice c(rules, qint8(forced), quint8(remembered));
        QCOMPARE(c.immediate().value_or(0), immediate);
        QString shown;
        for (int v = 1; v <= 5; ++v)
            if (c.buttonVisible(v))
                shown += QString::number(v);
        QCOMPARE(shown, visible);
        QCOMPARE(c.preselected(), preselected);
    }

    // The caption keeps the space after the first word, the title is the rest, and shownLines
    // gives kLines lines though only one was set.
    void rulesTableCaptions()
    {
        const RulesTable t = twoVariants();
        QCOMPARE(t.buttonCaption(1), QStringLiteral("Klasik "));
        QCOMPARE(t.title(1), QStringLiteral("Klasický Trax"));
        QVERIFY(!t.exists(3));
        QCOMPARE(t.shownLines(2).size(), RulesTable::kLines);
    }

    void complaintHeaderNickIsTenCharacters_data()
    {
        QTest::addColumn<QByteArray>("nick");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("short") << QByteArray("Jano") << QByteArray("Jano      ");
        QTest::newRow("exact") << QByteArray("Ferdinand1") << QByteArray("Ferdinand1");
        QTest::newRow("long") << QByteArray("Maximilian_X") << QByteArray("Maximilian");
    }
    void complaintHeaderNickIsTenCharacters()
    {
        QFETCH(QByteArray, nick);
        QFETCH(QByteArray, field);
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
        // The header is %S, the nick padded or cut to ten characters, the field as given, the time
        // as dd.MM.yyyy hh:mm:ss, then Matboj.
        QCOMPARE(Complaint::HeaderLine(nick, "   12", when), "%S" + field + "   1205.03.2024 14:07:09Matboj");
    }

    void complaintPayloadAndShownLines()
    {
        // BodyLines prepends a font line and a caption-nick heading, and ShownLines drops only the
        // font line.
        const QList<QByteArray> body = Complaint::BodyLines("Cap", "Jano", {"-x-", "o--"}, "x:Jano");
        QCOMPARE(body, QList<QByteArray>({"~FCourier CE", "Cap-Jano:", "-x-", "o--", "x:Jano"}));
        QCOMPARE(Complaint::ShownLines(body), QStringList({"Cap-Jano:", "-x-", "o--", "x:Jano"}));
        // The payload is an int32 number, then the header, the body lines and the last text as
        // strings; the 300-character text comes back as 255 characters, and nothing follows.
        const QByteArray payload = Complaint::Payload(0x0102, "%SH", {"ab"}, QByteArray(300, 'c'));
        PayloadReader r(payload);
        qint32 number = 0;
        QByteArray s;
        QVERIFY(r.ReadInt32(number) && number == 0x0102);
        QVERIFY(r.ReadStr(s) && s == "%SH");
        QVERIFY(r.ReadStr(s) && s == "ab");
        QVERIFY(r.ReadStr(s) && s == QByteArray(255, 'c'));
        QVERIFY(r.atEnd());
    }
};

QTEST_MAIN(TestMatchState)
#include "tst_match_state.moc"
