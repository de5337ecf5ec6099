// Writing and reading module files: every class's properties survive, and the layouts the format
// fixes (header, page record, memo lines, table cells, images, videos) come out byte for byte.

#include "module_format.h"
#include "module_property.h"
#include "module_samples.h"
#include "module_test_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan::creator;
using namespace zorvan::creator::test;

// Each private slot is one QtTest case, run in declaration order, and a slot ending in _data
// supplies its rows. m_dir lives as long as the test object, so files left in it by one case are
// still there for later ones; cases that need an empty directory make their own QTemporaryDir.
class TestModuleFile : public QObject
{
    Q_OBJECT

private:
    // Shared scratch directory, removed with the test object. Cases pass its path as the base for
    // reading or as the place for sample files.
    QTemporaryDir m_dir;
    // Only builds a path string under m_dir and creates nothing. The sample functions receive it
    // as the place their source files live in.
    QString sourceDir() const { return m_dir.filePath(QStringLiteral("zdroj")); }

    // Gives an empty array when the file cannot be opened, so a missing file and an empty file
    // compare the same here.
    static QByteArray fileContent(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static Module withObject(const ModuleObject& obj)
    {
        Module m;
        // A module has a single page field and a list for everything else, so a page sample must
        // go into page to be written as the page record.
        if (obj.objectClass == ObjectClass::Page)
            m.page = obj;
        else
            m.objects.append(obj);
        return m;
    }

private slots:
    // One row per class that allClasses() yields, named by className. The class travels as an int
    // and is cast back in the test.
    void everyClassRoundTrips_data()
    {
        QTest::addColumn<int>("cls");
        for (ObjectClass cls : allClasses())
            QTest::newRow(qPrintable(className(cls))) << int(cls);
    }
    void everyClassRoundTrips()
    {
        QFETCH(int, cls);
        const ObjectClass objectClass = ObjectClass(cls);
        // Built with sourceDir(), so any file the sample points at lies under m_dir, apart from
        // the fresh base that reading uses below.
        const ModuleObject original = sampleObject(objectClass, sourceDir());
        // A freshly created object of the same class, used only to prove that every sample value
        // differs from its default.
        const ModuleObject defaults = ModuleObject::create(objectClass);
        const QByteArray bytes = writeBytes(withObject(original));
        QVERIFY(!bytes.isEmpty());

        // A separate base per row, so files extracted while reading one class cannot meet those of
        // another row or of m_dir.
        QTemporaryDir base;
        Module read;
        const ModuleReadResult result = readBytes(bytes, read, base.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        // No warnings means every file the sample references was found and embedded.
        QVERIFY(result.warnings.isEmpty());
        // QList::value(0) gives a default object when nothing was read, so a missing record fails
        // the class comparison below instead of crashing.
        const ModuleObject& back = objectClass == ObjectClass::Page ? read.page : read.objects.value(0);
        QCOMPARE(int(back.objectClass), cls);

        for (int code : storedProperties(objectClass)) {
            const ModuleProperty* p = findProperty(code);
            QVERIFY(p);
            // A sample value equal to the default would hide a property that is never written.
            QVERIFY2(p->value(original) != p->value(defaults), qPrintable(QString::number(code)));
            // For code 83 the checks go to the video fields instead. Reading places the file under
            // modulesDir(base), so the full path differs from the original while the bare name and
            // the content must match.
            if (code == 83) {
                QCOMPARE(bareFileName(back.video.fileName), bareFileName(original.video.fileName));
                QCOMPARE(QFileInfo(back.video.fileName).absolutePath(), modulesDir(base.path()));
                QCOMPARE(fileContent(back.video.fileName), fileContent(original.video.fileName));
                QCOMPARE(back.video.storedSize, 150000);
            } else {
                // Every other stored property must read back equal through the same accessor that
                // read the original.
                QVERIFY2(p->value(back) == p->value(original), qPrintable(QString::number(code)));
            }
        }
        QCOMPARE(back.cells(), original.cells());
        // What was read writes back to the same bytes.
        QCOMPARE(writeBytes(read), bytes);
    }

    void wholeModuleRoundTrips()
    {
        // The sample module's files are placed under sourceDir() as well.
        const Module original = sampleModule(sourceDir());
        const QByteArray bytes = writeBytes(original);
        QTemporaryDir base;
        Module read;
        const ModuleReadResult result = readBytes(bytes, read, base.path());
        QVERIFY(result.ok);
        // objectsRead counts the records the reader parsed; the sample module must give eleven.
        QCOMPARE(result.objectsRead, 11);
        QCOMPARE(read.header, original.header);
        QCOMPARE(read.objects.size(), original.objects.size());
        // Only names are compared one by one; the byte equality of the rewrite below covers the
        // remaining fields.
        for (qsizetype i = 0; i < read.objects.size(); ++i)
            QCOMPARE(read.objects[i].name, original.objects[i].name);
        QCOMPARE(writeBytes(read), bytes);
    }

    void authorKeepsTenCharacters()
    {
        Module m;
        // Thirteen characters, two of them outside ASCII.
        m.header.author = QStringLiteral("Dlhoočakávaný");
        Module read;
        QVERIFY(readBytes(writeBytes(m), read, m_dir.path()).ok);
        // The first ten characters survive: "Dlhoočakávaný" becomes "Dlhoočakáv". The cut counts
        // characters, not encoded bytes.
        QCOMPARE(read.header.author, QStringLiteral("Dlhoočakáv"));
    }

    void emptyPageIsHeaderAndPageRecord()
    {
        Module m;
        m.header.author = QStringLiteral("Ďurko");
        // Header fields set to values other than their defaults, so each field must really be
        // written for the bytes to match.
        m.header.authorNumber = -2;
        m.header.name = QStringLiteral("Prázdny");
        m.header.archiveDate = 44927.25;
        m.header.codeProtection = 1;
        m.page.name = QStringLiteral("EduCreator");

        Bytes expected;
        // An empty module is only the header and the page record: common fields, then the colour
        // as its raw 32-bit value.
        expected.header(m.header).common(m.page).i32(m.page.color.raw());
        // The end offset points past itself and the flag: 8 bytes of offset plus 1 flag byte. If
        // the bytes so far are 100, the offset written is 109.
        const qint64 iconEnd = expected.size() + 9;
        // Flag 0 means no image follows, so the font comes directly after the flag.
        expected.i64(iconEnd).u8(0).font(m.page.font);
        QCOMPARE(writeBytes(m), expected.bytes());
    }

    void memoLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        // The stored count is the number of lines minus one: -1 for none, 0 for one line, 2 for
        // three.
        QTest::addColumn<qint32>("storedCount");
        QTest::newRow("none") << QStringList() << -1;
        QTest::newRow("one") << QStringList{QStringLiteral("jediný")} << 0;
        // Empty lines at either end must keep their places, so the count comes from the list and
        // not from its content.
        QTest::newRow("empty lines kept") << QStringList{QString(), QStringLiteral("b"), QString()} << 2;
    }
    void memoLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(qint32, storedCount);
        Module m;
        ModuleObject memo = ModuleObject::create(ObjectClass::Memo, QStringLiteral("TextovyBlok1"));
        memo.lines = lines;
        m.objects.append(memo);

        Bytes expected;
        // The count comes first, then each line as a string.
        expected.common(memo).i32(storedCount);
        for (const QString& line : lines)
            expected.str(line);
        // The literal 1 and 0 bytes are written whatever the memo holds; the remaining bytes come
        // from its fields in this order.
        expected.u8(memo.alignment)
            .i32(memo.color.raw())
            .u8(memo.align)
            .u8(memo.border)
            .u8(memo.bevelKind)
            .u8(memo.bevelInner)
            .u8(memo.bevelOuter)
            .u8(memo.bevelEdges)
            .u8(1)
            .u8(memo.scrollBars)
            .u8(0)
            .font(memo.font);
        // Checked with endsWith, since the header and the page record come before the memo record.
        QVERIFY(writeBytes(m).endsWith(expected.bytes()));

        Module read;
        QVERIFY(readBytes(writeBytes(m), read, m_dir.path()).ok);
        // Reading gives back the same list, empty strings included.
        QCOMPARE(read.objects.value(0).lines, lines);
    }

