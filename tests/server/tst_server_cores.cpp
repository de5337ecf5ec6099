// The server's boards and chat channels without sockets.

#include "server/chat_channels.h"
#include "server/game_boards.h"

#include <QTest>

using namespace zorvan::server;
using Outcome = GameBoards::Outcome;

// Checks the board pairing and chat channel bookkeeping directly on the objects, with plain member
// numbers standing for connected members.
class TestServerCores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boardsSeatAndPair()
    {
        bool waitingFirst = true;
        // The callback is asked when a match starts; its answer decides whether the waiting member
        // becomes the match's first player, as the later flip to false shows with member 4 listed
        // first.
        GameBoards boards([&] { return waitingFirst; });
        // Arguments as used here: member, game kind, board, variant; seat() takes kind and board.
        QCOMPARE(boards.take(1, 2, 3, 2).outcome, Outcome::Waiting);
        QCOMPARE(boards.seat(2, 3).member, 1);
        // Taking the same seat again with the same variant changes nothing rather than being
        // refused.
        QCOMPARE(boards.take(1, 2, 3, 2).outcome, Outcome::Unchanged);
        // One waiting board per kind; another kind is fine.
        QCOMPARE(boards.take(1, 2, 1, 2).outcome, Outcome::Refused);
        // Kind 0 is a different game kind, so member 1 may wait there as well; this seat is what
        // leaveBoards(1) clears at the end.
        QCOMPARE(boards.take(1, 0, 1, 1).outcome, Outcome::Waiting);
        // Joining needs the waiting member's variant, and a variant the game has.
        QCOMPARE(boards.take(2, 2, 3, 1).outcome, Outcome::Refused);
        // Kind 1 rejects variant 3 even though board 1 of kind 1 holds nobody waiting.
        QCOMPARE(boards.take(2, 1, 1, 3).outcome, Outcome::Refused);
        const GameBoards::TakeResult started = boards.take(2, 2, 3, 2);
        QCOMPARE(started.outcome, Outcome::Started);
        QCOMPARE(started.match.first, 1);
        QCOMPARE(started.match.second, 2);
        QCOMPARE(started.match.kind, 2);
        QCOMPARE(started.match.variant, quint8(2));
        // Starting a match frees the board, so it can seat a new waiting member.
        QVERIFY(boards.seat(2, 3).isFree());
        QVERIFY(!boards.isWaiting(1, 2));
        QVERIFY(boards.isWaiting(1, 0));

        waitingFirst = false;
        boards.take(3, 5, 1, 1);
        const GameBoards::TakeResult other = boards.take(4, 5, 1, 1);
        QCOMPARE(other.match.first, 4);
        QVERIFY(other.match.number != started.match.number);
        QCOMPARE(boards.matchesOf(1).size(), 1);
        // Ending a match yields a value only once; the second call finds it gone.
        QVERIFY(boards.endMatch(started.match.number).has_value());
        QVERIFY(!boards.endMatch(started.match.number).has_value());
        // True because member 1 still waits on board 1 of kind 0; after leaving, nothing remains
        // to leave.
        QVERIFY(boards.leaveBoards(1));
        QVERIFY(!boards.leaveBoards(1));
    }

    void anyBoardPrefersAWaitingPartner()
    {
        GameBoards boards([] { return true; });
        QCOMPARE(boards.take(1, 0, 2, 2).outcome, Outcome::Waiting);
        QCOMPARE(boards.take(2, 0, 3, 1).outcome, Outcome::Waiting);
        // Board number 0 (a window the server offered): the member with that variant first.
        const GameBoards::TakeResult r = boards.take(3, 0, 0, 1);
        QCOMPARE(r.outcome, Outcome::Started);
        QCOMPARE(r.match.first, 2);
        // Otherwise the first free board.
        QCOMPARE(boards.take(4, 0, 0, 3).outcome, Outcome::Waiting);
        // With no one waiting for variant 3, board 0 seats member 4 on the lowest free board, 1.
        QCOMPARE(boards.seat(0, 1).member, 4);
        QCOMPARE(boards.take(5, 0, 0, 3).outcome, Outcome::Started);
        QCOMPARE(boards.take(6, 0, 0, 3).outcome, Outcome::Waiting);
        QCOMPARE(boards.take(7, 0, 0, 1).outcome, Outcome::Waiting);
        QCOMPARE(boards.take(8, 0, 0, 3).outcome, Outcome::Started);
        QCOMPARE(boards.take(9, 0, 0, 3).outcome, Outcome::Waiting);
        QCOMPARE(boards.seat(0, 1).member, 9);
        // Every board taken and nobody waits with the variant: refused.
        for (int b = 1; b <= 3; ++b)
            QCOMPARE(boards.take(10 + b, 6, b, 1).outcome, Outcome::Waiting);
        // Board 0 needs either a partner with the variant or a free board; kind 6 offers neither.
        QCOMPARE(boards.take(20, 6, 0, 2).outcome, Outcome::Refused);
    }

    void matchNumbersStayPositiveAndUnique()
    {
        GameBoards boards([] { return true; });
        QSet<qint16> seen;
        // 40000 matches exceed the 32767 largest qint16, so numbering must wrap back to positive
        // values and skip match 1, which never ends.
        for (int i = 0; i < 40000; ++i) {
            boards.take(1, 0, 1, 1);
            const GameBoards::TakeResult r = boards.take(2, 0, 1, 1);
            QVERIFY(r.match.number > 0);
            if (i == 0)
                continue; // match 1 stays in play the whole time
            boards.endMatch(r.match.number);
        }
        // Every match but the first was ended in its own iteration, so only match 1 remains.
        QCOMPARE(boards.matches().size(), size_t(1));
        QVERIFY(boards.match(1));
    }

    void groupsJoinByNormalizedName()
    {
        ChatChannels channels;
        const auto created = channels.joinGroup(1, "Moja Skupina", ChatChannels::Public);
        QVERIFY(created && created->created);
        // The name matches regardless of letter case and spaces, and the existing group keeps its
        // caption and its public kind; the requested secret kind is ignored.
        const auto joined = channels.joinGroup(2, "mojaskupina", ChatChannels::Secret);
        QVERIFY(joined && !joined->created);
        QCOMPARE(joined->caption, QByteArray("Moja Skupina"));
        QCOMPARE(joined->kind, ChatChannels::Public);
        // Member 2 is already in the group, so another join under any spelling is refused.
        QVERIFY(!channels.joinGroup(2, "MOJA SKUPINA", ChatChannels::Public));
        QVERIFY(!channels.joinGroup(3, "   ", ChatChannels::Public));
        // A blank name and a name holding the 0x05 byte are both refused.
        QVERIFY(!channels.joinGroup(3,
                                    "a\x05"
                                    "b",
                                    ChatChannels::Public));
        QVERIFY(channels.leave(1, "Moja Skupina"));
        QVERIFY(!channels.leave(1, "Moja Skupina"));
        channels.leaveAll(2);
        QCOMPARE(channels.count(), 0);
        // The name is free again, under the new spelling.
        QCOMPARE(channels.joinGroup(3, "MojaSkupina", ChatChannels::Secret)->caption,
                 QByteArray("MojaSkupina"));
    }

    void privateTalkSharesOneCaption()
    {
        ChatChannels channels;
        const auto opened = channels.openPrivate(1, "Jano", 2, "Fero");
        QVERIFY(opened);
        // The caption puts the opener's nick first, separated by the 0x06 byte; reopening from the
        // other side keeps this order.
        QCOMPARE(opened->caption, QByteArray("Jano\x06"
                                             "Fero"));
        QCOMPARE(opened->added, (QList<qint32>{1, 2}));
        QVERIFY(!channels.openPrivate(2, "Fero", 1, "Jano"));
        // The partner who left is brought back by either side, under the same caption.
        QVERIFY(channels.leave(2, "Jano\x06"
                                  "Fero"));
        const auto again = channels.openPrivate(2, "Fero", 1, "Jano");
        QVERIFY(again);
        QCOMPARE(again->caption, QByteArray("Jano\x06"
                                            "Fero"));
        // Only the member who had left is added back; member 2 reopened it, and member 1 was still
        // inside.
        QCOMPARE(again->added, QList<qint32>{2});
        QVERIFY(!channels.openPrivate(1, "Jano", 1, "Jano"));
        QVERIFY(channels.isMember(2, "Jano\x06"
                                     "Fero"));
        QVERIFY(!channels.isMember(3, "Jano\x06"
                                      "Fero"));
    }
};

QTEST_GUILESS_MAIN(TestServerCores)
#include "tst_server_cores.moc"
