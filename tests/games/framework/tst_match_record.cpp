// The member's record of finished matches: what is written comes back the same, newest first,
// and a line a crash cut short or a hand changed is skipped while every other line stays.

#include "games/framework/match_record.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;

namespace {

// Builds a finished match whose only varying fields are number, end time and result, so records
// can be told apart and compared whole.
MatchRecord sample(qint32 number, const QDateTime& ended, MatchRecord::Result result = MatchRecord::Result::Won)
{
    MatchRecord r;
    r.kind = 2;
    r.variant = 1;
    r.number = number;
    r.ownFirst = false;
    r.ownNick = QByteArray("Jano\x9a", 5); // cp1250 "Janoš"
    r.ownPicture = 3;
    r.opponentNick = "Fero";
    r.opponentPicture = 517;
    r.ended = ended;
    r.result = result;
    // Each move pairs a side with its text; the first two texts end in the digits 899 and 900, and
    // the last has no digits, which gives clockOf its empty case below.
    r.moves = {{1, QByteArray("\x04\x04\x34" "899", 6)}, {0, QByteArray("\x04\x03\x0c" "900", 6)},
               {1, QByteArray("\xff\x05", 2)}};
    return r;
}

} // namespace

class TestMatchRecord : public QObject
{
    Q_OBJECT

private slots:
    void roundTripNewestFirst()
    {
        QTemporaryDir dir;
        const QDateTime t0(QDate(2026, 3, 1), QTime(10, 0, 0));
        const MatchRecord older = sample(7, t0);
        const MatchRecord newer = sample(8, t0.addSecs(60), MatchRecord::Result::Draw);
        const MatchRecord sameSecond = sample(9, t0.addSecs(60), MatchRecord::Result::Interrupted);
        // Each append adds one record to the file in the given folder, in the order older, newer,
        // sameSecond.
        for (const MatchRecord& r : {older, newer, sameSecond})
            QVERIFY(MatchRecordFile::append(dir.filePath(QStringLiteral("Jano")), r));
        const QList<MatchRecord> read = MatchRecordFile::read(dir.filePath(QStringLiteral("Jano")));
        QCOMPARE(read.size(), 3);
        // sameSecond ends in the same second as newer but was appended after it, and still comes
        // first, so on equal end times the later append is read first.
        QCOMPARE(read[0], sameSecond);
        QCOMPARE(read[1], newer);
        QCOMPARE(read[2], older);
        QCOMPARE(MatchRecord::clockOf(read[2].moves[0]), std::optional<qint32>(899));
        QCOMPARE(MatchRecord::clockOf(read[2].moves[2]), std::nullopt);
        // The opponent picture 517 is 0x0205, written low byte first as 0x05 then 0x02, then 'o'
        // because ownFirst is false, then the opponent's nick.
        QCOMPARE(read[2].startText(), QByteArray("\x05\x02o", 3) + "Fero");
    }

    void badLinesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("torn by a crash") << QByteArray("cut");
        QTest::newRow("changed by hand") << QByteArray("flip");
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("binary") << QByteArray("binary");
    }

    void badLinesAreSkipped()
    {
        QFETCH(QByteArray, damage);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QDateTime t0(QDate(2026, 3, 1), QTime(10, 0, 0));
        QVERIFY(MatchRecordFile::append(folder, sample(1, t0)));
        QFile file(QDir(folder).filePath(MatchRecordFile::fileName()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const QByteArray second = sample(2, t0.addSecs(5)).encode();
        // Each case puts one damaged line between two good records: half a line with no end, a
        // whole line with one character of the opponent's nick changed, tab-separated junk, or
        // bytes that are not text.
        if (damage == "cut")
            bytes += second.left(second.size() / 2); // no line end: the crash came mid-line
        else if (damage == "flip")
            bytes += QByteArray(second).replace("4665726f", "4665726e") + '\n'; // "Fern"
        else if (damage == "garbage")
            bytes += "Z1\t\t\t\t\n\t\n";
        else
            bytes += QByteArray("\0\xff\x01\n", 4);
        // The file is rewritten from empty, so it holds the first good record followed by the
        // damage.
        QVERIFY(file.resize(0));
        QVERIFY(file.write(bytes) == bytes.size());
        file.close();
        // A later match goes on its own line and is read.
        QVERIFY(MatchRecordFile::append(folder, sample(3, t0.addSecs(10))));
        const QList<MatchRecord> read = MatchRecordFile::read(folder);
        // Only matches 3 and 1 come back, newest first, and the damaged line between them costs
        // neither neighbour.
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].number, 3);
        QCOMPARE(read[1].number, 1);
    }

    void nothingToRead()
    {
        QTemporaryDir dir;
        // A folder with nothing written and an empty path both read as no records, and appending
        // to an empty path reports failure.
        QVERIFY(MatchRecordFile::read(dir.filePath(QStringLiteral("nobody"))).isEmpty());
        QVERIFY(MatchRecordFile::read(QString()).isEmpty());
        QVERIFY(!MatchRecordFile::append(QString(), sample(1, QDateTime::currentDateTime())));
    }
};

QTEST_GUILESS_MAIN(TestMatchRecord)
#include "tst_match_record.moc"
