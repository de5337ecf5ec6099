// The quiz without windows: a whole game's ladder and endings, the three helps with a planned
// random source, the reports of a moderated game byte for byte, the category tree, and the
// requests and editor lines the options dialog sends.

#include "contests/quiz/category_tree.h"
#include "contests/quiz/quiz_game.h"
#include "contests/quiz/quiz_request.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QQueue>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::quiz;

namespace {

// Builds one question record in the form the sets below carry: the text "Otázka n", four answers
// "odpoveď 1" to "odpoveď 4" and the number of the correct answer, each field after the first
// preceded by the byte 0x05. For rec(2, 3) the fields are "Otázka 2", "odpoveď 1", "odpoveď 2",
// "odpoveď 3", "odpoveď 4" and "3".
QByteArray rec(int n, int correct)
{
    QByteArray r = "Otázka " + QByteArray::number(n);
    for (int i = 1; i <= 4; ++i)
        r += '\x05' + QByteArray("odpoveď ") + char('0' + i);
    r += '\x05' + QByteArray::number(correct);
    // The literals are UTF-8 in the source, so the bytes are decoded to a QString first and only
    // then encoded to cp1250; appending the raw UTF-8 bytes would give other bytes for "á" and
    // "ď".
    return toCp1250(QString::fromUtf8(r));
}

// The correct answer of question n in the sets below.
int correctOf(int n)
{
    // Questions get B, C, D, A in turn: n = 1 gives 1 % 4 + 1 = 2 (B), n = 4 gives 0 + 1 = 1 (A).
    // fiftyFifty relies on B for question 1 and audienceFull on A for question 4.
    return (n % 4) + 1;
}

// A question-set payload: the panel byte, then the moderator string only for a panel other than
// kAlone, then count records. The default of 15 fills the whole ladder; tooFewQuestions passes 3.
QByteArray questionSet(quint8 panel = kAlone, const QByteArray& moderator = {}, int count = 15)
{
    PayloadWriter w;
    w.WriteByte(panel);
    if (panel != kAlone)
        w.WriteStr(moderator);
    for (int n = 1; n <= count; ++n)
        w.WriteStr(rec(n, correctOf(n)));
    return w.take();
}

// A game with its messages and a random source that answers from a plan (then 0).
struct Game
{
    QuizGame g;
    QStringList messages;
    // Every payload the game hands to send, in order; moderatedReports compares them byte for
    // byte.
    QList<QByteArray> sent;
    // Planned results for random, taken from the front; a test fills it just before the help that
    // draws.
    QList<int> draws;
    // Each bound random was called with, so a test can check how many draws a help made and with
    // what range.
    QList<int> bounds;
    Game()
    {
        g.message = [this](const QString& t) { messages << t; };
        g.send = [this](const QByteArray& p) { sent << p; };
        g.random = [this](int bound) {
            bounds << bound;
            // Once the plan runs out every draw is 0, so a help that draws more often than planned
            // still gets a value.
            return draws.isEmpty() ? 0 : draws.takeFirst();
        };
        // The own nick is written into moderated reports as the player, after the moderator.
        g.ownNick = "Jano";
        QTime t(10, 0, 0);
        // The copy of t is mutable inside the lambda and moves on 7 seconds on each call
        // (10:00:07, 10:00:14, ...), so two successive readings always lie 7 seconds apart; this
        // is where "00:00:07" in moderatedReports comes from.
        g.clock = [t]() mutable { return t = t.addSecs(7); };
    }
    // Starts a full set of 15; for a panel other than kAlone the moderator is "Mod", which
    // anotherPanelWhileShownIsIgnored must match to restart the game.
    void start(quint8 panel = kAlone) { QCOMPARE(g.PrijmiOtazky(questionSet(panel, "Mod"), false), QuizGame::Taken::Started); }
    // Answers questions up to last right; last stays answered.
    void answerRightTo(int last)
    {
        // Each pass either moves on from an answered question or answers the open one with its
        // correct number, so the loop alternates until question last is answered. With last 0 it
        // does nothing and the first question stays open and unanswered.
        while (last > 0 && !(g.current() == last && g.answered())) {
            if (g.answered())
                QVERIFY(g.ButtonOtazkaClick());
            QVERIFY(g.OdpovedClick(g.correct()));
        }
    }
};

} // namespace

class TestQuizCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void prizeCaptions();
    void endings_data();
    void endings();
    void fifteenRightMakesAVarizarer();
    void answeredQuestionIgnoresClicks();
    void tooFewQuestions_data();
    void tooFewQuestions();
    void anotherPanelWhileShownIsIgnored();
    void malformedRecord();
    void fiftyFifty();
    void telephone_data();
    void telephone();
    void audienceFull();
    void audienceAfterFiftyFifty_data();
    void audienceAfterFiftyFifty();
    void helpsOnlyWhileOpen();
    void moderatedReports();
    void treeReading();
    void treeRequests();
    void newCategories_data();
    void newCategories();
    void resolveNames();
    void flags_data();
    void flags();
    void requestForPlayer();
    void panelRows();
    void listedQuestion();
    void newQuestionChecks_data();
    void newQuestionChecks();
    void newQuestionBytes();
};

