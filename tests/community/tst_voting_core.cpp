// The voting panel without windows: the poll list, the ranking rules and the vote.

#include "community/voting/poll_list.h"
#include "protocol/payload.h"

#include <QtTest>

using namespace zorvan;
using namespace zorvan::voting;

namespace {

// Joins the fields with byte 5 between them, the separator ReadPollList splits a line on. A
// separator goes before every field but the first, so f({"a", "b"}) gives "a", byte 5, "b".
QByteArray f(std::initializer_list<const char*> fields)
{
    QByteArray out;
    for (const char* field : fields) {
        if (!out.isEmpty() || field != *fields.begin())
            out += '\5';
        out += field;
    }
    return out;
}

// A poll whose options are M1 to Mn, option i at "ankety/1/i" with result 0. The ranking keeps the
// type's default, so the ranking tests start from an unranked list.
Poll pollOf(int options)
{
    Poll p;
    p.title = "Anketa";
    p.address = "ankety/1/";
    for (int i = 1; i <= options; ++i)
        p.options.append({"M" + QByteArray::number(i), "ankety/1/" + QByteArray::number(i), 0});
    return p;
}

// Flattens the ranking list into one string per row: the entry's text, plus " [x]" when checked.
// One comparison then checks order, rank prefix and check marks together.
QStringList texts(const RankingList& list)
{
    QStringList out;
    for (const RankEntry& e : list.entries())
        out.append(QString::fromLatin1(e.text) + (e.checked ? QStringLiteral(" [x]") : QString()));
    return out;
}

} // namespace

class TstVotingCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsPollList();
    void onlyAListIsTaken();
    void storedRankingComesFirst();
    void checkingInsertsAtFirstFreeRank();
    void atMostFiveChoices();
    void uncheckingSecondUnranksTheRest();
    void completeVote_data();
    void completeVote();
    void duplicateNameVotesForTheFirst();
    void pageAddress();
};

// A line starting with '%' opens a poll: title, address and five ranking fields. Each later line
// is one option of that poll (name, address, result) until the next '%' line.
void TstVotingCore::readsPollList()
{
    PayloadWriter w;
    w.WriteByte(0);
    w.WriteStr(f({"%Tábor", "ankety/1/", "2", "1", "x3", "0", "0"}));
    w.WriteStr(f({"Tatry", "ankety/1/1", "12"}));
    // "nič" is no number, and the test expects result 0 for it below.
    w.WriteStr(f({"Raj", "", "nič"}));
    w.WriteStr(f({"%Hry", "ankety/2/", "0", "0", "0", "0", "0"}));
    w.WriteStr(f({"Šach", "ankety/2/3", "7"}));
    const auto polls = ReadPollList(w.take());
    QVERIFY(polls);
    QCOMPARE(polls->size(), 2);
    const Poll& a = polls->at(0);
    QCOMPARE(a.title, QByteArray("Tábor"));
    QCOMPARE(a.address, QByteArray("ankety/1/"));
    // A ranking field that is not a number counts as 0.
    QCOMPARE(a.ranking, (std::array<qint16, 5>{2, 1, 0, 0, 0}));
    // Ranking {2, 1, 0, 0, 0} is expected to mark the poll voted; the all-zero ranking of the
    // second poll is expected not to.
    QVERIFY(a.voted);
    QCOMPARE(a.options.size(), 2);
    QCOMPARE(a.options.at(0).result, qint16(12));
    QCOMPARE(a.options.at(1).result, qint16(0));
    QVERIFY(!polls->at(1).voted);
    QCOMPARE(polls->at(1).options.constFirst().name, QByteArray("Šach"));
}

void TstVotingCore::onlyAListIsTaken()
{
    // A reply whose first byte is 1 is not a poll list, and an empty payload yields nothing
    // either.
    QVERIFY(!ReadPollList(QByteArray("\x01\x00", 2)));
    QVERIFY(!ReadPollList(QByteArray()));
    // Options before any poll line belong to nobody; a cut string ends the list.
    PayloadWriter w;
    // The poll line "%A" has only three fields and is still taken as a poll.
    w.WriteByte(0).WriteStr(f({"Sirota", "", "1"})).WriteStr(f({"%A", "", "0"}));
    QByteArray bytes = w.take();
    bytes += "\x09" "cut";
    const auto polls = ReadPollList(bytes);
    QVERIFY(polls);
    QCOMPARE(polls->size(), 1);
    QVERIFY(polls->constFirst().options.isEmpty());
    // The request for the list is a single zero byte.
    QCOMPARE(PollListRequest(), QByteArray(1, '\0'));
}

void TstVotingCore::storedRankingComesFirst()
{
    Poll p = pollOf(4);
    // The ranking holds 1-based option numbers by rank: option 3 first, option 1 second. Ranked
    // options lead as "rank name", and the rest keep their poll order.
    p.ranking = {3, 1, 0, 0, 0};
    QCOMPARE(texts(RankingList::fromPoll(p)), (QStringList{"1 M3 [x]", "2 M1 [x]", "M2", "M4"}));
}

