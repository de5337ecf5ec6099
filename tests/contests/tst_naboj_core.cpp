// The puzzle tasks without a window: task lines, crossword clues and marks, the task and cell
// files with their incremental fetch, and the chess miniatures played with the shared rules.

#include "common/miniature_game.h"
#include "common/miniature_judge.h"
#include "contests/naboj/crossword.h"
#include "contests/naboj/naboj_files.h"
#include "common/naboj_tasks.h"
#include "fuzz/naboj_tasks_check.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;

namespace {

QByteArray cp(const char* utf8)
{
    return toCp1250(QString::fromUtf8(utf8));
}

QByteArray states(const char* picture)
{
    // '#' filled, 'x' crossed, anything else empty
    QByteArray out;
    for (const char* p = picture; *p; ++p)
        out.append(char(*p == '#' ? CellFilled : *p == 'x' ? CellCrossed : CellEmpty));
    return out;
}

ClueEntry clue(std::initializer_list<int> numbers)
{
    ClueEntry e{};
    int i = 0;
    for (int n : numbers)
        e[i++] = qint16(n);
    return e;
}

// A 3 x 2 crossword: row 0 "##.", row 1 ".#." -> columns 1, 2, 0.
const QList<QByteArray> kSmallCrossword = {"1K", " ", "X3", "Y2", "S1", "S2", "S0", "R2", "R1"};

QByteArray answer(qint32 offset, const QList<QByteArray>& lines)
{
    PayloadWriter w;
    w.WriteInt32(offset);
    for (const QByteArray& l : lines)
        w.WriteStr(l);
    return w.take();
}

qint64 fileSize(const QList<QByteArray>& lines)
{
    qint64 n = 0;
    for (const QByteArray& l : lines)
        n += l.size() + 2;
    return n;
}

Miniature miniature(const QByteArray& white, const QByteArray& black, const QByteArray& code)
{
    Miniature m;
    m.applyLine("B" + white);
    m.applyLine("C" + black);
    m.applyLine("X" + code);
    return m;
}

// Plays "e2e4"-style moves (from and to squares) as clicks.
bool play(MiniatureGame& game, const QByteArray& moves, int promotion = PromoteQueen)
{
    for (const QByteArray& mv : moves.split(' ')) {
        const int fc = mv.at(0) - 'a', fr = 8 - (mv.at(1) - '0');
        const int tc = mv.at(2) - 'a', tr = 8 - (mv.at(3) - '0');
        if (!game.click(fc, fr).selected)
            return false;
        if (!game.click(tc, tr, [promotion](int) { return promotion; }).moved)
            return false;
    }
    return true;
}

} // namespace

class TestNabojCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clueCheck_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<ClueEntry>("clue");
        QTest::addColumn<bool>("fits");
        const ClueEntry threeOne = clue({3, 1});
        QTest::newRow("3 1 exact") << states("###.#") << threeOne << true;
        QTest::newRow("3 1 with gaps and crosses") << states("x.###xx#..") << threeOne << true;
        QTest::newRow("3 1 as 1 3") << states("#.###") << threeOne << false;
        QTest::newRow("3 1 as 4") << states("####.") << threeOne << false;
        QTest::newRow("3 1 joined") << states("####") << threeOne << false;
        QTest::newRow("3 1 with a third run") << states("###.#.#") << threeOne << false;
        QTest::newRow("3 1 missing the 1") << states("###..") << threeOne << false;
        QTest::newRow("empty row empty") << states("x...x") << clue({}) << true;
        QTest::newRow("empty row with a cell") << states("..#..") << clue({}) << false;
        QTest::newRow("crossed cells are no runs") << states("xxx") << clue({}) << true;
    }
    void clueCheck()
    {
        QFETCH(QByteArray, line);
        QFETCH(ClueEntry, clue);
        QFETCH(bool, fits);
        QCOMPARE(LineMatchesClue(line, clue), fits);
    }

    void clickCycles()
    {
        CellState s = CellEmpty;
        QList<CellState> left;
        for (int i = 0; i < 3; ++i)
            left << (s = NextCellState(s, true));
        QCOMPARE(left, (QList<CellState>{CellFilled, CellCrossed, CellEmpty}));
        QList<CellState> right;
        for (int i = 0; i < 3; ++i)
            right << (s = NextCellState(s, false));
        QCOMPARE(right, (QList<CellState>{CellCrossed, CellFilled, CellEmpty}));
    }

    void crosswordLinesAndSolving()
    {
        NabojTasks t;
        t.clear();
        for (const QByteArray& l : kSmallCrossword)
            t.processLine(l);
        // A second crossword follows the first one's clues and cells.
        for (const QByteArray& l : QList<QByteArray>{"2k", " Vyriešil Jano", "X2", "Y2", "S3 1", "S", "R", "R"})
            t.processLine(l);
        QCOMPARE(t.crosswords().size(), 2);
        QCOMPARE(t.crosswords().at(1).clueOffset, 5);
        QCOMPARE(t.crosswords().at(1).cellOffset, 6);
        QCOMPARE(t.crosswords().at(1).remark, QByteArray("Vyriešil Jano"));
        QCOMPARE(t.columnClue(1, 0), clue({3, 1}));
        QCOMPARE(t.rowClue(0, 0), clue({2}));
        QCOMPARE(t.cells().size(), 10);

        QVERIFY(!CrosswordSolved(t, 0));
        t.setCell(0, 0, 0, CellFilled);
        t.setCell(0, 1, 0, CellFilled);
        t.setCell(0, 2, 0, CellCrossed);
        QVERIFY(!CrosswordSolved(t, 0)); // row 1 still lacks its cell
        t.setCell(0, 1, 1, CellFilled);
        QVERIFY(CrosswordSolved(t, 0));
        t.setCell(0, 2, 1, CellFilled); // column 2 must stay empty
        QVERIFY(!CrosswordSolved(t, 0));
        QVERIFY(t.cellsDirty);
        QVERIFY(!t.setCell(0, 3, 0, CellFilled));
        QVERIFY(!CrosswordSolved(t, 5));
    }

    void geometryCentresAndMapsClicks()
    {
        NabojTasks t;
        t.clear();
        for (const QByteArray& l : kSmallCrossword)
            t.processLine(l);
        // 3 columns + 1 band, 2 rows + 1 band: a wide box is limited by its height.
        CrosswordGeometry g = CrosswordGeometry::of(t, 0, 402, 92);
        QCOMPARE(g.cell, 30);
        QCOMPARE(g.topMargin, 0);
        QCOMPARE(g.leftMargin, (402 - 4 * 30 - 2) / 2);
        int c = -1, r = -1;
        QVERIFY(g.cellAt(g.leftMargin + 2 * 30 + 5, 2 * 30 + 5, c, r));
        QCOMPARE(c, 1);
        QCOMPARE(r, 1);
        QVERIFY(!g.cellAt(g.leftMargin + 5, 40, c, r)); // a row clue
        // A tall box is limited by its width and centred vertically.
        g = CrosswordGeometry::of(t, 0, 82, 400);
        QCOMPARE(g.cell, 20);
        QCOMPARE(g.leftMargin, 0);
        QCOMPARE(g.topMargin, (400 - 3 * 20 - 2) / 2);
        QVERIFY(!CrosswordGeometry::of(t, 0, 3, 3).valid());
    }

    void textSectionsAndHeaders()
    {
        NabojTasks t;
        t.clear();
        for (const QByteArray& l : QList<QByteArray>{"1B Baltík 1", "riadok a", "12M Hlavolam", "prvý riadok",
                                                      "2 nie je hlavička", "stratený riadok", "1b pokračovanie",
                                                      "riadok b", "2F Šifra", "XYZ", "3V"})
            t.processLine(cp(l));
        // The repeated header 1b adds its lines at the end of task 1's block.
        QCOMPARE(t.section(NabojTasks::Baltik),
                 (QStringList{"1B Baltík 1", "riadok a", "1b pokračovanie", "riadok b"}));
        // "2 " after 12M is a header with a blank for its letter: dropped with what follows.
        QCOMPARE(t.section(NabojTasks::Matika), (QStringList{"12M Hlavolam", "prvý riadok"}));
        QCOMPARE(t.section(NabojTasks::Sifry), (QStringList{"2F Šifra", "XYZ"}));
        QCOMPARE(t.version, quint8(3));
        // Numbers a task cannot carry are ignored, not grown into.
        t.processLine("99999999K");
        t.processLine("X5");
        QVERIFY(t.crosswords().isEmpty());
    }

    void taskFileFetchAndRebuild()
    {
        QTemporaryDir dir;
        const QString nickDir = dir.filePath("Jano");
        NabojFiles files(dir.path(), nickDir, "Jano");
        NabojTasks t;
        files.loadTasks(t);
        QCOMPARE(files.requestWord(), 0);

        const QList<QByteArray> first = QList<QByteArray>{"2V", "1M Hlavolam"} + kSmallCrossword;
        QVERIFY(files.receive(answer(0, first), t));
        qint32 sum = 0;
        for (const QByteArray& l : first)
            AddTextBytes(l, sum);
        QCOMPARE(t.checksum, sum);
        QCOMPARE(files.requestWord(), qint32(fileSize(first) | (2 << 24)));
        t.setCell(0, 1, 1, CellFilled);

        // Appended lines: the file grows, the same tasks are read back from it.
        QVERIFY(files.receive(answer(qint32(fileSize(first)), {"1K", " Vyriešil Jano"}), t));
        QCOMPARE(t.crosswords().at(0).remark, QByteArray("Vyriešil Jano"));
        NabojTasks again;
        files.loadTasks(again);
        QCOMPARE(again.checksum, t.checksum);
        QCOMPARE(files.requestWord() & 0xFFFFFF, qint32(fileSize(first) + fileSize({"1K", " Vyriešil Jano"})));
        QCOMPARE(again.crosswords().at(0).remark, QByteArray("Vyriešil Jano"));
        QCOMPARE(again.section(NabojTasks::Matika), QStringList{"1M Hlavolam"});
        QFile raw(files.taskPath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.readAll().contains("Hlavolam")); // scrambled on disk

        // Offset 0: every line is new, the marks stay.
        QVERIFY(files.receive(answer(0, kSmallCrossword), t));
        // Lines without a version header: the request word names none, as the file read again would.
        QCOMPARE(files.requestWord(), qint32(fileSize(kSmallCrossword)));
        QVERIFY(t.section(NabojTasks::Matika).isEmpty());
        QCOMPARE(t.crosswords().size(), 1);
        QVERIFY(t.crosswords().at(0).remark.isEmpty());
        QCOMPARE(t.cell(0, 1, 1), CellFilled);
        qint32 rebuilt = 0;
        for (const QByteArray& l : kSmallCrossword)
            AddTextBytes(l, rebuilt);
        QCOMPARE(t.checksum, rebuilt);
        // The rebuilt lines start afresh: a line before any header belongs to no section.
        QVERIFY(files.receive(answer(0, {"1B Baltik", "Kresli"}), t));
        QVERIFY(files.receive(answer(0, {"bez hlavicky"}), t));
        QVERIFY(t.section(NabojTasks::Baltik).isEmpty());
        QCOMPARE(t.version, quint8(0));

        // A payload cut inside a line keeps the whole lines before it.
        QByteArray cut = answer(qint32(fileSize({"bez hlavicky"})), {cp("1F Šifra"), "ABC"});
        cut.chop(2);
        QVERIFY(files.receive(cut, t));
        QCOMPARE(t.section(NabojTasks::Sifry), QStringList{"1F Šifra"});
    }

    // A second request sent before the first answer came carries the same word; its answer must
    // not be taken for a rebuild that leaves only its own lines.
    void answersToOutdatedRequestsAreIgnored_data()
    {
        QTest::addColumn<int>("shift"); // the stale answer's offset against the size it was asked at
        QTest::newRow("same word twice") << 0;
        QTest::newRow("inside the file") << 7;
        QTest::newRow("past the end") << 1000;
    }

    void answersToOutdatedRequestsAreIgnored()
    {
        QFETCH(int, shift);
        QTemporaryDir dir;
        NabojFiles files(dir.path(), dir.filePath("Jano"), "Jano");
        NabojTasks t;
        files.loadTasks(t);
        files.loadCells(t);
        const QList<QByteArray> first = QList<QByteArray>{"1M Hlavolam"} + kSmallCrossword;
        QVERIFY(files.receive(answer(0, first), t));
        t.setCell(0, 0, 0, CellFilled);
        t.setCell(0, 2, 1, CellCrossed);
        QVERIFY(files.saveCells(t));
        const qint32 asked = files.requestWord();

        const QList<QByteArray> more = {"2M Druhy hlavolam", "Text"};
        QVERIFY(files.receive(answer(asked, more), t));
        const qint32 word = files.requestWord();
        const qint32 sum = t.checksum;
        QCOMPARE(word, qint32(fileSize(first) + fileSize(more)));
        QVERIFY(files.receive(answer(asked + shift, more), t));
        QCOMPARE(files.requestWord(), word);
        QCOMPARE(t.checksum, sum);
        QCOMPARE(QFileInfo(files.taskPath()).size(), qint64(word));
        QCOMPARE(t.section(NabojTasks::Matika).size(), 3);
        QCOMPARE(t.crosswords().size(), 1);

        // Read again, the copy is whole and the marks are where they were.
        QVERIFY(files.saveCells(t));
        NabojFiles again(dir.path(), dir.filePath("Jano"), "Jano");
        NabojTasks back;
        again.loadTasks(back);
        again.loadCells(back);
        QCOMPARE(back.checksum, sum);
        QCOMPARE(back.crosswords().size(), 1);
        QCOMPARE(back.cell(0, 0, 0), CellFilled);
        QCOMPARE(back.cell(0, 2, 1), CellCrossed);
    }

    // A copy without tasks (a new task file, a lost one) still has the member's marks on disk:
    // they are read once the crosswords arrive, and a save before that keeps them.
    void marksComeBackWhenTasksArrive()
    {
        QTemporaryDir dir;
        const QList<QByteArray> second = {"2K", " ", "X3", "Y2", "S1", "S2", "S0", "R2", "R1"};
        {
            NabojFiles files(dir.path(), dir.filePath("Jano"), "Jano");
            NabojTasks t;
            QVERIFY(files.receive(answer(0, kSmallCrossword + second), t));
            t.setCell(0, 0, 0, CellFilled);
            t.setCell(1, 1, 1, CellFilled);
            t.setCell(1, 2, 1, CellCrossed);
            QVERIFY(files.saveCells(t));
        }
        QVERIFY(QFile::remove(QDir(dir.path()).filePath("nabojc.dat")));

        NabojFiles files(dir.path(), dir.filePath("Jano"), "Jano");
        NabojTasks t;
        files.loadTasks(t);
        files.loadCells(t);
        QVERIFY(t.cells().isEmpty());
        t.cellsDirty = true;
        QVERIFY(files.saveCells(t)); // the ten-minute tick before any task came
        QCOMPARE(QFileInfo(files.cellPath()).size(), NabojFiles::kCellHeader + 12);

        // The first crossword alone, then the second in a later answer.
        QVERIFY(files.receive(answer(0, kSmallCrossword), t));
        QCOMPARE(t.cell(0, 0, 0), CellFilled);
        t.setCell(0, 1, 0, CellCrossed);
        QVERIFY(files.saveCells(t));
        QVERIFY(files.receive(answer(qint32(fileSize(kSmallCrossword)), second), t));
        QCOMPARE(t.cell(0, 0, 0), CellFilled);
        QCOMPARE(t.cell(0, 1, 0), CellCrossed);
        QCOMPARE(t.cell(1, 1, 1), CellFilled);
        QCOMPARE(t.cell(1, 2, 1), CellCrossed);

        // A rebuild keeps what the member marked since.
        t.setCell(1, 0, 0, CellFilled);
        QVERIFY(files.receive(answer(0, kSmallCrossword + second), t));
        QCOMPARE(t.cell(1, 0, 0), CellFilled);
        QCOMPARE(t.cell(1, 1, 1), CellFilled);
    }

    // Inputs the fuzzer found, each run through its checks again.
    void fuzzFindings_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(ZORVAN_NABOJ_FIXTURES));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }

    void fuzzFindings()
    {
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(zorvan::fuzz::checkNabojInput(f.readAll()), QString());
    }

    void taskFileThatCannotBeWritten()
    {
        // A folder standing where the task file belongs: nothing is written, the failure is
        // reported, the tasks received are still shown and nothing half-written is left behind.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("nabojc.dat"));
        NabojFiles files(dir.path(), dir.filePath("Jano"), "Jano");
        NabojTasks t;
        QString error;
        QVERIFY(!files.receive(answer(0, kSmallCrossword), t, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(t.crosswords().size(), 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void cellFileBelongsToItsNick()
    {
        QTemporaryDir dir;
        NabojTasks t;
        NabojFiles jano(dir.path(), dir.filePath("Jano"), "Jano");
        QVERIFY(jano.receive(answer(0, kSmallCrossword), t));
        t.setCell(0, 0, 0, CellFilled);
        t.setCell(0, 2, 1, CellCrossed);
        QVERIFY(jano.saveCells(t));
        QVERIFY(!t.cellsDirty);

        QFile f(jano.cellPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), NabojFiles::kCellHeader + 6);
        QCOMPARE(NabojFiles::headerNick(bytes), QByteArray("Jano"));
        QVERIFY(!bytes.contains("Jano"));
        f.close();

        NabojTasks back;
        NabojFiles janoAgain(dir.path(), dir.filePath("Jano"), "JANO"); // nick case does not matter
        janoAgain.loadTasks(back);
        janoAgain.loadCells(back);
        QCOMPARE(back.cell(0, 0, 0), CellFilled);
        QCOMPARE(back.cell(0, 2, 1), CellCrossed);

        // Another member's file in this folder is never shown.
        QVERIFY(QFile::copy(jano.cellPath(), dir.filePath("Fero_cells")));
        QDir().mkpath(dir.filePath("Fero"));
        QVERIFY(QFile::rename(dir.filePath("Fero_cells"), dir.filePath("Fero/RiesMalK.dat")));
        NabojTasks fero;
        NabojFiles feroFiles(dir.path(), dir.filePath("Fero"), "Fero");
        feroFiles.loadTasks(fero);
        feroFiles.loadCells(fero);
        QCOMPARE(fero.cell(0, 0, 0), CellEmpty);
        QCOMPARE(fero.cell(0, 2, 1), CellEmpty);
    }

    void olderCellFileIsTakenOver()
    {
        QTemporaryDir dir;
        NabojTasks t;
        NabojFiles files(dir.path(), dir.filePath("Jano"), "Jano");
        QVERIFY(files.receive(answer(0, kSmallCrossword), t));
        QFile older(dir.filePath("RiesMalK.dat"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write(QByteArray("\x02\x02\x00\x00\x01\x00", 6));
        older.close();
        NabojTasks back;
        files.loadTasks(back);
        files.loadCells(back);
        QCOMPARE(back.cell(0, 1, 0), CellFilled);
        QCOMPARE(back.cell(0, 1, 1), CellCrossed);
        QVERIFY(!QFile::exists(dir.filePath("RiesMalK.dat")));
        QVERIFY(QFile::exists(files.cellPath()));

        // Taken over before any task is known: no mark is left behind.
        QTemporaryDir bare;
        QFile stub(bare.filePath("RiesMalK.dat"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write(QByteArray("\x02\x02\x00\x00\x01\x00", 6));
        stub.close();
        NabojFiles empty(bare.path(), bare.filePath("Jano"), "Jano");
        NabojTasks none;
        empty.loadTasks(none);
        empty.loadCells(none);
        QVERIFY(empty.receive(answer(0, kSmallCrossword), none));
        QCOMPARE(none.cell(0, 1, 0), CellFilled);
        QCOMPARE(none.cell(0, 1, 1), CellCrossed);
    }

    void miniatureLines()
    {
        Miniature m;
        for (const QByteArray& l : QList<QByteArray>{"BKg1, Va1 f2 g2", "C Kg8,e9,Xa1 h7", "XBB1M", "YExtra",
                                                      " 5 bodov", "ZPrvý riadok", "zDruhý riadok"})
            m.applyLine(l);
        const CellGrid g = m.grid();
        QCOMPARE(g.cell(6, 7), QByteArray("k"));
        QCOMPARE(g.cell(0, 7), QByteArray("v"));
        QCOMPARE(g.cell(5, 6), QByteArray("p"));
        QCOMPARE(g.cell(6, 0), QByteArray("K"));
        QCOMPARE(g.cell(7, 1), QByteArray("P"));
        QCOMPARE(g.cell(0, 6), QByteArray()); // "Xa1" is no piece
        QCOMPARE(m.taskSentence(), QStringLiteral("Biely začína a biely dá 1.ťahom mat"));
        QCOMPARE(m.points, QByteArray("5 bodov"));
        QCOMPARE(m.description, QByteArray("Prvý riadok\r\nDruhý riadok"));
        QCOMPARE(m.extra, QByteArray("Extra"));
        m.applyLine("XCC3R");
        QCOMPARE(m.taskSentence(), QStringLiteral("Čierny začína a čierny dosiahne 3.ťahom remízu"));
    }

    void miniatureBB2M()
    {
        // The bishop on c4 guards f7: 1.Dd1h5 and, unless black defends, 2.Dh5xf7 mates.
        const Miniature m = miniature("Ke1 Dd1 Sc4 e4", "Ke8 Dd8 Va8 Vh8 Sc8 Sf8 Jc6 a7 b7 c7 d7 e5 f7 g7 h7",
                                      "BB2M");
        MiniatureGame g(m);
        QVERIFY(play(g, "d1h5"));
        QVERIFY(!g.click(6, 0).selected); // an empty square
        QCOMPARE(g.sideToMove(), 0);
        QVERIFY(play(g, "c6d4"));
        QVERIFY(play(g, "h5f7"));
        QCOMPARE(g.notation(), QByteArray("1.Dd1h5 Jc6d4 2.Dh5xf7 mat"));
        QVERIFY(g.frozen());
        QCOMPARE(g.moveCounter(), 2);
        QVERIFY(g.solved());
        QVERIFY(!g.click(4, 0).selected); // a finished board takes no move
        // The client sends it; the server's judge wants a first move that mates against every
        // defence, and 1...g7g6 would have saved black here.
        QVERIFY(!JudgeMiniature(m, g.notation()));

        PayloadReader r(g.solutionPayload(3));
        QByteArray text;
        QVERIFY(r.ReadStr(text));
        QCOMPARE(text, QByteArray("3:1.Dd1h5 Jc6d4 2.Dh5xf7 mat"));

        // Three white moves for a mate in two: refused.
        MiniatureGame slow(m);
        QVERIFY(play(slow, "d1h5 c6d4 e1f1 a7a6 h5f7"));
        QCOMPARE(slow.moveCounter(), 3);
        QVERIFY(slow.notation().endsWith(" mat"));
        QVERIFY(!slow.solved());
        QVERIFY(!JudgeMiniature(m, slow.notation()));

        // Two rooks against a king: 1.Vb5b7 leaves black one move, and 2.Va6a8 mates.
        const Miniature ladder = miniature("Ka1 Va6 Vb5", "Kh8", "BB2M");
        QVERIFY(JudgeMiniature(ladder, "1.Vb5b7 Kh8g8 2.Va6a8 mat"));
        QVERIFY(!JudgeMiniature(m, "1.Dd1h5 Jc6d4 2.Dh5xf7"));
        QVERIFY(!JudgeMiniature(m, "1.Dd1h5 Jc6d4 2.Dh5f7 mat"));
        QVERIFY(!JudgeMiniature(m, "1.Dd1h6 Jc6d4 2.Dh6xf8 mat"));
    }

    void miniatureBlackStartsAndRefusals()
    {
        const Miniature m = miniature("Kg1 f2 g2 h2", "Kg8 Va8 f7 g7 h7", "CC1M");
        MiniatureGame g(m);
        QCOMPARE(g.sideToMove(), 0);
        QVERIFY(!g.click(6, 7).selected); // a white piece is not black's to move
        QVERIFY(g.click(0, 0).selected);
        const MiniatureGame::Click wrong = g.click(1, 1); // a rook does not move diagonally
        QVERIFY(!wrong.moved);
        QCOMPARE(wrong.refusal, QStringLiteral("Neprípustný ťah"));
        QVERIFY(g.notation().isEmpty());
        QVERIFY(play(g, "a8a1"));
        QCOMPARE(g.notation(), QByteArray("1.Va8a1 mat"));
        QCOMPARE(g.lastMover(), 0);
        QVERIFY(g.solved());

        // A move that leaves the own king in check is refused with the rules' text.
        const Miniature pinned = miniature("Ke1 Se2", "Ke8 Ve7", "BB1M");
        MiniatureGame p(pinned);
        QVERIFY(p.click(4, 6).selected);
        QCOMPARE(p.click(3, 5).refusal, QStringLiteral("Nepovolený ťah, tvoj kráľ má šach"));
    }

    void miniaturePromotion()
    {
        const Miniature m = miniature("Kf7 e7", "Kh8 h7", "BB1M");
        MiniatureGame g(m);
        QVERIFY(play(g, "e7e8"));
        QCOMPARE(g.notation(), QByteArray("1.e7e8D mat"));
        QVERIFY(g.solved());
        QVERIFY(JudgeMiniature(m, "1.e7e8D mat"));
        QVERIFY(JudgeMiniature(m, "1.e7e8V mat"));
        QVERIFY(!JudgeMiniature(m, "1.e7e8S"));

        MiniatureGame knight(m);
        QVERIFY(play(knight, "e7e8", PromoteKnight));
        QCOMPARE(knight.notation(), QByteArray("1.e7e8J "));
        QVERIFY(!knight.solved());
    }
};

QTEST_GUILESS_MAIN(TestNabojCore)
#include "tst_naboj_core.moc"