// Level n pays 10 to the power n, written in groups of three digits split by spaces: level 3 is 1
// 000, level 15 a one followed by fifteen zeros.
void TestQuizCore::prizeCaptions()
{
    QCOMPARE(PrizeCaption(1), QStringLiteral("10"));
    QCOMPARE(PrizeCaption(3), QStringLiteral("1 000"));
    QCOMPARE(PrizeCaption(5), QStringLiteral("100 000"));
    QCOMPARE(PrizeCaption(15), QStringLiteral("1 000 000 000 000 000"));
}

// A wrong answer falls back to the last of levels 5 and 10 already reached, or to nothing before
// level 5, while stopping keeps every level answered right. Each losing text first names the
// correct letter from correctOf: question 5 has 2, so it says B.
void TestQuizCore::endings_data()
{
    QTest::addColumn<int>("reach");     // questions answered right before the last step
    QTest::addColumn<QString>("step");  // "wrong", "stop", "stopAfter"
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    const QString bad = QStringLiteral("Správna odpoveď je %1. ");
    QTest::newRow("wrong on 5") << 4 << "wrong" << 0 << bad.arg(QChar(u'A' + correctOf(5) - 1)) + QStringLiteral("Smola. Nevyhrávaš nič.");
    QTest::newRow("wrong on 6") << 5 << "wrong" << 5 << bad.arg(QChar(u'A' + correctOf(6) - 1)) + QStringLiteral("Vyhrávaš 100 000 bilárov.");
    QTest::newRow("wrong on 14") << 13 << "wrong" << 10
                                 << bad.arg(QChar(u'A' + correctOf(14) - 1)) + QStringLiteral("Vyhrávaš 10 000 000 000 bilárov.");
    QTest::newRow("stop before 1") << 0 << "stop" << 0 << QStringLiteral("Smola. Nevyhrávaš nič.");
    QTest::newRow("stop before 8") << 7 << "stop" << 7 << QStringLiteral("Vyhrávaš 10 000 000 bilárov.");
    QTest::newRow("stop after 7") << 7 << "stopAfter" << 7 << QStringLiteral("Vyhrávaš 10 000 000 bilárov.");
}

void TestQuizCore::endings()
{
    QFETCH(int, reach);
    QFETCH(QString, step);
    QFETCH(int, level);
    QFETCH(QString, text);
    Game t;
    t.start();
    t.answerRightTo(reach);
    // If the last right answer is still shown the next question is opened first; correct() % 4 + 1
    // then picks the following answer, which is never the correct one (4 wraps to 1).
    if (step == QLatin1String("wrong")) {
        if (t.g.answered())
            QVERIFY(t.g.ButtonOtazkaClick());
        QVERIFY(t.g.OdpovedClick(t.g.correct() % 4 + 1));
    } else if (step == QLatin1String("stop")) {
        if (t.g.answered())
            QVERIFY(t.g.ButtonOtazkaClick());
        t.g.SpeedButton4Click();
    } else {
        QVERIFY(t.g.answered());
        t.g.SpeedButton4Click();
    }
    QVERIFY(t.g.gameOver());
    QVERIFY(t.g.canClose());
    QCOMPARE(t.g.result(), level);
    QCOMPARE(t.g.buttonText(), text);
    // The ladder shows exactly the levels kept.
    for (int l = 1; l <= 15; ++l)
        QCOMPARE(t.g.levelWon(l), l <= level);
    QVERIFY(t.sent.isEmpty()); // a game alone reports nothing
}

void TestQuizCore::fifteenRightMakesAVarizarer()
{
    Game t;
    t.start();
    // A fresh game shows the first question's caption and cannot be closed until it ends.
    QCOMPARE(t.g.buttonText(), QStringLiteral("Otázka 1"));
    QVERIFY(!t.g.canClose());
    QVERIFY(!t.g.ButtonOtazkaClick()); // the first question is already open
    QVERIFY(t.g.OdpovedClick(t.g.correct()));
    // After a right answer on question 1 the button offers the next question for the next level's
    // prize, 100.
    QCOMPARE(t.g.buttonText(), QStringLiteral("Ďalšia otázka za 100"));
    t.answerRightTo(15);
    // Fifteen right answers end the game at result 15 with the winner's text, and no further
    // question opens.
    QCOMPARE(t.g.buttonText(), QStringLiteral("Stávaš sa práve teraz zorvanským VARIZAREROM !!! Blahoželáme."));
    QCOMPARE(t.g.result(), 15);
    QVERIFY(!t.g.ButtonOtazkaClick());
}

// Once a question is answered, further answer clicks return false and leave the chosen answer and
// the game as they were; 50/50 is refused too.
void TestQuizCore::answeredQuestionIgnoresClicks()
{
    Game t;
    t.start();
    QVERIFY(t.g.OdpovedClick(t.g.correct()));
    const int chosen = t.g.chosen();
    QVERIFY(!t.g.OdpovedClick(t.g.correct() % 4 + 1)); // a wrong one after answering does nothing
    QVERIFY(!t.g.gameOver());
    QCOMPARE(t.g.chosen(), chosen);
    QVERIFY(!t.g.Speed50Click());
}

