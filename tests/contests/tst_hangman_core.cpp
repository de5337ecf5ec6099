// Hangman without windows: masks, misses, the figure's parts, and the setter's table.

#include "contests/hangman/hangman_game.h"
#include "protocol/cp1250.h"

#include <QtTest>

// Registers Part with Qt's metatype system, which QTest needs before figure_data can use
// QList<Part> as a data column.
Q_DECLARE_METATYPE(zorvan::hangman::Part)

using namespace zorvan;
using namespace zorvan::hangman;

namespace {

// Converts a UTF-8 literal to CP1250 bytes, the form the board works in: "ČAJ 12 ŽĽ" becomes nine
// bytes, one per letter, matching its nine-byte mask.
QByteArray cp(const char* utf8)
{
    return toCp1250(QString::fromUtf8(utf8));
}

// Collects, in enum order from 0 to kPartCount - 1, each part PartShown reports for these counts,
// so the expected lists in figure_data must be written in that same order.
QList<Part> shownParts(int misses, int allowed)
{
    QList<Part> out;
    for (int i = 0; i < kPartCount; ++i)
        if (PartShown(Part(i), misses, allowed))
            out.append(Part(i));
    return out;
}

} // namespace

class TstHangmanCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void masks_data();
    void masks();
    void revealingAndMissing();
    void figure_data();
    void figure();
    void figureCompleteExactlyAtTheLosingMiss();
    void guessBoardKeepsPuzzlesApart();
    void setterLeavingStopsReports();
    void setterTable();
    void guessBoardIsCapped();
    void hangedGuesserWhoClosesIsNotGivingUp();
};

void TstHangmanCore::masks_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("mask");
    QTest::newRow("blanks, commas and a hyphen show")
        << cp("AHOJ, SVET - TU") << QByteArray("----, ---- - --");
    QTest::newRow("digits and accented letters hide") << cp("ČAJ 12 ŽĽ") << QByteArray("--- -- --");
    // The symbols sit right beside the digit and letter ranges ('/' and ':' around 0-9, '@' and
    // '[' around A-Z, '`' and '{' around a-z), so a range reaching one step too far would hide one
    // of them.
    QTest::newRow("symbols of every ASCII range")
        << QByteArray("A!/:@[`{~B") << QByteArray("-!/:@[`{~-");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TstHangmanCore::masks()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, mask);
    QCOMPARE(MaskOf(answer), mask);
}

void TstHangmanCore::revealingAndMissing()
{
    GuessBoard b;
    // The text before the colon becomes the author; "BRATISLAVA 2" has A at indexes 2, 7 and 9,
    // which the next mask shows.
    b.add("Jano:Hlavné mesto", cp("BRATISLAVA 2"), 9);
    QVERIFY(b.guess(0, 'A').hit);
    QCOMPARE(b.at(0).mask, QByteArray("--A----A-A -"));
    // A letter already revealed counts as a miss.
    QVERIFY(!b.guess(0, 'A').hit);
    QCOMPARE(b.at(0).misses, 1);
    QVERIFY(!b.guess(0, 'X').hit);
    QCOMPARE(b.at(0).misses, 2);
    // So does a hyphen: it was in the mask from the start.
    QByteArray mask = MaskOf("A-B");
    // Reveal works on a standalone mask here, so the board's miss count stays at 2.
    QVERIFY(!Reveal(mask, "A-B", '-'));
    QCOMPARE(mask, QByteArray("---"));
    QVERIFY(b.guess(0, '2').hit);
    QCOMPARE(b.at(0).mask, QByteArray("--A----A-A 2"));
    // The seven remaining letters are all hits, so misses stays 2 while the mask fills up.
    for (char c : QByteArray("BRTISLV"))
        b.guess(0, c);
    QVERIFY(b.at(0).solved());
    QCOMPARE(b.at(0).misses, 2);
    // Nothing changes once solved.
    QVERIFY(b.guess(0, 'Q').report.isEmpty());
    QCOMPARE(b.at(0).misses, 2);
}

