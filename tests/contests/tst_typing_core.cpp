// The typing test's run without a window: turns, key filter, paste rules, the summary and the
// Datel payload, on an injected clock and fixed draws.

#include "contests/typing/typing_run.h"
#include "common/typing_texts.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QtTest>

using zorvan::typing::TypingRun;

namespace {

struct Driver
{
    qint64 now = 1000000;
    QList<int> draws; // answers of the random source, in order; 0 once used up
    QList<QByteArray> results;
    TypingRun run;
    QString edit;

    explicit Driver(int variant)
        : run(variant, [this] { return now; },
              [this](int) { return draws.isEmpty() ? 0 : draws.takeFirst(); })
    {
        run.finished = [this](const QByteArray& p) { results.append(p); };
    }

    // Ticks until the item shows (Enter first in variant 2).
    void reveal()
    {
        if (run.waitingForEnter())
            run.keyPress(QChar(13), edit);
        for (int i = 0; i < 40 && run.timerActive(); ++i)
            run.tick();
    }
    // Types text key by key through the filter; what the filter accepts reaches the edit.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            const TypingRun::Key k = run.keyPress(c, edit);
            if (k.clearEdit)
                edit.clear();
            if (k.accept) {
                edit += k.character;
                if (run.textChanged(edit))
                    edit.clear();
            }
        }
    }
    // Puts text into the edit at once, as a paste does.
    void paste(const QString& text)
    {
        edit += text;
        if (run.textChanged(edit))
            edit.clear();
    }
    // One turn that takes ms from the item showing to its last key.
    void turn(qint64 ms)
    {
        reveal();
        const QString item = run.item();
        type(item.left(item.size() - 1));
        now += ms;
        type(item.right(1));
    }
};

} // namespace

class TstTypingCore : public QObject
{
    Q_OBJECT
private slots:
    void fiveTurnsOfOneAndAHalfSeconds();
    void pasteRules_data();
    void pasteRules();
    void variantTwoWaitsForEnter();
    void keyFilter();
    void sentencesAreAllUsedOnce();
    void timeText_data();
    void timeText();
    void giveUpPayload();
};

void TstTypingCore::fiveTurnsOfOneAndAHalfSeconds()
{
    Driver d(1);
    d.draws = {0, 3}; // countdown 4 ticks, then word 3 of row 1: DLH
    d.run.start();
    QCOMPARE(d.run.lines(), QStringList{"Pozor !!!"});
    for (int t = 0; t < 5; ++t)
        d.turn(1500);
    QCOMPARE(d.results.size(), 1);
    const QStringList lines = d.run.lines();
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(0), QStringLiteral("DLH          1,500"));
    QCOMPARE(lines.at(5), QStringLiteral("------------------"));
    QCOMPARE(lines.at(6), QStringLiteral("Tvoj celkový Ďatľočas je 7,500"));
    QVERIFY(!d.run.running());

    zorvan::PayloadReader r(d.results.first());
    qint32 ms = 0;
    quint8 variant = 0;
    QVERIFY(r.ReadInt32(ms));
    QVERIFY(r.ReadByte(variant));
    QCOMPARE(ms, 7500);
    QCOMPARE(variant, quint8(1));
    QStringList pairs;
    QByteArray s;
    while (r.ReadStr(s))
        pairs << zorvan::fromCp1250(s);
    QCOMPARE(pairs, (QStringList{"DLH", "1,500", "VODA", "1,500", "BLESK", "1,500", "OGRGEL", "1,500", "KRKAVEC",
                                 "1,500"}));
    QCOMPARE(r.cursor(), d.results.first().size());

    // A new run in the same window starts from a clean slate.
    d.run.start();
    QCOMPARE(d.run.lines(), QStringList{"Pozor !!!"});
}

void TstTypingCore::pasteRules_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("threeAtOnceKept");
    QTest::addColumn<bool>("wholeItemCompletes");
    QTest::newRow("1 Blesk") << 1 << false << false;
    QTest::newRow("2 Stabil") << 2 << false << false;
    QTest::newRow("3 Clean") << 3 << false << false;
    QTest::newRow("4 Schránka") << 4 << true << true;
    QTest::newRow("5 Frázy") << 5 << false << false;
}

void TstTypingCore::pasteRules()
{
    QFETCH(int, variant);
    QFETCH(bool, threeAtOnceKept);
    QFETCH(bool, wholeItemCompletes);
    {
        Driver d(variant);
        d.run.start();
        d.reveal();
        const QString item = d.run.item();
        d.paste(item.left(3));
        QCOMPARE(d.edit, threeAtOnceKept ? item.left(3) : QString());
        // Two characters at once still count as typing.
        d.edit.clear();
        d.run.textChanged(d.edit);
        d.paste(item.left(2));
        QCOMPARE(d.edit, item.left(2));
    }
    {
        Driver d(variant);
        d.run.start();
        d.reveal();
        const QString first = d.run.item();
        d.paste(first);
        QCOMPARE(d.run.turn(), wholeItemCompletes ? 2 : 1);
        QCOMPARE(d.edit, QString());
    }
}

