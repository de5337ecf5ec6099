// Damaged module files: reading stops with the damage message, keeps what was read, stays within
// the file's size and writes nothing outside "Moduly".

#include "module_format.h"
#include "module_samples.h"
#include "module_test_util.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan::creator;
using namespace zorvan::creator::test;

// Each slot reads a damaged copy of one module built in initTestCase, which also records the byte
// offsets that the truncation and flip loops compare against.
class TestModuleDamage : public QObject
{
    Q_OBJECT

private:
    // Holds the sample module's source files under "zdroj" and is the extraction base for the
    // reads that do not make their own directory; it lives as long as the test object.
    QTemporaryDir m_dir;
    QByteArray m_valid; // a small module holding every class
    // A cut exactly at this size leaves a header with no objects, which the truncation test
    // accepts as readable.
    qint64 m_headerSize = 0;
    // Taken from the module before the extra cell is set; a cut one byte past it is accepted by
    // the truncation test as a readable file.
    qint64 m_supplementAt = 0; // where the cell supplement starts
    // The video record is the half-open range [m_videoStart, m_videoEnd), measured as the written
    // size with the first three objects and then with the first four.
    qint64 m_videoStart = 0;   // the video object's record
    qint64 m_videoEnd = 0;
    // Worked example: with a 2000-byte m_valid, "navyse" fills bytes 1994 to 1999 and its length
    // byte is at 1993.
    qint64 m_lastString = 0; // the length byte of the file's last string (a supplement cell)

    // Writing videos out costs disk time, so damage elsewhere is read without extracting them.
    bool touchesVideo(qint64 at) const { return at >= m_videoStart && at < m_videoEnd; }

    // Everything under base lies in base/Moduly.
    static bool onlyModulyWritten(const QString& base)
    {
        // Only the top level is listed, so a base with nothing written at all passes as well as
        // one holding just "Moduly".
        const QStringList top = QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        return top.isEmpty() || top == QStringList{QStringLiteral("Moduly")};
    }

    // The one error text that every failing read in this file must return, built once on the first
    // call.
    static const QString& damaged()
    {
        static const QString text = QStringLiteral("Súbor modulu skuska.zmx je poškodený");
        return text;
    }

private slots:
    void initTestCase()
    {
        // The object at index 3 must be the video and the one at index 4 the table; the offset
        // code below relies on this order.
        Module m = sampleModule(m_dir.filePath(QStringLiteral("zdroj")), 300);
        m.page.icon = ModuleImage::fromImage(sampleImage(4, 4), ModuleImage::Icon);
        // Images are filled in so that the picture, glyph and icon bytes are part of the file and
        // get cut and flipped too.
        for (ModuleObject& o : m.objects) {
            if (o.objectClass == ObjectClass::Picture)
                o.picture = ModuleImage::fromImage(sampleImage(4, 4));
            if (o.objectClass == ObjectClass::Button)
                o.glyph = ModuleImage::fromImage(sampleImage(2, 2), ModuleImage::Bitmap);
            if (o.objectClass == ObjectClass::Table)
                o.colCount = 4; // makes a cell supplement
        }
        // Measured before setCell adds the extra cell, so this size and m_valid differ only by
        // that cell's data.
        m_supplementAt = writeBytes(m).size();
        Module upTo = m;
        upTo.objects.resize(3);
        // Guards the offset trick: the fourth object, appended next, is then the one whose record
        // spans from m_videoStart to m_videoEnd.
        QCOMPARE(upTo.objects.last().objectClass, ObjectClass::Picture);
        m_videoStart = writeBytes(upTo).size();
        upTo.objects.append(m.objects[3]);
        m_videoEnd = writeBytes(upTo).size();
        // The cell is set last so that "navyse" is the final string of m_valid, which m_lastString
        // depends on.
        m.objects[4].setCell(3, 0, QStringLiteral("navyse"));
        m_valid = writeBytes(m);
        m_lastString = m_valid.size() - 1 - qsizetype(qstrlen("navyse"));
        // Keeps the byte-by-byte loops bounded: each of them makes fewer than 6000 reads.
        QVERIFY(m_valid.size() > 0 && m_valid.size() < 6000);
        m_headerSize = Bytes().header(m.header).size();
    }