void TestQuizCore::tooFewQuestions_data()
{
    // Three sets that hold fewer than 15 records: one record followed by an empty string, three
    // full records, and the panel byte alone.
    QTest::addColumn<QByteArray>("payload");
    PayloadWriter empty;
    // WriteByte and WriteStr return the writer, so a whole payload can be chained.
    empty.WriteByte(kAlone).WriteStr(rec(1, 1)).WriteStr(QByteArray());
    QTest::newRow("empty record") << empty.take();
    QTest::newRow("only 3") << questionSet(kAlone, {}, 3);
    PayloadWriter none;
    none.WriteByte(kAlone);
    QTest::newRow("none") << none.take();
}

void TestQuizCore::tooFewQuestions()
{
    QFETCH(QByteArray, payload);
    Game t;
    // A set that falls short is refused with exactly one message, leaves the game over and the
    // question number at 0.
    QCOMPARE(t.g.PrijmiOtazky(payload, false), QuizGame::Taken::TooFew);
    QCOMPARE(t.messages, QStringList{QuizGame::tooFewText()});
    QVERIFY(t.g.gameOver());
    QCOMPARE(t.g.current(), 0);
}

void TestQuizCore::anotherPanelWhileShownIsIgnored()
{
    Game t;
    // Panel 3 with moderator "Mod" runs, and the second argument true below marks the window as
    // shown; a set then counts only if panel and moderator both match.
    t.start(3);
    t.answerRightTo(2);
    // Another panel, the same panel with another moderator, and an alone set are each Ignored, and
    // question 2 stays.
    QCOMPARE(t.g.PrijmiOtazky(questionSet(4, "Mod"), true), QuizGame::Taken::Ignored);
    QCOMPARE(t.g.PrijmiOtazky(questionSet(3, "Iny"), true), QuizGame::Taken::Ignored);
    QCOMPARE(t.g.PrijmiOtazky(questionSet(kAlone), true), QuizGame::Taken::Ignored);
    QCOMPARE(t.g.current(), 2);
    // The same panel and moderator start again at question 1.
    QCOMPARE(t.g.PrijmiOtazky(questionSet(3, "Mod"), true), QuizGame::Taken::Started);
    QCOMPARE(t.g.current(), 1);
    QVERIFY(!t.g.levelWon(1));
    // Hidden, any set is taken.
    QCOMPARE(t.g.PrijmiOtazky(questionSet(kAlone), false), QuizGame::Taken::Started);
    // After taking the kAlone set the game counts as alone.
    QVERIFY(t.g.alone());
}

void TestQuizCore::malformedRecord()
{
    // The first record has "x" where the correct number belongs; the game still starts with one
    // message, takes answer 1 as correct and shows the answers unchanged.
    PayloadWriter w;
    w.WriteByte(kAlone);
    // The literal is split after each "\x05" because a hex escape takes in every hex digit that
    // follows, so "\x05a" would be one character instead of 0x05 and "a".
    w.WriteStr(toCp1250(QStringLiteral("Zlá\x05" "a\x05" "b\x05" "c\x05" "d\x05" "x")));
    for (int n = 2; n <= 15; ++n)
        w.WriteStr(rec(n, 2));
    Game t;
    QCOMPARE(t.g.PrijmiOtazky(w.take(), false), QuizGame::Taken::Started);
    QCOMPARE(t.messages, QStringList{QStringLiteral("Chybne zostavená otázka")});
    QCOMPARE(t.g.correct(), 1);
    QCOMPARE(t.g.answerCaption(4), QStringLiteral("D: d"));
    // Answer 1 counts as right under that fallback, so the game goes on.
    QVERIFY(t.g.OdpovedClick(1));
    QVERIFY(!t.g.gameOver());
}

void TestQuizCore::fiftyFifty()
{
    Game t;
    t.start();
    // Question 1: correct is B. Draws: B (the correct one, skipped), D, D (already gone), A.
    QCOMPARE(t.g.correct(), 2);
    t.draws = {1, 3, 3, 0};
    QVERIFY(t.g.Speed50Click());
    // The note names the removed answers in the order they were drawn.
    QCOMPARE(t.g.helpNote(), QStringLiteral("50/50: -(D,A) "));
    QVERIFY(t.g.answerCaption(1).isEmpty());
    QVERIFY(t.g.answerCaption(4).isEmpty());
    QCOMPARE(t.g.answerCaption(2), QStringLiteral("B: odpoveď 2"));
    QVERIFY(!t.g.OdpovedClick(1)); // a removed answer cannot be chosen
    // Help 0 is 50/50: after one use it is disabled and a second click returns false.
    QVERIFY(!t.g.helpEnabled(0));
    QVERIFY(!t.g.Speed50Click());
    // A source that keeps naming the correct answer cannot hang the game.
    Game stuck;
    stuck.start();
    // Replaced after the start, so no planned draw is used: every draw names B, the correct
    // answer, yet the click is expected to return and remove A and C.
    stuck.g.random = [](int) { return 1; };
    QVERIFY(stuck.g.Speed50Click());
    QCOMPARE(stuck.g.helpNote(), QStringLiteral("50/50: -(A,C) "));
}