void TstTypingCore::variantTwoWaitsForEnter()
{
    Driver d(2);
    d.run.start();
    QCOMPARE(d.run.lines(), QStringList{"ŠTART=ENTER"});
    QVERIFY(d.run.waitingForEnter());
    QVERIFY(!d.run.timerActive());
    // Nothing but Enter goes on; ticks never come, so it waits for as long as it takes.
    QVERIFY(!d.run.keyPress(QLatin1Char('B'), {}).accept);
    QVERIFY(d.run.waitingForEnter());
    d.run.keyPress(QChar(13), {});
    QVERIFY(!d.run.waitingForEnter());
    QCOMPARE(d.run.lines(), QStringList{"Pozor !!!"});
    for (int i = 0; i < 3; ++i)
        d.run.tick();
    QVERIFY(d.run.timerActive());
    d.run.tick(); // 0.8 s after Enter
    QVERIFY(d.run.itemShowing());
    QCOMPARE(d.run.item(), QStringLiteral("BIT"));
    d.type(QStringLiteral("bit"));
    QCOMPARE(d.run.lines(), (QStringList{"BIT          0,000", "ŠTART=ENTER"}));
}

void TstTypingCore::keyFilter()
{
    // During the countdown every key is discarded; in variant 3 it also empties the edit.
    for (int variant : {1, 3}) {
        Driver d(variant);
        d.draws = {4}; // 8 ticks
        d.run.start();
        d.run.tick();
        QCOMPARE(d.run.lines().first(), QString()); // the warning blinks: 7 left, odd is blank
        d.run.tick();
        QCOMPARE(d.run.lines().first(), QStringLiteral("Pozor !!!"));
        const TypingRun::Key k = d.run.keyPress(QLatin1Char('P'), {});
        QVERIFY(!k.accept);
        QCOMPARE(k.clearEdit, variant == 3);
    }
    // Lower case becomes upper case for the words; a typo keeps the typed part in variant 1 and
    // wipes it in variant 3, where the clock runs on.
    for (int variant : {1, 3}) {
        Driver d(variant);
        d.run.start();
        d.reveal();
        QCOMPARE(d.run.item(), variant == 1 ? QStringLiteral("PES") : QStringLiteral("PEC"));
        d.type(QStringLiteral("pe"));
        QCOMPARE(d.edit, QStringLiteral("PE"));
        d.type(QStringLiteral("x"));
        QCOMPARE(d.edit, variant == 3 ? QString() : QStringLiteral("PE"));
        QVERIFY(!d.run.keyPress(QChar(8), d.edit).accept); // backspace
    }
    // Sentences keep their letter case.
    Driver d(5);
    d.draws = {1};
    d.run.start();
    d.reveal();
    QCOMPARE(d.run.item(), QStringLiteral("Kobyla má malý bok."));
    d.type(QStringLiteral("kobyla"));
    QCOMPARE(d.edit, QString());
    d.type(QStringLiteral("Kobyla má"));
    QCOMPARE(d.edit, QStringLiteral("Kobyla má"));
}

void TstTypingCore::sentencesAreAllUsedOnce()
{
    for (int variant : {4, 5}) {
        Driver d(variant);
        // The source keeps offering used sentences first; each turn still gets a new one.
        d.draws = {2, 2, 2, 0, 2, 0, 4, 2, 0, 4, 1, 3};
        d.run.start();
        QStringList titles;
        for (int t = 0; t < 5; ++t) {
            d.turn(1000);
            titles << d.run.lines().at(t).left(13).trimmed();
        }
        QStringList expected;
        for (int i = 3; i <= 7; ++i)
            expected << zorvan::typing::sentence(variant, i).title;
        titles.sort();
        expected.sort();
        QCOMPARE(titles, expected);
        QCOMPARE(d.results.size(), 1);
    }
}

void TstTypingCore::timeText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("2,345") << 2.345 << "2,345";
    QTest::newRow("whole") << 7.5 << "7,500";
    QTest::newRow("zero") << 0.0 << "0,000";
    QTest::newRow("rounded") << 1.23456 << "1,235";
    QTest::newRow("seven digits") << 12345.678 << "12345,680";
}

void TstTypingCore::timeText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(TypingRun::timeText(seconds), text);
}

void TstTypingCore::giveUpPayload()
{
    QCOMPARE(TypingRun::giveUpPayload(3), QByteArray("\0\0\0\0\x03", 5));
    QCOMPARE(TypingRun::milliseconds(7.5), 7500);
}

QTEST_GUILESS_MAIN(TstTypingCore)
#include "tst_typing_core.moc"