    // Table record after the common fields, for a table with default sizes.
    static Bytes tableRecord(const ModuleObject& t)
    {
        // With default sizes, each default width or height is followed only by the fixed byte
        // shown. The options go out as 16 bits and the font closes the record; the cell block
        // follows it.
        Bytes b;
        b.common(t)
            .i32(t.colCount)
            .i32(t.rowCount)
            .i32(t.color.raw())
            .u8(t.align)
            .u8(t.border)
            .u8(1)
            .i32(t.colWidths.defaultSize)
            .u8(0)
            .i32(t.rowHeights.defaultSize)
            .u8(0)
            .i32(t.fixedCols)
            .i32(t.fixedRows)
            .i32(t.fixedColor.raw())
            .i32(t.gridLineWidth)
            .i16(qint16(t.options))
            .u8(t.scrollBars)
            .font(t.font);
        return b;
    }

    void squareTableCellOrder()
    {
        ModuleObject t = ModuleObject::create(ObjectClass::Table, QStringLiteral("Tabulka1"));
        t.colCount = 2;
        t.rowCount = 2;
        // setCell takes the column first, then the row.
        t.setCell(0, 0, QStringLiteral("a"));
        t.setCell(0, 1, QStringLiteral("b"));
        t.setCell(1, 0, QStringLiteral("c"));
        t.setCell(1, 1, QStringLiteral("d"));
        Bytes expected = tableRecord(t);
        // The cell block is column-major: a (0,0), b (0,1), c (1,0), d (1,1).
        expected.str(QStringLiteral("a"))
            .str(QStringLiteral("b"))
            .str(QStringLiteral("c"))
            .str(QStringLiteral("d"));
        const QByteArray bytes = writeBytes(withObject(t));
        QVERIFY(bytes.endsWith(expected.bytes()));

        Module read;
        QVERIFY(readBytes(bytes, read, m_dir.path()).ok);
        // Reading must rebuild the same cells from that order.
        QCOMPARE(read.objects.value(0).cells(), t.cells());
    }