    // Cuts the file at every length from 0 up to one byte short of the whole file and reads each
    // prefix.
    void everyTruncationIsDamagedOrAWholeFile()
    {
        QTemporaryDir base;
        int previousObjects = 0;
        for (qsizetype length = 0; length < m_valid.size(); ++length) {
            const QByteArray prefix = m_valid.left(length);
            Module read;
            // The last byte kept is length - 1, so videos are extracted only when the cut lands
            // inside the video record; for length 0 the index -1 is below the range.
            ModuleReadResult result = readBytes(prefix, read, base.path(), touchesVideo(length - 1));
            const int objects = int(read.objects.size());
            // The object count must never fall as the prefix grows.
            QVERIFY(objects >= previousObjects); // what was read before the cut stays
            previousObjects = objects;
            if (result.ok) {
                // Past the video record the first read skipped extraction, so the prefix is read
                // again without that flag before it is written back.
                if (length > m_videoEnd) { // the video is needed to write the module back
                    read = Module();
                    result = readBytes(prefix, read, base.path());
                }
                // Only a cut between records leaves a whole file, and that one writes back unchanged;
                // strings cut off by the end read as empty, so a cut inside a table's cells (the
                // strings that end its record) or inside the file's last string reads too.
                const bool inCells = !read.objects.isEmpty() && read.objects.last().objectClass == ObjectClass::Table;
                // The length goes into the failure message so that a failing cut can be found
                // again.
                QVERIFY2(length == m_headerSize || length == m_supplementAt + 1 || length >= m_lastString ||
                             inCells || writeBytes(read) == prefix,
                         qPrintable(QString::number(length)));
            } else {
                // Any prefix that does not read must fail with exactly the damage text, not some
                // other error.
                QCOMPARE(result.error, damaged());
            }
        }
        // Checked once after all prefixes, since they all share the one base directory.
        QVERIFY(onlyModulyWritten(base.path()));
    }