void TestQuizCore::telephone_data()
{
    // Columns: the question to open, the planned draw, the one bound the help must ask for, the
    // letter named and the confidence in the text.
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("bound");
    QTest::addColumn<QChar>("letter"); // '?' = the correct one
    QTest::addColumn<int>("confidence");
    // The bound falls from 11 on question 1 to 8 on question 15 and the confidence from 80 to 65;
    // a '?' row expects whatever letter correct() gives.
    QTest::newRow("q1 names C") << 1 << 6 << 11 << QChar(u'C') << 80;
    QTest::newRow("q1 right") << 1 << 0 << 11 << QChar(u'?') << 80;
    QTest::newRow("q7 names A") << 7 << 4 << 10 << QChar(u'A') << 75;
    QTest::newRow("q12 right") << 12 << 8 << 9 << QChar(u'?') << 70;
    QTest::newRow("q15 names D") << 15 << 7 << 8 << QChar(u'D') << 65;
}

void TestQuizCore::telephone()
{
    QFETCH(int, question);
    QFETCH(int, draw);
    QFETCH(int, bound);
    QFETCH(QChar, letter);
    QFETCH(int, confidence);
    Game t;
    t.start();
    // For question 1 this answers nothing, since the first question is already open; otherwise the
    // previous right answer is still shown and the button opens the question wanted.
    t.answerRightTo(question - 1);
    if (t.g.answered())
        QVERIFY(t.g.ButtonOtazkaClick());
    t.draws = {draw};
    // Bounds from earlier draws are dropped so the check below sees only the telephone's own call.
    t.bounds.clear();
    const QString text = t.g.SpeedTelClick();
    // The telephone draws exactly once.
    QCOMPARE(t.bounds, QList<int>{bound});
    const QChar expected = letter == u'?' ? AnswerLetter(t.g.correct()) : letter;
    QCOMPARE(text, QStringLiteral("Ahoj, kámoško. No ja si myslím, že správna je odpoveď \"%1\". Ale nie som si istý. "
                                  "Ber to tak na %2%")
                       .arg(expected)
                       .arg(confidence));
    QCOMPARE(t.g.helpNote(), QStringLiteral("TEL:%1 ").arg(expected));
    // The telephone is spent after one use and then gives an empty text.
    QVERIFY(t.g.SpeedTelClick().isEmpty());
}

void TestQuizCore::audienceFull()
{
    Game t;
    t.start();
    t.answerRightTo(3);
    QVERIFY(t.g.ButtonOtazkaClick()); // question 4: correct is A
    QCOMPARE(t.g.correct(), 1);
    t.bounds.clear();
    // Three draws, for the correct answer, B and C; D gets what is left.
    t.draws = {30, 10, 7};
    QVERIFY(t.g.SpeedDivaciClick());
    // correct 30+20 = 50, rest 50; B: 10+5 = 15 (bound 50-16-15 = 19); C: 7+5 = 12 (bound 25); D: 23.
    QCOMPARE(t.bounds, (QList<int>{53, 19, 25}));
    QCOMPARE(t.g.audience(), (std::array<int, 4>{50, 15, 12, 23}));
    QCOMPARE(t.g.helpNote(), QStringLiteral("Diváci:A:50 B:15 C:12 D:23 "));
    QVERIFY(t.g.chartVisible());
    // The chart is not an answer: with question 4 still open the button refuses to move on until A
    // is clicked.
    QVERIFY(t.g.ButtonOtazkaClick() == false);
    QVERIFY(t.g.OdpovedClick(1));
    QVERIFY(t.g.ButtonOtazkaClick());
    QVERIFY(!t.g.chartVisible()); // a new question hides the chart
}

void TestQuizCore::audienceAfterFiftyFifty_data()
{
    // The correct answer's share is 40 plus the draw: question 2 with draw 0 gives 40, its highest
    // draw 54 for bound 55 gives 94, and question 15's highest 41 for bound 42 gives 81.
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("draw");
    QTest::addColumn<int>("correctShare");
    QTest::newRow("q2 lowest") << 2 << 0 << 40;
    QTest::newRow("q2 highest") << 2 << 54 << 94;
    QTest::newRow("q15 highest") << 15 << 41 << 81;
}