    void wideTableKeepsEveryCell()
    {
        ModuleObject t = ModuleObject::create(ObjectClass::Table, QStringLiteral("Tabulka1"));
        t.colCount = 3;
        t.rowCount = 2;
        // Three columns over two rows, so the columns outnumber the rows and the block cannot hold
        // every cell.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 2; ++r)
                t.setCell(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));

        // The cell block: (0,0) (0,1) (0,2) (1,0) (1,1) (1,2) as (column, row); row 2 does not exist.
        Bytes block = tableRecord(t);
        // The block has rowCount slots per outer index: column 0 gives c0r0, c0r1 and an empty
        // slot, column 1 the same, and column 2 does not fit.
        block.str(QStringLiteral("c0r0"))
            .str(QStringLiteral("c0r1"))
            .str(QString())
            .str(QStringLiteral("c1r0"))
            .str(QStringLiteral("c1r1"))
            .str(QString());
        // Column 2 lies beyond the row count: it follows the last object, for record 1.
        Bytes supplement;
        // After the marker and the record number 1 come the value 2 and two entries of column, row
        // and text: (2,0) "c2r0" and (2,1) "c2r1".
        supplement.u8(kCellSupplementMarker)
            .i32(1)
            .i32(2)
            .i32(2)
            .i32(0)
            .str(QStringLiteral("c2r0"))
            .i32(2)
            .i32(1)
            .str(QStringLiteral("c2r1"));
        const QByteArray bytes = writeBytes(withObject(t));
        // The supplement is the last thing in the file, right after the table's cell block.
        QVERIFY(bytes.endsWith(block.bytes() + supplement.bytes()));

        Module read;
        QVERIFY(readBytes(bytes, read, m_dir.path()).ok);
        QCOMPARE(read.objects.value(0).cells(), t.cells());

