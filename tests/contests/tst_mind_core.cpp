// Mind without a window: the a/b score, repeated digits, the hidden number's draw and the payload.

#include "contests/mind/mind_game.h"

#include <QtTest>

namespace mind = zorvan::mind;

class TstMindCore : public QObject
{
    Q_OBJECT
private slots:
    void evaluate_data();
    void evaluate();
    void repeatedDigits();
    void hiddenNumber();
    void payloadAndTexts();
};

// scoreLine prints the attempt, four spaces, then "Na Nb": a counts digits in place, b right
// digits elsewhere, each hidden digit used once; 1123 against 3111 has the 1 at index 1 in place
// (1a), the leftover 1, 2, 3 pair with the attempt's 3 and one 1 (2b), and the last 1 scores
// nothing.
void TstMindCore::evaluate_data()
{
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QString>("attempt");
    QTest::addColumn<QString>("line");
    QTest::newRow("two in place, two swapped") << "1234" << "1243" << "1243    2a 2b";
    QTest::newRow("nothing") << "1234" << "5678" << "5678    0a 0b";
    QTest::newRow("repeats: place first, then one each") << "1123" << "3111" << "3111    1a 2b";
    QTest::newRow("repeats: extra ones score nothing") << "1123" << "1111" << "1111    2a 0b";
    QTest::newRow("all swapped") << "0055" << "5500" << "5500    0a 4b";
    QTest::newRow("found") << "4071" << "4071" << "4071    4a 0b";
    QTest::newRow("five digits") << "70707" << "07077" << "07077    1a 4b";
}

void TstMindCore::evaluate()
{
    QFETCH(QString, hidden);
    QFETCH(QString, attempt);
    QFETCH(QString, line);
    QCOMPARE(mind::scoreLine(attempt, mind::evaluate(hidden, attempt)), line);
}

void TstMindCore::repeatedDigits()
{
    QVERIFY(mind::hasRepeats(QStringLiteral("1121")));
    QVERIFY(mind::hasRepeats(QStringLiteral("1231")));
    QVERIFY(!mind::hasRepeats(QStringLiteral("1234")));
    QCOMPARE(mind::repeatedDigitsText(QStringLiteral("1121")),
             QStringLiteral("Číslo 1121 je nekorektné. Obsahuje rovnaké číslice"));
}

void TstMindCore::hiddenNumber()
{
    // Variant 1 draws again while a digit repeats; 2 and 3 take the first draw.
    QList<int> draws{1, 1, 2, 3, 1, 2, 3, 4};
    // Each call ignores the range and hands out the next queued draw.
    auto source = [&draws](int) { return draws.takeFirst(); };
    QCOMPARE(mind::NewHiddenNumber(1, source), QStringLiteral("1234"));
    // Variant 1 rejects 1123 and ends with 1234 after using all eight draws.
    QVERIFY(draws.isEmpty());
    draws = {1, 1, 2, 3};
    QCOMPARE(mind::NewHiddenNumber(2, source), QStringLiteral("1123"));
    draws = {7, 7, 0, 7, 7};
    QCOMPARE(mind::NewHiddenNumber(3, source), QStringLiteral("77077"));
    // The ranges: 0..9, 0..5, 0..7.
    QList<int> ranges;
    auto recorder = [&ranges](int n) {
        ranges << n;
        // Records the range asked for and returns a value below it that changes from call to call;
        // for 10 that gives 1, 2, 3, 4, which has no repeat.
        return int(ranges.size() % n);
    };
    for (int v = 1; v <= 3; ++v) {
        ranges.clear();
        const QString n = mind::NewHiddenNumber(v, recorder);
        QCOMPARE(n.size(), mind::variantInfo(v).digits);
        QCOMPARE(ranges.first(), (QList<int>{10, 6, 8}).at(v - 1));
    }
    // Two hundred draws from the default source never give variant 1 a repeated digit.
    for (int i = 0; i < 200; ++i)
        QVERIFY(!mind::hasRepeats(mind::NewHiddenNumber(1)));
}

void TstMindCore::payloadAndTexts()
{
    // The first argument becomes the first byte and the second the second byte.
    QCOMPARE(mind::payload(7, 2), QByteArray("\x07\x02", 2));
    QCOMPARE(mind::payload(mind::kGiveUp, 3), QByteArray("\x32\x03", 2));
    const zorvan::RulesTable rules = mind::Rules();
    QCOMPARE(rules.buttonCaption(3).trimmed(), QStringLiteral("Špeci"));
    // Variant 3 has a caption, and variant 4 does not exist.
    QVERIFY(!rules.exists(4));
}

QTEST_GUILESS_MAIN(TstMindCore)
#include "tst_mind_core.moc"