void TstHangmanCore::figure_data()
{
    QTest::addColumn<int>("allowed");
    QTest::addColumn<int>("misses");
    QTest::addColumn<QList<Part>>("parts");
    // With 5 allowed, one miss brings the head and all four face parts; with 13, each miss adds a
    // single part, so the grouping depends on allowed and not only on misses.
    QTest::newRow("5: the first miss shows the whole face")
        << 5 << 1 << QList<Part>{Part::Head, Part::EyeL, Part::EyeR, Part::Nose, Part::Mouth};
    QTest::newRow("5: third miss brings a leg with its foot")
        << 5 << 3
        << QList<Part>{Part::Head, Part::Body, Part::LegL, Part::FootL, Part::EyeL, Part::EyeR, Part::Nose, Part::Mouth};
    QTest::newRow("9: seventh miss opens the left eye")
        << 9 << 7
        << QList<Part>{Part::Head, Part::Body, Part::LegL, Part::LegR, Part::ArmL, Part::ArmR, Part::FootL,
                       Part::FootR, Part::HandL, Part::HandR, Part::EyeL};
    QTest::newRow("13: one part per miss") << 13 << 3 << QList<Part>{Part::Head, Part::Body, Part::LegL};
    QTest::newRow("13: thirteen misses lack only the mouth")
        << 13 << 13
        << QList<Part>{Part::Head, Part::Body, Part::LegL, Part::LegR, Part::ArmL, Part::ArmR, Part::FootL,
                       Part::FootR, Part::HandL, Part::HandR, Part::EyeL, Part::EyeR, Part::Nose};
    QTest::newRow("no miss, no figure") << 9 << 0 << QList<Part>{};
}

void TstHangmanCore::figure()
{
    QFETCH(int, allowed);
    QFETCH(int, misses);
    QFETCH(QList<Part>, parts);
    QCOMPARE(shownParts(misses, allowed), parts);
}

void TstHangmanCore::figureCompleteExactlyAtTheLosingMiss()
{
    for (const int a : {5, 9, 13}) {
        // With a misses the figure is still incomplete, and only miss a + 1 completes it, the same
        // miss on which the board hangs the guesser.
        QVERIFY2(shownParts(a, a).size() < kPartCount, qPrintable(QString::number(a)));
        QCOMPARE(shownParts(a + 1, a).size(), kPartCount);

        GuessBoard b;
        b.add("Jano:Q", "A", a);
        for (int m = 0; m < a; ++m)
            b.guess(0, 'Z');
        QVERIFY(!b.at(0).hanged()); // still guessing after `a` misses
        b.guess(0, 'Z');
        QVERIFY(b.at(0).hanged());
        QVERIFY(b.guess(0, 'A').report.isEmpty()); // nothing after losing
    }
}

void TstHangmanCore::guessBoardKeepsPuzzlesApart()
{
    GuessBoard b;
    QCOMPARE(b.add("Jano:Zviera", "PES", 5), 0);
    QCOMPARE(b.add("Eva:Farba", "ZELENA", 13), 1);
    QCOMPARE(b.at(0).author, QByteArray("Jano"));
    QCOMPARE(b.at(1).author, QByteArray("Eva"));
    // A report is the author's nick followed directly by the guessed letter, and only the guessed
    // puzzle's misses and mask change.
    QCOMPARE(b.guess(0, 'X').report, QByteArray("JanoX"));
    QCOMPARE(b.guess(1, 'E').report, QByteArray("EvaE"));
    QCOMPARE(b.at(0).misses, 1);
    QCOMPARE(b.at(1).misses, 0);
    QCOMPARE(b.at(1).mask, QByteArray("-E-E--"));
    for (char c : QByteArray("PES"))
        b.guess(0, c);
    // One closing report per puzzle: the author plus byte 1 for Jano's solved PES, byte 0 for
    // Eva's unsolved one; the explicit lengths keep the trailing byte, which as \0 would otherwise
    // end the literal.
    QCOMPARE(b.closingReports(), (QList<QByteArray>{QByteArray("Jano\1", 5), QByteArray("Eva\0", 4)}));
}

void TstHangmanCore::setterLeavingStopsReports()
{
    GuessBoard b;
    b.add("Jano:Zviera", "PES", 9);
    b.add("Eva:Farba", "MODRA", 9);
    // setterLeft marks that author's puzzles inactive: guesses still reveal letters but give empty
    // reports, and closingReports leaves the puzzle out.
    b.setterLeft("Jano");
    QVERIFY(!b.at(0).authorActive());
    QVERIFY(b.guess(0, 'P').report.isEmpty());
    QVERIFY(b.at(0).mask.startsWith('P')); // the game itself goes on
    QCOMPARE(b.closingReports(), (QList<QByteArray>{QByteArray("Eva\0", 4)}));
    b.setterLeft("Nikto"); // unknown setter: nothing
    QVERIFY(b.at(1).authorActive());
}

