// The puzzles on the local server: the sample tasks read with the client's own parser, the
// incremental fetch for a client's copy, and the first-solver rule of crosswords and miniatures.

#include "common/naboj_tasks.h"
#include "contests/naboj/crossword.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "server/local_server.h"
#include "server/puzzle_tasks.h"
#include "test_database.h"

#include <QSqlDatabase>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::server;

namespace {

struct Answer
{
    qint32 offset = -1;
    QList<QByteArray> lines;
};

Answer read(const QList<QByteArray>& payloads)
{
    Answer a;
    for (const QByteArray& p : payloads) {
        PayloadReader r(p);
        qint32 offset = 0;
        if (!r.ReadInt32(offset))
            return {};
        if (a.offset < 0)
            a.offset = offset;
        QByteArray line;
        while (!r.atEnd() && r.ReadStr(line))
            a.lines.append(line);
    }
    return a;
}

// The request word and checksum of a client holding the first n lines.
std::pair<qint32, qint32> copyOf(const QList<QByteArray>& lines, qsizetype n)
{
    qint64 size = 0;
    qint32 sum = 0;
    int version = 0;
    NabojTasks t;
    t.clear();
    for (qsizetype i = 0; i < n; ++i) {
        size += lines.at(i).size() + 2;
        AddTextBytes(lines.at(i), sum);
        t.processLine(lines.at(i));
    }
    version = t.version;
    return {qint32(size | (qint64(version) << 24)), sum};
}

} // namespace

class TestPuzzleTasks : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalServer> m_server;
    PuzzleTasks& puzzles() { return m_server->puzzles(); }

private Q_SLOTS:
    void init()
    {
        ServerOptions o;
        o.passwordIterations = 1000;
        o.seedSamples = true;
        m_server = std::make_unique<LocalServer>(o);
        QString error;
        QVERIFY2(m_server->openDatabase(test::testDatabase(QStringLiteral(":memory:")), &error),
                 qPrintable(error));
    }

    void samplesShowEveryKind()
    {
        NabojTasks t;
        t.clear();
        for (const QByteArray& line : puzzles().lines())
            t.processLine(line);
        for (int s = 0; s < NabojTasks::SectionCount; ++s)
            QVERIFY2(t.section(NabojTasks::Section(s)).size() >= 4, qPrintable(QString::number(s)));
        QCOMPARE(t.crosswords().size(), 3);
        for (int k = 0; k < 3; ++k) {
            QVERIFY(t.isComplete(k));
            // The picture the clues were made from solves the crossword.
            const QList<QByteArray> picture = PuzzleTasks::samplePicture(k + 1);
            for (int r = 0; r < picture.size(); ++r)
                for (int c = 0; c < picture.at(r).size(); ++c)
                    t.setCell(k, c, r, picture.at(r).at(c) == '#' ? CellFilled : CellCrossed);
            QVERIFY(CrosswordSolved(t, k));
        }
        QCOMPARE(t.miniatures().size(), 3);
        QCOMPARE(t.miniatures().at(0).taskCode, QByteArray("CC1M"));
        QCOMPARE(t.miniatures().at(2).taskCode, QByteArray("BB1M"));
        // Seeding again adds nothing.
        const qsizetype count = puzzles().lines().size();
        QVERIFY(puzzles().open(m_server->members().connectionName(), true));
        QCOMPARE(puzzles().lines().size(), count);
    }

    void incrementalFetch()
    {
        const QList<QByteArray> all = puzzles().lines();
        // A new client gets everything from 0.
        Answer a = read(puzzles().answer(0, 0));
        QCOMPARE(a.offset, 0);
        QCOMPARE(a.lines, all);
        // A copy of the first 20 lines gets the rest, from its size on.
        const auto [word, sum] = copyOf(all, 20);
        a = read(puzzles().answer(word, sum));
        QCOMPARE(a.offset, word & 0xFFFFFF);
        QCOMPARE(a.lines, all.mid(20));
        // A complete copy gets an empty answer at its end.
        const auto [fullWord, fullSum] = copyOf(all, all.size());
        a = read(puzzles().answer(fullWord, fullSum));
        QCOMPARE(a.offset, fullWord & 0xFFFFFF);
        QVERIFY(a.lines.isEmpty());
        // A damaged copy (checksum), an outdated one (version) or a size inside a line: all again.
        for (const auto& [w, s] : {std::pair{word, sum + 1}, std::pair{word ^ (7 << 24), sum},
                                   std::pair{word + 1, sum}}) {
            a = read(puzzles().answer(w, s));
            QCOMPARE(a.offset, 0);
            QCOMPARE(a.lines, all);
        }
    }

    void firstSolverEarns()
    {
        const QDateTime now = QDateTime::currentDateTime();
        PuzzleTasks::Claim c = puzzles().claimCrossword(1, 7, "Anka", now);
        QCOMPARE(c.verdict, PuzzleTasks::Verdict::Credited);
        QCOMPARE(c.number, 2);
        QCOMPARE(c.points, 14);
        c = puzzles().claimCrossword(1, 8, "Boris", now);
        QCOMPARE(c.verdict, PuzzleTasks::Verdict::AlreadySolved);
        QCOMPARE(c.solver, QByteArray("Anka"));
        QCOMPARE(puzzles().claimCrossword(9, 8, "Boris", now).verdict, PuzzleTasks::Verdict::Unknown);
        QCOMPARE(puzzles().claimCrossword(-1, 8, "Boris", now).verdict, PuzzleTasks::Verdict::Unknown);

        // The clients learn of the solver through new lines: the remark of crossword 2.
        NabojTasks t;
        t.clear();
        for (const QByteArray& line : puzzles().lines())
            t.processLine(line);
        QVERIFY(fromCp1250(t.crosswords().at(1).remark).contains(QStringLiteral("Anka")));
        QVERIFY(t.crosswords().at(0).remark.isEmpty());

        QCOMPARE(puzzles().claimMiniature("3:1.e7e8S", 8, "Boris", now).verdict, PuzzleTasks::Verdict::Wrong);
        QCOMPARE(puzzles().claimMiniature("3:1.e7e7D mat", 8, "Boris", now).verdict, PuzzleTasks::Verdict::Wrong);
        QCOMPARE(puzzles().claimMiniature("4:1.e7e8D mat", 8, "Boris", now).verdict, PuzzleTasks::Verdict::Unknown);
        QCOMPARE(puzzles().claimMiniature("nič", 8, "Boris", now).verdict, PuzzleTasks::Verdict::Unknown);
        c = puzzles().claimMiniature("3:1.e7e8D mat", 8, "Boris", now);
        QCOMPARE(c.verdict, PuzzleTasks::Verdict::Credited);
        QCOMPARE(c.points, 6);
        QCOMPARE(puzzles().claimMiniature("3:1.e7e8V mat", 7, "Anka", now).verdict,
                 PuzzleTasks::Verdict::AlreadySolved);
        QCOMPARE(puzzles().claimMiniature("2:1.Vb5b7 Kh8g8 2.Va6a8 mat", 7, "Anka", now).verdict,
                 PuzzleTasks::Verdict::Credited);

        // Both solvers stand in the solo contests' table with their puzzle points.
        const QByteArray table = m_server->results().tabul(ResultsStore::kAllContests, ResultsStore::kEveryone);
        QVERIFY(table.contains(toCp1250(u"Náboj")));
        QVERIFY(table.contains("Anka"));
        QVERIFY(table.contains("Boris"));
    }
};

QTEST_GUILESS_MAIN(TestPuzzleTasks)
#include "tst_puzzle_tasks.moc"