        // A file without the supplement reads as the cell block alone gives it.
        Module plain;
        // Without the supplement the file still reads: cells from the block are kept, and column 2
        // stays empty.
        QVERIFY(readBytes(bytes.chopped(supplement.size()), plain, m_dir.path()).ok);
        QCOMPARE(plain.objects.value(0).cell(1, 1), QStringLiteral("c1r1"));
        QCOMPARE(plain.objects.value(0).cell(2, 0), QString());
    }

    void columnWidthsListedOnlyWhenOneDiffers()
    {
        ModuleObject t = ModuleObject::create(ObjectClass::Table, QStringLiteral("Tabulka1"));
        t.colCount = 2;
        t.rowCount = 1;
        // Every width equals the default, so nothing beyond the default layout is written.
        t.colWidths = TableSizes{64, {64, 64}};
        // The two empty strings are the two cell slots of a 2×1 table.
        QVERIFY(writeBytes(withObject(t)).endsWith(tableRecord(t).bytes() + Bytes().str({}).str({}).bytes()));

        // One width now differs, so the list must be stored and must read back whole.
        t.colWidths.sizes = {64, 90};
        Module read;
        QVERIFY(readBytes(writeBytes(withObject(t)), read, m_dir.path()).ok);
        QCOMPARE(read.objects.value(0).colWidths.sizes, (QList<qint16>{64, 90}));
    }

    void pictureWithoutImage()
    {
        ModuleObject pic = ModuleObject::create(ObjectClass::Picture, QStringLiteral("Obrazok1"));
        Module m = withObject(pic);
        const QByteArray bytes = writeBytes(m);
        Bytes prefix;
        // An empty module's bytes are the header plus the page record, which is the prefix before
        // any single object record.
        prefix.raw(writeBytes(Module())).common(pic);
        const qint64 at = prefix.size();
        // The end offset is read as little-endian and points just past itself and the flag. If at
        // is 200, it holds 209, the flag sits at 208 and the file is 214 bytes long.
        QCOMPARE(qFromLittleEndian<qint64>(bytes.constData() + at), at + 9);
        QCOMPARE(quint8(bytes[at + 8]), quint8(0));
        // Five more bytes follow the flag, and the picture record ends there.
        QCOMPARE(bytes.size(), at + 9 + 5);
    }

    void jpegPictureSurvives()
    {
        const QImage source = sampleImage(64, 48);
        ModuleObject pic = ModuleObject::create(ObjectClass::Picture, QStringLiteral("Obrazok1"));
        pic.picture = ModuleImage::fromImage(source);
        // fromImage without a kind chooses JPEG.
        QCOMPARE(pic.picture.kind(), quint8(ModuleImage::Jpeg));
        // The stored data starts with the JPEG start-of-image marker.
        QVERIFY(pic.picture.data().startsWith("\xFF\xD8\xFF"));

        Module read;
        QVERIFY(readBytes(writeBytes(withObject(pic)), read, m_dir.path()).ok);
        const ModuleImage& back = read.objects.value(0).picture;
        // The stored bytes come back unchanged, not re-encoded.
        QCOMPARE(back, pic.picture);
        const QImage decoded = back.toImage();
        QCOMPARE(decoded.size(), source.size());
        // Corners and centre are compared with a tolerance below 16 per channel, since JPEG is
        // lossy.
        for (QPoint p : {QPoint(0, 0), QPoint(63, 0), QPoint(32, 24), QPoint(0, 47), QPoint(63, 47)}) {
            const QColor a = decoded.pixelColor(p), b = source.pixelColor(p);
            QVERIFY2(qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 &&
                         qAbs(a.blue() - b.blue()) < 16,
                     qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        }
    }

    void bitmapUnderJpegKindReadsAsBitmap()
    {
        // Older writers stored every picture under kind 4, bitmaps included.
        ModuleObject pic = ModuleObject::create(ObjectClass::Picture, QStringLiteral("Obrazok1"));
        pic.picture = ModuleImage::fromImage(sampleImage(8, 8), ModuleImage::Bitmap);
        QByteArray bytes = writeBytes(withObject(pic));
        // The literal is split because "\x01BM" would read B as part of the hex escape. The length
        // 3 is given explicitly. Byte 1 is the kind, and "BM" starts the bitmap data.
        const qsizetype kindAt = bytes.indexOf(QByteArray("\x01"
                                                          "BM",
                                                          3));
        QVERIFY(kindAt > 0);
        // The kind byte is overwritten with 4 in place, leaving the bitmap data as it was.
        bytes[kindAt] = 4;
        Module read;
        QVERIFY(readBytes(bytes, read, m_dir.path()).ok);
        // The reader goes by the data, not the stored kind, and reports Bitmap.
        QCOMPARE(read.objects.value(0).picture.kind(), quint8(ModuleImage::Bitmap));
        QCOMPARE(read.objects.value(0).picture.toImage().size(), QSize(8, 8));
        // Written back under the kind that says what it is.
        QVERIFY(writeBytes(read).contains(QByteArray("\x01"
                                                     "BM",
                                                     3)));
    }

    void brokenJpegIsANullImage()
    {
        ModuleObject pic = ModuleObject::create(ObjectClass::Picture, QStringLiteral("Obrazok1"));
        QByteArray jpeg = encodeJpegSample();
        // Half the JPEG is dropped, and an end-of-image marker is placed early at offsets 40 and
        // 41.
        jpeg.truncate(jpeg.size() / 2);
        jpeg[40] = char(0xFF);
        jpeg[41] = char(0xD9);
        pic.picture = ModuleImage::fromStored(ModuleImage::Jpeg, jpeg);
        Module read;
        // The damaged image does not stop the file from reading.
        QVERIFY(readBytes(writeBytes(withObject(pic)), read, m_dir.path()).ok);
        (void)read.objects.value(0).picture.toImage(); // must simply not abort
        // Bytes that start like a JPEG but hold nothing decodable give a null QImage.
        QCOMPARE(ModuleImage::fromStored(ModuleImage::Jpeg, QByteArray("\xFF\xD8\xFF garbage")).toImage(),
                 QImage());
    }
    // A 32×32 sample encoded as JPEG, whose raw bytes the tests can cut or pad.
    static QByteArray encodeJpegSample() { return ModuleImage::fromImage(sampleImage(32, 32)).data(); }

    void glyphWithFlagBeforeOffsetReads()
    {
        // The other arrangement of an optional image: flag, then end offset and image when present.
        ModuleObject button = ModuleObject::create(ObjectClass::Button, QStringLiteral("Tlacidlo1"));
        const ModuleImage glyph = ModuleImage::fromImage(sampleImage(16, 16), ModuleImage::Bitmap);
        Bytes b;
        // Prefix, common fields and the caption "OK", after which the optional glyph starts.
        b.raw(writeBytes(Module())).common(button).str(QStringLiteral("OK"));
        // The end offset skips the flag byte, the 8-byte offset and the image data.
        const qint64 end = b.size() + 9 + glyph.data().size();
        // Flag 1 first, then the offset and the bitmap: the reverse of the picture layout above.
        b.u8(1).i64(end).raw(glyph.data());
        // Fixed trailing fields of the button record; the -1 among them must read back as margin.
        b.i32(1).u8(0).u8(0).i32(-1).i32(4).u8(0).u8(1).font(button.font);
        Module read;
        const ModuleReadResult result = readBytes(b.bytes(), read, m_dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(read.objects.value(0).glyph, glyph);
        QCOMPARE(read.objects.value(0).caption, QStringLiteral("OK"));
        QCOMPARE(read.objects.value(0).margin, -1);
    }

    void videoGoesIntoModulyUnderItsBareName_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("expected");
        // Each row expects only the bare name, whatever directory, drive or parent steps the
        // stored name carries.
        QTest::newRow("plain") << QStringLiteral("film.avi") << QStringLiteral("film.avi");
        QTest::newRow("windows path") << QStringLiteral("C:\\Videa\\film.avi") << QStringLiteral("film.avi");
        QTest::newRow("climbing out") << QStringLiteral("..\\..\\..\\film.avi") << QStringLiteral("film.avi");
        QTest::newRow("unix absolute") << QStringLiteral("/etc/film.avi") << QStringLiteral("film.avi");
        QTest::newRow("drive relative") << QStringLiteral("D:film.avi") << QStringLiteral("film.avi");
    }
    void videoGoesIntoModulyUnderItsBareName()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, expected);
        QTemporaryDir base;
        // 70000 bytes of video content, embedded right after the stored name and its 64-bit size.
        const QByteArray content(70000, 'v');
        Bytes b;
        b.raw(writeBytes(Module()));
        const ModuleObject v = ModuleObject::create(ObjectClass::Video, QStringLiteral("Video1"));
        // The record is built by hand so that any stored name can be written, including paths no
        // writer would produce.
        b.common(v)
            .str(storedName)
            .i64(content.size())
            .raw(content)
            .u8(0)
            .i32(0)
            .i32(1)
            .i32(0)
            .u8(0)
            .u8(0)
            .i32(v.color.raw())
            .i32(0)
            .u8(0);
        Module read;
        const ModuleReadResult result = readBytes(b.bytes(), read, base.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        const QString target = QDir(modulesDir(base.path())).filePath(expected);
        // The file lands in modulesDir(base) under the bare name, and the object points at it.
        QCOMPARE(read.objects.value(0).video.fileName, target);
        QCOMPARE(fileContent(target), content);
        // Only Moduly appears in base, so no file was created outside it.
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Moduly"});
    }

    void videoNeverOverwritesAModuleOrADevice_data()
    {
        QTest::addColumn<QString>("storedName");
        // Each name would hit the existing module once case, trailing dots or trailing blanks are
        // ignored, or it names a Windows device, with or without a directory or an extension.
        QTest::newRow("module") << QStringLiteral("iny.zmx");
        QTest::newRow("module in capitals") << QStringLiteral("iny.ZMX");
        QTest::newRow("trailing dot") << QStringLiteral("iny.zmx.");
        QTest::newRow("trailing blank") << QStringLiteral("iny.zmx ");
        QTest::newRow("trailing dots and blanks") << QStringLiteral("film.avi . .");
        QTest::newRow("console") << QStringLiteral("CON");
        QTest::newRow("null device with extension") << QStringLiteral("nul.avi");
        QTest::newRow("serial port") << QStringLiteral("C:\\Videa\\com1.avi");
        QTest::newRow("printer port") << QStringLiteral("LPT9");
    }
    void videoNeverOverwritesAModuleOrADevice()
    {
        QFETCH(QString, storedName);
        QTemporaryDir base;
        QDir().mkpath(modulesDir(base.path()));
        // A module file with known content, which must survive the read.
        const QString module = QDir(modulesDir(base.path())).filePath(QStringLiteral("iny.zmx"));
        QFile f(module);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("povodny");
        f.close();
        Bytes b;
        b.raw(writeBytes(Module()));
        const ModuleObject v = ModuleObject::create(ObjectClass::Video, QStringLiteral("Video1"));
        b.common(v)
            .str(storedName)
            .i64(3)
            .raw("abc")
            .u8(0)
            .i32(0)
            .i32(1)
            .i32(0)
            .u8(0)
            .u8(0)
            .i32(v.color.raw())
            .i32(0)
            .u8(1);
        Module read;
        const ModuleReadResult result = readBytes(b.bytes(), read, base.path());
        QVERIFY(result.ok);
        // The refusal is a warning, not an error: the read still succeeds.
        QCOMPARE(result.warnings, QStringList{QStringLiteral("Nie je možné vytvoriť súbor ") + storedName});
        QVERIFY(read.objects.value(0).transparent); // reading went on after the skipped content
        QCOMPARE(fileContent(module), QByteArray("povodny"));
        QCOMPARE(QDir(modulesDir(base.path())).entryList(QDir::Files), QStringList{"iny.zmx"});
        // embeddedVideoPath gives no path for any of these names.
        QVERIFY(embeddedVideoPath(base.path(), storedName).isEmpty());
    }

    void formatByteIsWrittenAsZero()
    {
        Module m;
        // Any format value in memory is ignored by the writer.
        m.header.format = 7; // as a foreign file may hold it
        const QByteArray bytes = writeBytes(m);
        // The format byte is the first byte of the file.
        QCOMPARE(bytes.at(0), char(0));
    }

    void stringsCutOffAtTheEndReadAsEmpty()
    {
        // A table as the last record, its cell block cut off by the end of the file.
        ModuleObject table = ModuleObject::create(ObjectClass::Table, QStringLiteral("Tabulka1"));
        table.colCount = 2;
        table.rowCount = 2;
        table.setCell(0, 0, QStringLiteral("a"));
        table.setCell(0, 1, QStringLiteral("bbbb"));
        table.setCell(1, 1, QStringLiteral("c"));
        // Cell (1,0) stays empty.
        const QByteArray whole = writeBytes(withObject(table));
        // Cells (0,0) "a", (0,1) "bbbb", (1,0) "", (1,1) "c": cut inside "bbbb".
        const qsizetype cut = whole.size() - (1 + 1) - (1 + 0) - 2;
        Module read;
        const ModuleReadResult result = readBytes(whole.left(cut), read, m_dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(read.objects.size(), 1);
        QCOMPARE(read.objects[0].cell(0, 0), QStringLiteral("a"));
        // A cell whose string is cut off reads as empty, and so do the cells after it.
        QCOMPARE(read.objects[0].cell(0, 1), QString());
        QCOMPARE(read.objects[0].cell(1, 1), QString());
        // A string cut off before anything else still makes the file damaged: what follows fails.
        Module header;
        // Five bytes end inside the header, where a cut-off string still makes the read fail.
        QVERIFY(!readBytes(writeBytes(Module()).left(5), header, m_dir.path()).ok);
    }

    void glyphOfAnotherTypeKeepsTheReadingInStep()
    {
        // A glyph holding a JPEG instead of a bitmap, its end offset ending in a zero byte: read as
        // the other arrangement it would look like "no glyph" and the rest would turn to garbage.
        ModuleObject button = ModuleObject::create(ObjectClass::Button, QStringLiteral("Tlacidlo1"));
        QByteArray jpeg = encodeJpegSample();
        Bytes b;
        b.raw(writeBytes(Module())).common(button).str(QStringLiteral("OK"));
        // The glyph starts after the 8-byte end offset and the flag byte.
        const qint64 start = b.size() + 9;
        // Zeros pad the JPEG so the end offset becomes a multiple of 256, which puts a zero in its
        // first little-endian byte. With start plus size 1000 it adds 24 bytes, for an end of
        // 1024; an exact multiple would get a full 256 more.
        jpeg.append(QByteArray(int(256 - (start + jpeg.size()) % 256), '\0'));
        const qint64 end = start + jpeg.size();
        QCOMPARE(end % 256, 0);
        // Offset first, then flag 1: the picture layout, not the one with the flag first.
        b.i64(end).u8(1).raw(jpeg);
        b.i32(1).u8(0).u8(0).i32(-1).i32(4).u8(0).u8(1).font(button.font);
        ModuleObject label = ModuleObject::create(ObjectClass::Label, QStringLiteral("Popis1"));
        // The label record is taken from a one-label module by dropping the empty-module prefix,
        // so it follows the button directly.
        b.raw(writeBytes(withObject(label)).mid(writeBytes(Module()).size()));
        Module read;
        const ModuleReadResult result = readBytes(b.bytes(), read, m_dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(read.objects.size(), 2);
        // The padding is part of the glyph data, so the reader stopped at the end offset.
        QCOMPARE(read.objects[0].glyph.data(), jpeg);
        QCOMPARE(read.objects[0].caption, QStringLiteral("OK"));
        QCOMPARE(read.objects[1].name, QStringLiteral("Popis1"));
    }

    void glyphFlagThatIsNoFlagIsDamage()
    {
        ModuleObject button = ModuleObject::create(ObjectClass::Button, QStringLiteral("Tlacidlo1"));
        Bytes b;
        b.raw(writeBytes(Module())).common(button).str(QStringLiteral("OK"));
        // The flag byte is 7, neither 0 nor 1, followed by filler.
        b.u8(7).i64(0).raw(QByteArray(40, 'x'));
        Module read;
        const ModuleReadResult result = readBytes(b.bytes(), read, m_dir.path());
        // An invalid flag fails the whole read.
        QVERIFY(!result.ok);
        QCOMPARE(read.objects.size(), 1); // the button, named before the damage, and nothing else
    }

    void missingVideoStaysReadable()
    {
        ModuleObject v = ModuleObject::create(ObjectClass::Video, QStringLiteral("Video1"));
        v.video.fileName = m_dir.filePath(QStringLiteral("niet.avi"));
        v.repetitions = 9;
        QStringList warnings;
        // The video file does not exist, so writing warns and embeds nothing.
        const QByteArray bytes = writeBytes(withObject(v), &warnings);
        // The warning shows the path with native separators.
        QCOMPARE(warnings, QStringList{QStringLiteral("Nie je možné uložiť do modulu súbor ") +
                                       QDir::toNativeSeparators(v.video.fileName)});

        // An empty embedding names the file but leaves one that is already there untouched.
        QTemporaryDir base;
        QDir().mkpath(modulesDir(base.path()));
        const QString existing = QDir(modulesDir(base.path())).filePath(QStringLiteral("niet.avi"));
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("obsah");
        f.close();
        Module read;
        QVERIFY(readBytes(bytes, read, base.path()).ok);
        // The empty embedding still names the file, which is the one already under modulesDir.
        QCOMPARE(read.objects.value(0).video.fileName, existing);
        QCOMPARE(read.objects.value(0).video.storedSize, 0);
        // Fields after the empty content still read back, so the reader kept in step.
        QCOMPARE(read.objects.value(0).repetitions, 9);
        QCOMPARE(fileContent(existing), QByteArray("obsah"));
    }

    void openingMergesIntoAPageWithObjects()
    {
        Module existing;
        existing.objects.append(ModuleObject::create(ObjectClass::Shape, QStringLiteral("Obrazec1")));
        Module file;
        file.objects.append(ModuleObject::create(ObjectClass::Label, QStringLiteral("RiadkovyPopis1")));
        // Reading into a module that already holds objects appends to them instead of replacing
        // them.
        const ModuleReadResult result = readBytes(writeBytes(file), existing, m_dir.path());
        QVERIFY(result.ok);
        QCOMPARE(existing.objects.size(), 2);
        QCOMPARE(existing.objects[0].name, QStringLiteral("Obrazec1"));
        QCOMPARE(existing.objects[1].name, QStringLiteral("RiadkovyPopis1"));
    }

    void saveFileNameStaysInModuly_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // The author and the name are joined without a separator, and .zmx is added.
        QTest::newRow("plain") << QStringLiteral("Jano") << QStringLiteral("Fyzika 1")
                               << QStringLiteral("JanoFyzika 1.zmx");
        QTest::newRow("never opened") << QString() << QStringLiteral("Modul") << QStringLiteral("Modul.zmx");
        // Every slash and backslash becomes '_': "..", then "\..\x/y", gives ".._.._x_y", and the
        // file stays in modulesDir.
        QTest::newRow("separators") << QStringLiteral("..") << QStringLiteral("\\..\\x/y")
                                    << QStringLiteral(".._.._x_y.zmx");
        // Each of : * ? " < > | becomes '_', one underscore per character.
        QTest::newRow("reserved") << QString() << QStringLiteral("a:b*c?\"<>|")
                                  << QStringLiteral("a_b_c_____.zmx");
    }
    void saveFileNameStaysInModuly()
    {
        QFETCH(QString, author);
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QString path = moduleFilePath(m_dir.path(), author, name);
        QCOMPARE(QFileInfo(path).fileName(), file);
        // Whatever the name holds, the file lands directly in modulesDir of the base.
        QCOMPARE(QFileInfo(path).absolutePath(), modulesDir(m_dir.path()));
    }

    void writeFileCreatesModulyAndReadsBack()
    {
        QTemporaryDir base;
        // The base is fresh, so its module directory does not exist before the write.
        const QString path = moduleFilePath(base.path(), QString(), QStringLiteral("Novy"));
        Module m;
        m.header.name = QStringLiteral("Novy");
        QVERIFY(ModuleWriter::writeFile(path, m).ok);
        Module read;
        // Reads back with the base path in the options; the second option is set as given.
        QVERIFY(ModuleReader::readFile(path, read, {base.path(), true}).ok);
        QCOMPARE(read.header.name, QStringLiteral("Novy"));

        const ModuleReadResult missing =
            ModuleReader::readFile(base.filePath(QStringLiteral("nie.zmx")), read, {});
        QVERIFY(!missing.ok);
        QCOMPARE(missing.error, QStringLiteral("Modul nie je možné otvoriť"));
    }
};

// Makes a main() that needs no GUI application. The moc include supplies the meta-object code for
// the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestModuleFile)
#include "tst_module_file.moc"