void TestQuizCore::audienceAfterFiftyFifty()
{
    QFETCH(int, question);
    QFETCH(int, draw);
    QFETCH(int, correctShare);
    Game t;
    t.start();
    t.answerRightTo(question - 1);
    QVERIFY(t.g.ButtonOtazkaClick());
    // The source is cleared before 50/50 so that the planned draws and recorded bounds belong to
    // the audience help alone; 50/50 is expected to succeed without a source.
    t.g.random = {};
    QVERIFY(t.g.Speed50Click());
    // Finds the one wrong answer 50/50 left: the only other caption still shown.
    int left = 0;
    for (int i = 1; i <= 4; ++i)
        if (i != t.g.correct() && !t.g.answerCaption(i).isEmpty())
            left = i;
    t.bounds.clear();
    t.draws = {draw};
    // The source is put back, now capturing the Game by reference.
    t.g.random = [&t](int bound) {
        t.bounds << bound;
        return t.draws.isEmpty() ? 0 : t.draws.takeFirst();
    };
    QVERIFY(t.g.SpeedDivaciClick());
    // After 50/50 the audience draws once, with a bound of 57 minus the question number: 55 on
    // question 2, 42 on question 15.
    QCOMPARE(t.bounds, QList<int>{57 - question});
    const auto a = t.g.audience();
    QCOMPARE(a[t.g.correct() - 1], correctShare);
    // The two remaining answers share all 100, and the removed ones get 0.
    QCOMPARE(a[left - 1], 100 - correctShare);
    for (int i = 1; i <= 4; ++i)
        if (i != t.g.correct() && i != left)
            QCOMPARE(a[i - 1], 0);
}

void TestQuizCore::helpsOnlyWhileOpen()
{
    // Helps need an open question in a running game: before any set and after stopping, all three
    // are refused and disabled (indices 0 to 2).
    Game t;
    QVERIFY(!t.g.Speed50Click()); // no game
    t.start();
    t.g.SpeedButton4Click();
    QVERIFY(!t.g.Speed50Click());
    QVERIFY(t.g.SpeedTelClick().isEmpty());
    QVERIFY(!t.g.SpeedDivaciClick());
    for (int h = 0; h < 3; ++h)
        QVERIFY(!t.g.helpEnabled(h));
}

void TestQuizCore::moderatedReports()
{
    Game t;
    // Panel 7 is a moderated game, so starting it sends one report at once: panel, moderator, own
    // nick, then 0 where the question number goes and the start status in cp1250.
    t.start(7);
    QCOMPARE(t.sent.size(), 1);
    PayloadWriter start;
    start.WriteByte(7).WriteStr("Mod").WriteStr("Jano").WriteByte(0).WriteStr(toCp1250(QuizGame::startStatus()));
    QCOMPARE(t.sent.at(0), start.take());

    t.draws = {2};
    const QString tel = t.g.SpeedTelClick(); // r = 2: the correct one
    QVERIFY(!tel.isEmpty());
    // A wrong answer sends two more reports: the answer itself and the game's end.
    QVERIFY(t.g.OdpovedClick(3)); // wrong: B is right on question 1
    QCOMPARE(t.sent.size(), 3);
    PayloadWriter answer;
    // The answer report carries question number 1, the record as received, the help note, the time
    // taken from two clock readings 7 seconds apart, and the chosen answer.
    answer.WriteByte(7).WriteStr("Mod").WriteStr("Jano").WriteByte(1).WriteStr(rec(1, 2)).WriteStr("TEL:B ")
        .WriteStr("00:00:07").WriteByte(3);
    QCOMPARE(t.sent.at(1), answer.take());
    PayloadWriter end;
    // The end is a status report again (0), with the same text the button shows in endings.
    end.WriteByte(7).WriteStr("Mod").WriteStr("Jano").WriteByte(0)
        .WriteStr(toCp1250(QStringLiteral("Správna odpoveď je B. Smola. Nevyhrávaš nič.")));
    QCOMPARE(t.sent.at(2), end.take());
    // The report reads back the way the panel reads it.
    const auto back = ReadRunReport(t.sent.at(1));
    QVERIFY(back);
    QCOMPARE(back->question, 1);
    QCOMPARE(back->chosen, 3);
    QCOMPARE(back->helpNote, QByteArray("TEL:B "));
}

namespace {

// Encodes each tree line to cp1250 and writes the lines as a sequence of strings, the form
// NacitajRubriky reads.
QByteArray treePayload(const QList<QByteArray>& lines)
{
    PayloadWriter w;
    for (const QByteArray& l : lines)
        w.WriteStr(toCp1250(QString::fromUtf8(l)));
    return w.take();
}

// Lines come out of order and with gaps: Hory is 1.1.3 with no 1.1.1 or 1.1.2, and Ľudské telo is
// 2.5 beside 2.1; the root is node 0.
CategoryTree sampleTree()
{
    CategoryTree t;
    t.NacitajRubriky(treePayload({"1 Zemepis", "2 Príroda", "1.1 Slovensko", "1.2 Európa", "2.1 Zvieratá",
                                  "1.1.3 Hory", "2.5 Ľudské telo"}));
    return t;
}

} // namespace

void TestQuizCore::treeReading()
{
    CategoryTree t;
    t.NacitajRubriky(treePayload({"1 Zemepis", "1.4 Svet", "9.1 Sirota", "1.x Zle", "x Bez čísla", "7", "1.4.2 A.B",
                                  "3 Jazyk"}));
    // Root, Zemepis, Svet, Jazyk; the orphan, the bad ids, the name-less and the dotted name are dropped.
    QCOMPARE(t.size(), 4);
    QCOMPARE(t.node(0).name, QStringLiteral("Encyklopédia"));
    // treeOrder lists the root, then each level's nodes by name, each followed by its own subtree,
    // so Jazyk comes before Zemepis and Svet right after Zemepis.
    const QList<int> order = t.treeOrder();
    QStringList names;
    for (int n : order)
        names << t.node(n).name;
    QCOMPARE(names, (QStringList{QStringLiteral("Encyklopédia"), QStringLiteral("Jazyk"), QStringLiteral("Zemepis"),
                                 QStringLiteral("Svet")}));
    // CestaRubriky gives the id path and namePath joins names with dots, both without the root;
    // the root's own id path is empty.
    QCOMPARE(t.CestaRubriky(*t.findByIdPath("1.4")), QByteArray("1.4"));
    QCOMPARE(t.namePath(*t.findByIdPath("1.4")), QStringLiteral("Zemepis.Svet"));
    QCOMPARE(t.CestaRubriky(0), QByteArray());
    // A freshly read tree starts with every node selected.
    QVERIFY(t.allSelected());
}