// A flood of puzzles keeps the board small: the oldest finished one makes room, then the oldest
// whose setter left; with only live unfinished ones the newcomer is not taken.
void TstHangmanCore::guessBoardIsCapped()
{
    GuessBoard b;
    for (int i = 0; i < GuessBoard::kMaxPuzzles; ++i)
        QCOMPARE(b.add("S" + QByteArray::number(i) + ":Otazka", "PES", 5), i);
    for (char c : QByteArray("PES"))
        b.guess(3, c);
    b.setterLeft("S1");
    int removed = -1;
    // Puzzle 3 is solved and S1 has left; the solved one is dropped first even though S1's sits
    // earlier, and the newcomer takes the last index.
    QCOMPARE(b.add("Novy:Otazka", "MACKA", 5, &removed), GuessBoard::kMaxPuzzles - 1);
    QCOMPARE(removed, 3);
    QCOMPARE(b.count(), GuessBoard::kMaxPuzzles);
    QCOMPARE(b.at(3).author, QByteArray("S4"));
    QCOMPARE(b.add("Dalsi:Otazka", "MACKA", 5, &removed), GuessBoard::kMaxPuzzles - 1);
    QCOMPARE(removed, 1);
    // Nothing finished or abandoned is left, so the add is refused with -1, removed is set to -1
    // and the board keeps its count with "Dalsi" last.
    QCOMPARE(b.add("Posledny:Otazka", "MACKA", 5, &removed), -1);
    QCOMPARE(removed, -1);
    QCOMPARE(b.count(), GuessBoard::kMaxPuzzles);
    QCOMPARE(b.at(GuessBoard::kMaxPuzzles - 1).author, QByteArray("Dalsi"));
}

void TstHangmanCore::setterTable()
{
    SetterTable t;
    // Rows are made for every listed nick except the last argument, the setter; "KOS A" starts
    // each row's mask as "--- -".
    t.start("KOS A", 5, {"Eva", "Jano", "Fero"}, "Jano");
    QCOMPARE(t.rows().size(), 2);
    QCOMPARE(t.rows().at(0).nick, QByteArray("Eva"));
    QCOMPARE(t.rows().at(1).mask, QByteArray("--- -"));

    // report takes a nick plus a letter and returns the row it changed, or -1 when no row took it.
    QCOMPARE(t.report("EvaK"), 0);
    QCOMPARE(t.rows().at(0).mask, QByteArray("K-- -"));
    QCOMPARE(t.report("EvaK"), 0); // already revealed: a miss
    QCOMPARE(t.rows().at(0).misses, 1);
    // Adjacent literals join into "NiktoX", a nick with no row.
    QCOMPARE(t.report("Nikto" "X"), -1);
    QCOMPARE(t.report(QByteArray("Eva\1", 4)), -1);
    for (char c : QByteArray("OSA"))
        t.report(QByteArray("Eva") + c);
    // Solving appends " vyriešené" to the row's nick, so later reports under plain "Eva" no longer
    // match.
    QCOMPARE(t.rows().at(0).nick, toCp1250(QString::fromUtf8("Eva vyriešené")));
    QCOMPARE(t.report("EvaZ"), -1); // extended: no row any more

    QCOMPARE(t.report(QByteArray("Fero\0", 5)), 1);
    QCOMPARE(t.rows().at(1).mask, QByteArray("Vzdal sa !!!"));
    // One entry per row: a 0 byte followed by the row's current nick, the extended one included.
    QCOMPARE(t.withdrawals(),
             (QList<QByteArray>{QByteArray("\0", 1) + toCp1250(QString::fromUtf8("Eva vyriešené")), QByteArray("\0Fero", 5)}));
}

void TstHangmanCore::hangedGuesserWhoClosesIsNotGivingUp()
{
    SetterTable t;
    t.start("OKO", 5, {"Eva", "Jano"}, "Jano");
    // Answer "OKO" has no X; all six misses return row 0, the sixth going past the 5 allowed.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(t.report("EvaX"), 0);
    QCOMPARE(t.rows().at(0).misses, 6);
    QCOMPARE(t.rows().at(0).nick, QByteArray("Eva obesenec !!!"));
    // The nick now carries the hanged text, so the closing "Eva\0" finds no row and the mask keeps
    // its dashes rather than the given-up text.
    QCOMPARE(t.report(QByteArray("Eva\0", 4)), -1);
    QCOMPARE(t.rows().at(0).mask, QByteArray("---"));
}

QTEST_GUILESS_MAIN(TstHangmanCore)
#include "tst_hangman_core.moc"
