// The numbers client and server share: the kinds stay the values on the wire and in the stored
// results, the predicates draw their borders where the tables expect them, and the date formats
// agree with the dates the protocol decodes.

#include "common/activity_names.h"
#include "common/date_formats.h"
#include "common/kinds.h"
#include "protocol/payload.h"

#include <QDateTime>
#include <QTest>

using namespace zorvan;

class TstKinds : public QObject
{
    Q_OBJECT
private slots:
    void kindsKeepTheirNumbers();
    void predicates_data();
    void predicates();
    void protocolDatesUseTheFormats();
};

void TstKinds::kindsKeepTheirNumbers()
{
    // Stored in contest_results and sent in table requests: these numbers must never move.
    QCOMPARE(int(GameKind::Piskvorky), 0);
    QCOMPARE(int(GameKind::Hexamino), kGameKindCount - 1);
    QCOMPARE(int(ContestKind::Datlotest), 20);
    QCOMPARE(int(ContestKind::Mind), 21);
    QCOMPARE(int(ContestKind::Zezurudo), 22);
    QCOMPARE(int(ContestKind::Naboj), 23);
    QCOMPARE(ActivityName(ContestKind::Datlotest), QStringLiteral("Ďatľotest"));
    QCOMPARE(ActivityName(ContestKind::Zezurudo), QStringLiteral("Zezurudo"));
}

void TstKinds::predicates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("solo");
    QTest::newRow("below") << -1 << false << false;
    QTest::newRow("gomoku") << 0 << true << false;
    QTest::newRow("hexamino") << 7 << true << false;
    QTest::newRow("after the games") << 8 << false << false;
    QTest::newRow("typing") << 20 << false << true;
    QTest::newRow("zezurudo") << 22 << false << true;
    QTest::newRow("puzzles") << 23 << false << false;
    QTest::newRow("all matches") << 255 << false << false;
}

void TstKinds::predicates()
{
    QFETCH(int, kind);
    QFETCH(bool, game);
    QFETCH(bool, solo);
    QCOMPARE(IsGameKind(kind), game);
    QCOMPARE(IsSoloContestKind(kind), solo);
}

void TstKinds::protocolDatesUseTheFormats()
{
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 30, 15));
    const QDateTime midnight(QDate(2024, 3, 6), QTime(0, 0));
    for (const QDateTime& when : {noon, midnight}) {
        PayloadWriter w;
        w.WriteDateTime(when);
        PayloadReader r(w.bytes());
        QString text;
        QVERIFY(r.ReadDateTime(text));
        const QString expected = when.time() == QTime(0, 0) ? when.toString(QLatin1String(kDateFormat))
                                                            : when.toString(QLatin1String(kDateTimeFormat));
        QCOMPARE(text, expected);
    }
}

QTEST_GUILESS_MAIN(TstKinds)
#include "tst_kinds.moc"