void TestQuizCore::treeRequests()
{
    CategoryTree t = sampleTree();
    QVERIFY(t.requestPaths().isEmpty()); // everything selected: all categories
    t.toggle(*t.findByIdPath("1.1")); // Slovensko and Hory off
    // Clearing a node clears its whole subtree, so Hory goes with Slovensko.
    QCOMPARE(t.node(*t.findByIdPath("1.1.3")).state, int(CategoryTree::NotSelected));
    // Tree order, sorted by name, the root's empty path first.
    QCOMPARE(t.requestPaths(), (QList<QByteArray>{"", "2", "2.5", "2.1", "1", "1.2"}));
    t.toggle(*t.findByIdPath("1.1"));
    // Toggling 1.1 again selects it and Hory, so everything is selected and no paths go.
    QVERIFY(t.requestPaths().isEmpty());
    // Nothing selected also carries no strings, the same as everything.
    t.toggle(0);
    QCOMPARE(t.node(*t.findByIdPath("1.1.3")).state, int(CategoryTree::NotSelected));
    QCOMPARE(t.requestPaths(), QList<QByteArray>{});
}

void TestQuizCore::newCategories_data()
{
    // Each row types a name path and expects the lines that create its missing parts. Existing
    // parts match without regard to case, even for the cp1250 letters Í and Ľ; a new part takes
    // the next number under its parent (1.3 after Zemepis's 1.1 and 1.2, 3 after roots 1 and 2,
    // 2.5.1 under a leaf), and a second new part numbers under the first. An existing path or an
    // empty part gives no lines.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("new below an existing one") << QStringLiteral("zemepis.Afrika") << QList<QByteArray>{"1.3 Afrika"};
    QTest::newRow("two new levels") << QStringLiteral("Zemepis.Afrika.Egypt")
                                    << QList<QByteArray>{"1.3 Afrika", "1.3.1 Egypt"};
    QTest::newRow("at the root") << QStringLiteral("Hudba") << QList<QByteArray>{"3 Hudba"};
    QTest::newRow("existing") << QStringLiteral("ZEMEPIS.slovensko.Hory") << QList<QByteArray>{};
    QTest::newRow("case by cp1250") << QStringLiteral("PRÍRODA.ĽUDSKÉ TELO.Srdce")
                                    << QList<QByteArray>{"2.5.1 Srdce"};
    QTest::newRow("new name in cp1250") << QStringLiteral("Zemepis.Ázia")
                                        << QList<QByteArray>{toCp1250(QStringLiteral("1.3 Ázia"))};
    QTest::newRow("empty name") << QStringLiteral("Zemepis..Afrika") << QList<QByteArray>{};
}

void TestQuizCore::newCategories()
{
    QFETCH(QString, typed);
    QFETCH(QList<QByteArray>, lines);
    // Each row starts from a fresh sampleTree, so lines from one row never shift the numbers of
    // another.
    QCOMPARE(sampleTree().newCategoryStrings(typed), lines);
}

void TestQuizCore::resolveNames()
{
    // resolve matches names without regard to case and returns the id path; an unknown part gives
    // nullopt, and an empty string resolves to the root's empty path.
    const CategoryTree t = sampleTree();
    QCOMPARE(t.resolve(QStringLiteral("zemepis.SLOVENSKO.hory")), std::optional<QByteArray>("1.1.3"));
    QCOMPARE(t.resolve(QStringLiteral("Príroda.ľudské telo")), std::optional<QByteArray>("2.5"));
    QCOMPARE(t.resolve(QStringLiteral("Zemepis.Afrika")), std::nullopt);
    QCOMPARE(t.resolve(QString()), std::optional<QByteArray>(QByteArray()));
}

void TestQuizCore::flags_data()
{
    // Each row gives the three choices as numbers and the single flags byte RequestFlags makes of
    // them; the expected values are kept as the sums the rows are written with.
    QTest::addColumn<int>("dotaz");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("flags");
    QTest::newRow("verified alone experts") << 1 << 0 << 2 << 160;
    QTest::newRow("all moderated students") << 0 << 1 << 1 << 60 + 1 + 64;
    QTest::newRow("mine editor beginners") << 2 << 2 << 0 << 12 + 2;
}