    // A pass that changes one byte at each offset, then 2000 rounds of four random bytes from a
    // fixed seed, so a failing round can be repeated.
    void flippedBytesNeverCrash()
    {
        QTemporaryDir base;
        QRandomGenerator random(20240611);
        for (qsizetype at = 0; at < m_valid.size(); ++at) {
            QByteArray bytes = m_valid;
            // Even offsets flip only the top bit (0x80) and odd offsets invert the whole byte
            // (0xFF).
            bytes[at] = char(bytes[at] ^ (at % 2 ? 0xFF : 0x80));
            Module read;
            const ModuleReadResult result = readBytes(bytes, read, base.path(), touchesVideo(at));
            // A flipped byte may still give a readable module, but a failure must be the damage
            // text.
            QVERIFY(result.ok || result.error == damaged());
            // Decoding every picture that was accepted checks that the read left no image data
            // that breaks the decoder.
            for (const ModuleObject& o : read.objects)
                (void)o.picture.toImage();
        }
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes = m_valid;
            for (int n = 0; n < 4; ++n)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
            Module read;
            // The result is not checked here, only that the read returns; every twentieth round
            // also extracts videos.
            readBytes(bytes, read, base.path(), round % 20 == 0);
        }
        QVERIFY(onlyModulyWritten(base.path()));
    }

    void unknownClassStopsAndKeepsEarlierObjects_data()
    {
        QTest::addColumn<int>("classByte");
        for (int b : {1, 3, 5, 13, 100, 254})
            QTest::newRow(qPrintable(QString::number(b))) << b;
    }
    // After one good label the class byte is followed by 40 zero bytes, so the read has data after
    // it and fails on the byte itself rather than on the end of the file.
    void unknownClassStopsAndKeepsEarlierObjects()
    {
        QFETCH(int, classByte);
        Module m;
        m.objects.append(ModuleObject::create(ObjectClass::Label, QStringLiteral("RiadkovyPopis1")));
        QByteArray bytes = writeBytes(m);
        bytes.append(char(classByte));
        bytes.append(QByteArray(40, '\0'));
        Module read;
        const ModuleReadResult result = readBytes(bytes, read, m_dir.path());
        QVERIFY(!result.ok);
        QCOMPARE(result.error, damaged());
        // The label read before the bad byte stays in the module.
        QCOMPARE(read.objects.size(), 1);
        QCOMPARE(read.objects[0].name, QStringLiteral("RiadkovyPopis1"));
    }

    // Counts, lengths and offsets that would reach past the end are refused before anything is
    // reserved for them.
    void oversizedFieldsAreDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray head = writeBytes(Module());
        // Each row is an empty module's bytes followed by the common part of an object record
        // named X1, then the class fields that carry the bad value.
        const auto common = [&](ObjectClass cls) {
            return Bytes().raw(head).common(ModuleObject::create(cls, QStringLiteral("X1")));
        };
        QTest::newRow("memo lines")
            << common(ObjectClass::Memo).i32(0x7FFFFFFE).str(QStringLiteral("a")).bytes();
        QTest::newRow("test answers") << common(ObjectClass::TestQuestion).str({}).i32(0x7FFFFFF0).bytes();
        QTest::newRow("picture end past file")
            << common(ObjectClass::Picture).i64(1LL << 40).u8(4).raw("\xFF\xD8").bytes();
        QTest::newRow("picture end before data")
            << common(ObjectClass::Picture).i64(3).u8(4).raw("\xFF\xD8").bytes();
        QTest::newRow("negative end") << common(ObjectClass::Picture).i64(-1).u8(0).bytes();
        QTest::newRow("video size")
            << common(ObjectClass::Video).str(QStringLiteral("v.avi")).i64(1LL << 50).raw("abc").bytes();
        QTest::newRow("negative video size")
            << common(ObjectClass::Video).str(QStringLiteral("v.avi")).i64(-5).bytes();
        Bytes table = common(ObjectClass::Table);
        // Two large counts open the table record, followed by a short tail of fields far smaller
        // than any list those counts would describe.
        table.i32(0x40000000).i32(0x40000000).i32(0).u8(0).u8(0).u8(0).i32(64).u8(1);
        QTest::newRow("column widths") << table.bytes();
        Bytes cells = common(ObjectClass::Table);
        const ModuleObject t = ModuleObject::create(ObjectClass::Table);
        // This record goes further than the "column widths" row, on through a font and one string,
        // before its bytes run out.
        cells.i32(0x10000)
            .i32(0x10000)
            .i32(0)
            .u8(0)
            .u8(0)
            .u8(0)
            .i32(64)
            .u8(0)
            .i32(24)
            .u8(0)
            .i32(1)
            .i32(1)
            .i32(0)
            .i32(1)
            .i16(31)
            .u8(0)
            .font(t.font)
            .str(QStringLiteral("x"));
        QTest::newRow("cell block") << cells.bytes();
        // A length byte of 200 is followed by only six bytes.
        QTest::newRow("string past end") << Bytes().raw(head).u8(0).u8(200).raw("kratke").bytes();
        QTest::newRow("supplement count")
            << Bytes().raw(head).u8(kCellSupplementMarker).i32(0).i32(0x7FFFFFFF).bytes();
        // The supplement marker with a zero count after the empty module, which holds no objects
        // at all.
        QTest::newRow("supplement not a table")
            << Bytes().raw(head).u8(kCellSupplementMarker).i32(0).i32(0).bytes();
    }
    void oversizedFieldsAreDamage()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir base;
        Module read;
        const ModuleReadResult result = readBytes(bytes, read, base.path());
        QVERIFY(!result.ok);
        QCOMPARE(result.error, damaged());
        // Not even "Moduly" may be made, because each row must be refused before anything is
        // extracted.
        QVERIFY(QDir(base.path()).isEmpty());
    }

    void damagedFileNamesTheFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("zly.zmx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the first half of the valid module goes to disk.
        f.write(m_valid.left(m_valid.size() / 2));
        f.close();
        Module read;
        const ModuleReadResult result = ModuleReader::readFile(path, read, {m_dir.path(), false});
        // The message names the path with native separators, not the name used by readBytes.
        QCOMPARE(result.error, ModuleReader::damagedMessage(QDir::toNativeSeparators(path)));
        QVERIFY(result.error.startsWith(QStringLiteral("Súbor modulu ")));
        // A half file still yields the objects that lie wholly in its first half.
        QVERIFY(!read.objects.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestModuleDamage)
#include "tst_module_damage.moc"