void TstVotingCore::checkingInsertsAtFirstFreeRank()
{
    RankingList l = RankingList::fromPoll(pollOf(6));
    // Row 3 (M4) takes rank 1 and moves to row 0, pushing M1 to M3 down one row.
    l.toggle(3);
    QCOMPARE(texts(l), (QStringList{"1 M4 [x]", "M1", "M2", "M3", "M5", "M6"}));
    l.toggle(1); // the next free rank is its own position
    QCOMPARE(texts(l), (QStringList{"1 M4 [x]", "2 M1 [x]", "M2", "M3", "M5", "M6"}));
    // Row 5 is M6. It takes rank 3 and moves to row 2, and M2 to M5 shift down.
    l.toggle(5);
    QCOMPARE(texts(l), (QStringList{"1 M4 [x]", "2 M1 [x]", "3 M6 [x]", "M2", "M3", "M5"}));
}

void TstVotingCore::atMostFiveChoices()
{
    RankingList l = RankingList::fromPoll(pollOf(8));
    for (int i = 0; i < 5; ++i)
        l.toggle(i);
    // Toggling rows 0 to 4 in turn ranks each option in place, since each one already sits at the
    // first free rank.
    QCOMPARE(texts(l).mid(0, 6), (QStringList{"1 M1 [x]", "2 M2 [x]", "3 M3 [x]", "4 M4 [x]", "5 M5 [x]", "M6"}));
    const QStringList before = texts(l);
    l.toggle(6); // the seventh entry: the check is undone
    QCOMPARE(texts(l), before);
}

void TstVotingCore::uncheckingSecondUnranksTheRest()
{
    RankingList l = RankingList::fromPoll(pollOf(8));
    for (int i = 0; i < 5; ++i)
        l.toggle(i);
    // Row 1 holds rank 2. Unchecking it drops ranks 2 to 5 together, and the unranked options
    // return to their poll order.
    l.toggle(1);
    QCOMPARE(texts(l), (QStringList{"1 M1 [x]", "M2", "M3", "M4", "M5", "M6", "M7", "M8"}));
    // Ranking starts again right after the first choice.
    l.toggle(7);
    QCOMPARE(texts(l).mid(0, 3), (QStringList{"1 M1 [x]", "2 M8 [x]", "M2"}));
}

void TstVotingCore::completeVote_data()
{
    // The columns are the option count, the rows toggled in order, and the expected vote as
    // 1-based option numbers by rank, empty when the ranking is incomplete.
    QTest::addColumn<int>("options");
    QTest::addColumn<QList<int>>("toggles");
    QTest::addColumn<QList<qint32>>("choices");
    QTest::newRow("3 options: two ranked are not enough") << 3 << QList<int>{2, 1} << QList<qint32>{};
    QTest::newRow("3 options: all three") << 3 << QList<int>{2, 1, 2} << QList<qint32>{3, 1, 2};
    QTest::newRow("8 options: four ranked are not enough") << 8 << QList<int>{0, 1, 2, 3} << QList<qint32>{};
    // Traced: row 7 ranks M8, then row 6 is M6, row 5 is M4, row 4 is M2, and row 4 again is M1,
    // giving 8, 6, 4, 2, 1.
    QTest::newRow("8 options: exactly the first five")
        << 8 << QList<int>{7, 6, 5, 4, 4} << QList<qint32>{8, 6, 4, 2, 1};
    QTest::newRow("no options: no vote") << 0 << QList<int>{} << QList<qint32>{};
}

void TstVotingCore::completeVote()
{
    QFETCH(int, options);
    QFETCH(QList<int>, toggles);
    QFETCH(QList<qint32>, choices);
    const Poll p = pollOf(options);
    RankingList l = RankingList::fromPoll(p);
    for (const int t : toggles)
        l.toggle(t);
    // complete holds exactly when a vote is expected, and choices is empty otherwise.
    QCOMPARE(l.complete(p), !choices.isEmpty());
    QCOMPARE(l.choices(p), choices);
    if (!choices.isEmpty()) {
        PayloadWriter w;
        // The vote payload is byte 1, then the first argument of VotePayload as a byte, then each
        // choice as a 32-bit number.
        w.WriteByte(1).WriteByte(2);
        for (const qint32 c : choices)
            w.WriteInt32(c);
        QCOMPARE(VotePayload(2, choices), w.take());
    }
}

void TstVotingCore::duplicateNameVotesForTheFirst()
{
    Poll p = pollOf(3);
    p.options[2].name = "M1";
    RankingList l = RankingList::fromPoll(p);
    // Row 2 is option 3, renamed M1, and it takes rank 1. Then row 1 (option 1, also M1) takes
    // rank 2 and row 2 (M2) takes rank 3.
    l.toggle(2);
    l.toggle(1);
    l.toggle(2);
    // Both M1 entries come back as option 1, so ranked entries are mapped to options by name, with
    // the first option of that name winning.
    QCOMPARE(l.choices(p), (QList<qint32>{1, 1, 2}));
}

void TstVotingCore::pageAddress()
{
    Poll p = pollOf(3);
    p.options[1].address = "abc";
    const RankingList l = RankingList::fromPoll(p);
    // Row 0 shows option M1's own address.
    QCOMPARE(PageAddress(p, l, 0), QByteArray("ankety/1/1"));
    QCOMPARE(PageAddress(p, l, 1), QByteArray("ankety/1/")); // too short: the poll's page
    QCOMPARE(PageAddress(p, l, -1), QByteArray("ankety/1/"));
    p.address = "x";
    // When the poll's own address is refused too, the result is empty.
    QCOMPARE(PageAddress(p, l, 1), QByteArray());
}

// Runs the tests without a GUI application, since only the parsing and ranking code is used.
QTEST_GUILESS_MAIN(TstVotingCore)
#include "tst_voting_core.moc"