void TestQuizCore::flags()
{
    QFETCH(int, dotaz);
    QFETCH(int, choice);
    QFETCH(int, level);
    QFETCH(int, flags);
    // The first column is cast to SourcesOfChoice, so rows can give it as a plain number.
    QCOMPARE(int(RequestFlags(SourcesOfChoice(dotaz), choice, level)), flags);
}

void TestQuizCore::requestForPlayer()
{
    // A moderated request carries the flags byte (here 32 + 1 + 64), the second argument as a
    // byte, an empty player string and then the category paths.
    const QByteArray stored = BuildRequest(RequestFlags(OthersVerified, Moderate, 1), 4, {"", "1", "1.2"});
    PayloadWriter expected;
    expected.WriteByte(32 + 1 + 64).WriteByte(4).WriteStr("").WriteStr("").WriteStr("1").WriteStr("1.2");
    QCOMPARE(stored, expected.take());
    PayloadWriter again;
    again.WriteByte(32 + 1 + 64).WriteByte(4).WriteStr("Jano").WriteStr("").WriteStr("1").WriteStr("1.2");
    // RequestForPlayer puts the nick in place of the empty player string and leaves every other
    // byte as it was.
    QCOMPARE(RequestForPlayer(stored, "Jano"), again.take());
    // Alone: no panel, no player.
    QCOMPARE(BuildRequest(160, 9, {}), QByteArray(1, char(160)));
}

void TestQuizCore::panelRows()
{
    // A report of a wrong answer on question 6 with a 50/50 note, turned into one panel row at a
    // given time.
    RunReport answer;
    answer.player = "Jano";
    answer.question = 6;
    answer.record = rec(6, 3);
    answer.helpNote = "50/50: -(A,D) ";
    answer.timeTaken = "00:00:12";
    answer.chosen = 2;
    const PanelRow row = MakePanelRow(answer, QTime(14, 5, 9));
    QCOMPARE(row.time, QStringLiteral("14:05:09"));
    QCOMPARE(row.number, QStringLiteral("6"));
    // The correct answer's whole entry is in capitals and the others start with a small letter;
    // the chosen answer is given with a small letter.
    QCOMPARE(row.options, QStringLiteral("a:odpoveď 1 b:odpoveď 2 C:ODPOVEĎ 3 d:odpoveď 4 "));
    QCOMPARE(row.answer, QStringLiteral("b:odpoveď 2"));
    // The help part appears only with a note, and since the note ends in a space the line then
    // holds two spaces before "Trvanie".
    QCOMPARE(row.eventLine, QStringLiteral("14:05:09 Jano : Otázka č.6 Žolíky:50/50: -(A,D)  Trvanie :00:00:12 Odpoveď chybná"));
    answer.chosen = 3;
    answer.helpNote.clear();
    QCOMPARE(MakePanelRow(answer, QTime(14, 5, 9)).eventLine,
             QStringLiteral("14:05:09 Jano : Otázka č.6 Trvanie :00:00:12 Odpoveď správna"));

    // A status report has no question number; the start status seats the player, while any other
    // status ends their game and is shown in place of the question.
    RunReport status;
    status.player = "Jano";
    status.status = toCp1250(QuizGame::startStatus());
    PanelRow seated = MakePanelRow(status, QTime(9, 0));
    QCOMPARE(seated.eventLine, QStringLiteral("09:00:00 Jano sedí v kresle nádejných varizarerov"));
    QVERIFY(!seated.playerEnded);
    status.status = toCp1250(QStringLiteral("Vyhrávaš 100 bilárov."));
    PanelRow ended = MakePanelRow(status, QTime(9, 0));
    QCOMPARE(ended.eventLine, QStringLiteral("09:00:00 Jano ukončil hru. "));
    QCOMPARE(ended.question, QStringLiteral("Vyhrávaš 100 bilárov."));
    QVERIFY(ended.playerEnded);

    // Cut or impossible reports are not read.
    PayloadWriter cut;
    // This report stops after the record, with no note, time or chosen answer.
    cut.WriteByte(1).WriteStr("Mod").WriteStr("Jano").WriteByte(3).WriteStr(rec(3, 1));
    QVERIFY(!ReadRunReport(cut.take()));
    PayloadWriter high;
    // A question number of 16 lies past the fifteen levels, so the report is refused though every
    // field is present.
    high.WriteByte(1).WriteStr("Mod").WriteStr("Jano").WriteByte(16).WriteStr(rec(3, 1)).WriteStr("").WriteStr("").WriteByte(1);
    QVERIFY(!ReadRunReport(high.take()));
}

void TestQuizCore::listedQuestion()
{
    // A listed question starts with three level characters, the author and a two-character field
    // before the question text; "159" reads as levels 1, 5 and 9, and "01" adds "V O" to the
    // author. The literal is split so the hex escape cannot take in "01".
    const QByteArray line = "159Jano\x05" "01Koľko nôh má pavúk?\x05" "6\x05" "8\x05" "10\x05" "4\x05" "2";
    const auto q = ParseListedQuestion(toCp1250(QString::fromUtf8(line)));
    QVERIFY(q);
    QCOMPARE(q->author, QStringLiteral("Jano V O"));
    QCOMPARE(q->level, QStringLiteral("L:1 Š:5 O:9"));
    QCOMPARE(q->question, QStringLiteral("Koľko nôh má pavúk?"));
    QCOMPARE(q->answer, QStringLiteral("B:8"));
    QCOMPARE(q->others, QStringLiteral("A:6 C:10 D:4 "));
    // The level characters are hex digits, "ACF" giving 10, 12 and 15, and "10" gives "S N". Here
    // the last answer and the correct number share one field ("d4"), and the test expects answer D
    // with the text d.
    const auto hex = ParseListedQuestion("ACFEva\x05" "10Q\x05" "a\x05" "b\x05" "c\x05" "d4");
    QVERIFY(hex);
    QCOMPARE(hex->level, QStringLiteral("L:10 Š:12 O:15"));
    QCOMPARE(hex->author, QStringLiteral("Eva S N"));
    QCOMPARE(hex->answer, QStringLiteral("D:d"));

    PayloadWriter list;
    // The first byte 1 lets the list be read; "zlé" does not parse and is left out, so two of the
    // three lines remain.
    list.WriteByte(1).WriteStr(toCp1250(QString::fromUtf8(line))).WriteStr("zlé").WriteStr("ACFEva\x05" "10Q\x05" "a\x05" "b\x05" "c\x05" "d4");
    QCOMPARE(ReadQuestionList(list.take()).size(), 2);
    PayloadWriter other;
    // With 0 in the first byte nothing is read.
    other.WriteByte(0).WriteStr(line);
    QVERIFY(ReadQuestionList(other.take()).isEmpty());
}

void TestQuizCore::newQuestionChecks_data()
{
    // Each row clears one field of an otherwise valid question or passes an empty category path,
    // and names the message expected; an empty text means the question is accepted. The "order"
    // row clears both the question and the path and expects only the question's message, so that
    // check comes first.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("problem");
    const QString tail = QStringLiteral(" !!! Úlohu nie je možné odoslať.");
    QTest::newRow("ok") << QString() << QByteArray("1.2") << QString();
    QTest::newRow("question") << "question" << QByteArray("1.2") << QStringLiteral("Chýba zadanie otázky") + tail;
    QTest::newRow("answer") << "answer" << QByteArray("1.2") << QStringLiteral("Nevyplnené niektoré z odpovedí") + tail;
    QTest::newRow("correct") << "correct" << QByteArray("1.2") << QStringLiteral("Nezadané číslo správnej odpovede") + tail;
    QTest::newRow("filing") << "filing" << QByteArray("1.2") << QStringLiteral("Nezadané, kam zaradiť úlohu") + tail;
    QTest::newRow("ladder") << "ladder" << QByteArray("1.2") << QStringLiteral("Nesprávne zadané číslo otázky") + tail;
    QTest::newRow("path") << QString() << QByteArray() << QStringLiteral("Zle zadaná rubrika encyklopédie") + tail;
    QTest::newRow("order") << "question" << QByteArray() << QStringLiteral("Chýba zadanie otázky") + tail;
}

void TestQuizCore::newQuestionChecks()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, path);
    QFETCH(QString, problem);
    NewQuestion q;
    q.question = QStringLiteral("Koľko?");
    q.answers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    q.correct = 3;
    q.filing = Filing::Public;
    // Three ladder numbers; the "ladder" row sets the middle one to 0.
    q.ladder = {1, 2, 3};
    if (field == QLatin1String("question"))
        q.question.clear();
    else if (field == QLatin1String("answer"))
        q.answers[2].clear();
    else if (field == QLatin1String("correct"))
        q.correct = 0;
    else if (field == QLatin1String("filing"))
        q.filing = Filing::None;
    else if (field == QLatin1String("ladder"))
        q.ladder[1] = 0;
    QCOMPARE(CheckNewQuestion(q, path), problem);
}

void TestQuizCore::newQuestionBytes()
{
    NewQuestion q;
    q.question = QStringLiteral("Ktorá rieka?");
    q.answers = {QStringLiteral("Váh"), QStringLiteral("Hron"), QStringLiteral("Nitra"), QStringLiteral("Ipeľ")};
    q.correct = 3;
    q.filing = Filing::Verified;
    q.ladder = {10, 12, 15};
    // The bytes hold the category path, 0x05, the three levels as hex digits (10, 12, 15 give
    // "ACF"), the author, 0x05, a two-character filing field, the question, the four answers and
    // the correct number, all in cp1250.
    QCOMPARE(BuildNewQuestion(q, "1.1", "Jano"),
             toCp1250(QStringLiteral("1.1\x05" "ACFJano\x05" "01Ktorá rieka?\x05Váh\x05Hron\x05Nitra\x05Ipeľ\x05" "3")));
    q.filing = Filing::Private;
    q.question = QString(240, u'x');
    // With a 240-character question and Private filing the result comes to exactly 255 bytes,
    // still with the filing field "10" before the question.
    const QByteArray longOne = BuildNewQuestion(q, "1.1", "Jano");
    QCOMPARE(longOne.size(), 255);
    QVERIFY(longOne.contains("\x05" "10xxx"));
}

QTEST_GUILESS_MAIN(TestQuizCore)
#include "tst_quiz_core.moc"
