// The mail store and its cache files, contribution lines and body-line display, without a window.

#include "community/mail_store.h"
#include "community/prispevok.h"
#include "common/zobraz_riadok.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;
using zorvan::test::mailHeader;
using zorvan::test::scrambledFile;

namespace {

// A file that cannot be opened yields marker bytes, so it never matches expected contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Unlike the window tests, this helper does not create folders; the Fixture makes the nick's
// subfolder beforehand. A failed open is recorded through QVERIFY.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An update payload is a 32-bit count followed by lines. A count of 0 makes the store rebuild the
// public cache from the lines; a count equal to the cache's byte count makes it append them.
QByteArray update(qint32 count, const QList<QByteArray>& lines)
{
    PayloadWriter w;
    w.WriteInt32(count);
    for (const QByteArray& l : lines)
        w.WriteStr(l);
    return w.take();
}

// Subjects of one folder in the store's current sort order.
QStringList subjects(const MailStore& s, int folder)
{
    QStringList out;
    for (const MailItem& i : s.folder(folder).items)
        out << QString::fromLatin1(i.subject);
    return out;
}

// Each fixture owns its own temporary folder, with the nick's subfolder already there so the
// private file can be written before any store opens.
struct Fixture
{
    QTemporaryDir dir;
    QString priv() const { return dir.filePath(QStringLiteral("Jano/postic.dat")); }
    QString pub() const { return dir.filePath(QStringLiteral("postc.dat")); }
    QString temp() const { return dir.filePath(QStringLiteral("temp.dat")); }
    Fixture() { QDir(dir.path()).mkpath(QStringLiteral("Jano")); }
    // Builds a store over the nick and the private, public and temporary paths, then loads both
    // caches. Each call gives an independent store over the same files, which is how these tests
    // simulate a restart.
    std::unique_ptr<MailStore> open()
    {
        auto s = std::make_unique<MailStore>("Jano", priv(), pub(), temp());
        s->load();
        return s;
    }
};

// Three send times in rising order, so newest-first lists show kT3, then kT2, then kT1.
const QByteArray kT1 = "05.03.2024 09:00:00";
const QByteArray kT2 = "06.03.2024 10:30:00";
const QByteArray kT3 = "07.03.2024 11:45:00";

} // namespace

class TestMailCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headerFields()
    {
        Fixture f;
        // The face field " 12a " is not a number, and the letter 'Q' has no folder of its own.
        writeAll(f.pub(), scrambledFile({mailHeader('F', "Peter", "   12", kT1, "Ahoj"), "telo 1", "telo 2",
                                  mailHeader('F', "Zuzana", " 12a ", kT2, "Bez ikony"), "x",
                                  mailHeader('Q', "Ivan", "    3", kT3, "Tiez forum"), "y"}));
        auto s = f.open();
        const MailStore::Folder& forum = s->folder(2);
        QCOMPARE(forum.items.size(), 3);
        // Newest first at start; a header of an unknown letter stays in the previous folder.
        QCOMPARE(subjects(*s, 2), QStringList({"Tiez forum", "Bez ikony", "Ahoj"}));
        // Newest first puts the oldest message, the one sent at kT1, at index 2.
        const MailItem& peter = forum.items.at(2);
        QCOMPARE(peter.sender, QByteArray("Peter"));
        QCOMPARE(peter.face, 12);
        QCOMPARE(peter.time, kT1);
        // first and last are inclusive indexes into the folder's shared list of body lines.
        QCOMPARE(forum.lines.mid(peter.first, peter.last - peter.first + 1),
                 QList<QByteArray>({"telo 1", "telo 2"}));
        QCOMPARE(forum.items.at(1).face, -1); // not a number: no icon
        // The size word counts the file's bytes, CR LF included; the checksum the plain lines.
        QCOMPARE(s->sizeWord() & 0xFFFFFF, qint32(QFileInfo(f.pub()).size()));
        // A file without a version line reports version 1 in the top byte.
        QCOMPARE(s->sizeWord() >> 24, 1);
        qint32 sum = 0;
        // The checksum runs over every line as stored, without its line end, headers included.
        for (const QByteArray& l :
             {mailHeader('F', "Peter", "   12", kT1, "Ahoj"), QByteArray("telo 1"), QByteArray("telo 2"),
              mailHeader('F', "Zuzana", " 12a ", kT2, "Bez ikony"), QByteArray("x"),
              mailHeader('Q', "Ivan", "    3", kT3, "Tiez forum"), QByteArray("y")})
            AddTextBytes(l, sum);
        QCOMPARE(s->checksum(), sum);
    }

    void versionLine()
    {
        Fixture f;
        auto s = f.open();
        // A "%V7" line in an update sets the version; this update carries no message.
        const QByteArray bytes = update(0, {"%V7"});
        PayloadReader r(bytes);
        s->PrijmiZmeny(r);
        QCOMPARE(s->version(), 7);
        QCOMPARE(quint32(s->sizeWord()) >> 24, 7u);
        // The byte count still matches the public file on disk.
        QCOMPARE(s->sizeWord() & 0xFFFFFF, qint32(QFileInfo(f.pub()).size()));
    }

    // The face field is a number after leading blanks, nothing else.
    void faceField_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("face");
        // Each field is five bytes, as in a header. Only digits, optionally preceded by blanks,
        // give a face; anything else gives -1.
        QTest::newRow("leading blanks") << QByteArray("   12") << 12;
        QTest::newRow("zeros") << QByteArray("00007") << 7;
        QTest::newRow("trailing blanks") << QByteArray("12   ") << -1;
        QTest::newRow("blank inside") << QByteArray(" 1 2 ") << -1;
        QTest::newRow("letter") << QByteArray(" 12a ") << -1;
        QTest::newRow("all blanks") << QByteArray("     ") << -1;
        QTest::newRow("sign") << QByteArray("  +12") << -1;
        QTest::newRow("minus") << QByteArray("   -1") << -1;
    }
    void faceField()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, face);
        Fixture f;
        writeAll(f.pub(), scrambledFile({mailHeader('F', "Peter", field, kT1, "Ahoj"), "telo"}));
        auto s = f.open();
        QCOMPARE(s->folder(2).items.size(), 1);
        QCOMPARE(s->folder(2).items.at(0).face, face);
        QCOMPARE(s->folder(2).items.at(0).time, kT1); // the fields behind it stay in place
    }

    // A shown "~V7," body line changes the version; the size word follows it at once.
    void shownVersionLineReachesSizeWord()
    {
        Fixture f;
        writeAll(f.pub(), scrambledFile({mailHeader('F', "Peter", "    1", kT1, "Verzia"), "~V7,", "text"}));
        auto s = f.open();
        QCOMPARE(quint32(s->sizeWord()) >> 24, 1u);
        // ZobrazRiadok takes the version by reference and changes it when a line sets one. The
        // store learns the new version only through setVersion.
        int version = s->version();
        QStringList shown;
        // RozsahSpravy yields the body lines of the selected message, here the only one.
        for (const QByteArray& line : s->RozsahSpravy())
            if (const auto text = ZobrazRiadok(line, version))
                shown << *text;
        s->setVersion(version);
        QCOMPARE(shown, QStringList({"text"}));
        // The size word's version byte follows setVersion at once, without the file being
        // rewritten.
        QCOMPARE(quint32(s->sizeWord()) >> 24, 7u);
        QCOMPARE(s->sizeWord() & 0xFFFFFF, qint32(QFileInfo(f.pub()).size()));
    }

    // Every folder opens newest first with its newest message selected, and so does a folder
    // that gets news from the server, whatever was selected before.
    void newestSelected()
    {
        Fixture f;
        // Private messages are written out of time order; the folder still lists them newest
        // first.
        writeAll(f.priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "Stara"), "s",
                                   mailHeader('I', "Eva", "    1", kT3, "Najnovsia"), "n",
                                   mailHeader('I', "Ivan", "    1", kT2, "Stredna"), "m"}));
        // 'P' letters go to folder 0 and 'F' letters to folder 2.
        writeAll(f.pub(), scrambledFile({mailHeader('P', "Ivan", "    2", kT2, "P2"), "p2", mailHeader('P', "Ivan", "    2", kT1, "P1"),
                                  "p1", mailHeader('F', "Eva", "    2", kT1, "F1"), "f1",
                                  mailHeader('F', "Eva", "    2", kT3, "F3"), "f3"}));
        auto s = f.open();
        // Makes the folder current and returns its selected subject, or an empty string when
        // nothing is selected.
        const auto selectedSubject = [&s](int folder) {
            s->setCurrent(folder);
            const MailItem* item = s->selectedItem();
            return item ? QString::fromLatin1(item->subject) : QString();
        };
        QCOMPARE(subjects(*s, 3), QStringList({"Najnovsia", "Stredna", "Stara"}));
        QCOMPARE(selectedSubject(3), QStringLiteral("Najnovsia"));
        // The selected message's body lines.
        QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"n"}));
        QCOMPARE(selectedSubject(0), QStringLiteral("P2"));
        QCOMPARE(selectedSubject(2), QStringLiteral("F3"));

        s->setCurrent(2);
        // Row 1 is the second newest message.
        s->select(2, 1); // the member reads the older one
        const QByteArray bytes =
            update(s->sizeWord() & 0xFFFFFF, {mailHeader('F', "Zuzka", "    3", "08.03.2024 08:00:00", "F4"), "f4"});
        PayloadReader r(bytes);
        QVERIFY(s->PrijmiZmeny(r));
        // UzavriSpravu applies the received news to what is shown: newest first, with the newest
        // message selected again.
        s->UzavriSpravu();
        QCOMPARE(subjects(*s, 2), QStringList({"F4", "F3", "F1"}));
        QCOMPARE(selectedSubject(2), QStringLiteral("F4"));
        QCOMPARE(selectedSubject(0), QStringLiteral("P2")); // no news there: left alone
    }

    // A private file whose last line lost its CR LF (a crash mid-write): the next message is
    // stored on a line of its own, both survive a restart, and deletes remove the right one.
    void lastLineWithoutLineEnd_data()
    {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("delete the old one") << "Stara" << QByteArray("Nova");
        QTest::newRow("delete the new one") << "Nova" << QByteArray("Stara");
    }
    void lastLineWithoutLineEnd()
    {
        QFETCH(QString, removed);
        QFETCH(QByteArray, left);
        Fixture f;
        const QByteArray oldHeader = mailHeader('I', "Peter", "    1", kT1, "Stara");
        const QByteArray newHeader = mailHeader('I', "Eva", "    2", kT2, "Nova");
        // The last line is scrambled with no line end after it, unlike the lines that
        // scrambledFile ends.
        QByteArray file = scrambledFile({"JANO", oldHeader, "prvy"}) + ScrambleText("posledny bez konca");
        writeAll(f.priv(), file);
        {
            auto s = f.open();
            QCOMPARE(subjects(*s, 3), QStringList({"Stara"}));
            // true marks this as mail from the server. The append must first end the broken line
            // so the header starts a line of its own.
            QVERIFY(s->UlozSukromnu({newHeader, "novy text"}, true));
        }
        const QList<QByteArray> whole = {"JANO", oldHeader, "prvy", "posledny bez konca", newHeader, "novy text"};
        // The file now equals one in which every line is ended.
        QCOMPARE(readAll(f.priv()), scrambledFile(whole));

        auto s = f.open(); // the restart
        QCOMPARE(subjects(*s, 3), QStringList({"Nova", "Stara"}));
        s->setCurrent(3);
        s->select(3, 1);
        // After the restart, the unended line reads as a second body line of the old message.
        QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"prvy", "posledny bez konca"}));
        // Finds the row of the message to delete by its subject.
        s->select(3, subjects(*s, 3).indexOf(removed));
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Deleted);
        // Deleting the old message removes three lines; deleting the new one removes two.
        const QList<QByteArray> rest = left == "Nova" ? QList<QByteArray>{"JANO", newHeader, "novy text"}
                                                      : QList<QByteArray>{"JANO", oldHeader, "prvy", "posledny bez konca"};
        QCOMPARE(readAll(f.priv()), scrambledFile(rest));
        auto again = f.open();
        QCOMPARE(subjects(*again, 3), QStringList({QString::fromLatin1(left)}));
    }

    // A write that stops part way (a full disk) leaves the file byte for byte as it was, says so,
    // counts nothing, and the next write lands cleanly.
    void failedWriteLeavesFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("room");
        // room is the number of bytes the store may write before writes fail.
        QTest::newRow("private append, nothing fits") << "private" << qint64(0);
        QTest::newRow("private append, half fits") << "private" << qint64(30);
        QTest::newRow("public append, half fits") << "public" << qint64(30);
        QTest::newRow("public rebuild, half fits") << "rebuild" << qint64(30);
        QTest::newRow("delete, temp.dat half written") << "delete" << qint64(3);
    }
    void failedWriteLeavesFile()
    {
        QFETCH(QString, what);
        QFETCH(qint64, room);
        Fixture f;
        const QByteArray privBefore = scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "Moja"), "sukromne"});
        const QByteArray pubBefore = scrambledFile({mailHeader('F', "Ivan", "    2", kT1, "Stare"), "stary"});
        writeAll(f.priv(), privBefore);
        writeAll(f.pub(), pubBefore);
        auto s = f.open();
        // Kept to show that a failed write changes neither number.
        const qint32 size = s->sizeWord();
        const qint32 sum = s->checksum();
        const QByteArray mail = mailHeader('I', "Eva", "    4", kT2, "Stratena");
        const QByteArray news = mailHeader('F', "Eva", "    4", kT2, "Nove");
        s->setDiskRoom(room);
        if (what == QLatin1String("private")) {
            // false reports that nothing was stored.
            QVERIFY(!s->UlozSukromnu({mail, "text spravy, ktory sa nezmesti"}, true));
        } else if (what == QLatin1String("delete")) {
            s->setCurrent(3);
            s->select(3, 0);
            // Deletes write through temp.dat. With 3 bytes of room the write breaks off, and the
            // check after this one shows the partial temp file removed.
            QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Failed);
            QCOMPARE(subjects(*s, 3), QStringList({"Moja"}));
            QVERIFY(!QFile::exists(f.temp()));
        } else {
            // "public" passes the cache's byte count and so appends; "rebuild" passes 0.
            const qint32 count = what == QLatin1String("public") ? qint32(pubBefore.size()) : 0;
            const QByteArray bytes = update(count, {news, "novy riadok, ktory sa nezmesti"});
            PayloadReader r(bytes);
            QVERIFY(!s->PrijmiZmeny(r));
            QCOMPARE(subjects(*s, 2), QStringList({"Stare"})); // what is shown stays with the file
            QCOMPARE(s->sizeWord(), size);
            QCOMPARE(s->checksum(), sum);
        }
        QCOMPARE(readAll(f.priv()), privBefore);
        QCOMPARE(readAll(f.pub()), pubBefore);
        // The private file sits in a subfolder, so only the public cache can appear here, and no
        // temp.dat is left over.
        const QStringList leftovers = QDir(f.dir.path()).entryList(QDir::Files);
        QCOMPARE(leftovers, QStringList({"postc.dat"}));

        // Room again: the next message follows on its own line.
        s->setDiskRoom(-1);
        QVERIFY(s->UlozSukromnu({mailHeader('I', "Zuzka", "    5", kT3, "Dalsia"), "ok"}, true));
        auto again = f.open();
        QVERIFY(subjects(*again, 3).contains(QStringLiteral("Dalsia")));
        QVERIFY(subjects(*again, 3).contains(QStringLiteral("Moja")));
        QVERIFY(!subjects(*again, 3).contains(QStringLiteral("Stratena")));
        // The checksum covers the public cache, which none of these steps changed.
        QCOMPARE(again->checksum(), sum);
    }

    // CR or LF inside a received line never makes two lines of it in the files.
    void lineBreaksInsideALine()
    {
        Fixture f;
        {
            auto s = f.open();
            // Each CR or LF inside a line becomes one blank, in headers as in bodies.
            QVERIFY(s->UlozSukromnu({mailHeader('I', "Peter", "    1", kT1, "Zlom\rriadku"), "prvy\rdruhy", "treti\nstvrty"},
                                    true));
            // CR LF is two characters, so it becomes two blanks.
            const QByteArray bytes = update(0, {mailHeader('F', "Eva", "    2", kT1, "Verejna"), "a\r\nb"});
            PayloadReader r(bytes);
            QVERIFY(s->PrijmiZmeny(r));
            s->setCurrent(3);
            QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"prvy druhy", "treti stvrty"}));
        }
        QCOMPARE(readAll(f.priv()), scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "Zlom riadku"), "prvy druhy",
                                           "treti stvrty"}));
        QCOMPARE(readAll(f.pub()), scrambledFile({mailHeader('F', "Eva", "    2", kT1, "Verejna"), "a  b"}));
        auto s = f.open();
        QCOMPARE(subjects(*s, 3), QStringList({"Zlom riadku"}));
        s->setCurrent(2);
        QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"a  b"}));
        qint32 sum = 0;
        AddTextBytes(mailHeader('F', "Eva", "    2", kT1, "Verejna"), sum);
        AddTextBytes("a  b", sum);
        // The checksum counts the line as stored, blanks included.
        QCOMPARE(s->checksum(), sum);
    }

    void zobrazRiadok_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("version");
        // The version column holds the value after the call, starting from 1.
        QTest::newRow("text") << QByteArray("Ahoj") << true << 1;
        QTest::newRow("version") << QByteArray("~V7,") << false << 7;
        // A '%' line works like a '~' line: the colour setting comes first, the version after it.
        QTest::newRow("colour then version") << QByteArray("%C255,0,0,V3,") << false << 3;
        // A font setting runs to the end of the line, so the V9 inside it is never read.
        QTest::newRow("font ends the line") << QByteArray("~FArial V9,") << false << 1;
        // An unknown letter stops the reading, so the version stays 1.
        QTest::newRow("unknown letter ends it") << QByteArray("~XV9,") << false << 1;
        // An empty line is shown as it is.
        QTest::newRow("empty") << QByteArray() << true << 1;
    }
    void zobrazRiadok()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, shown);
        QFETCH(int, version);
        int v = 1;
        const auto text = ZobrazRiadok(line, v);
        QCOMPARE(text.has_value(), shown);
        if (shown)
            QCOMPARE(*text, QString::fromLatin1(line));
        QCOMPARE(v, version);
    }

    // A stale public cache is rebuilt from the update; the own folder keeps its messages.
    void staleCacheRebuilt()
    {
        Fixture f;
        writeAll(f.priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "Moja"), "sukromne"}));
        writeAll(f.pub(), scrambledFile({mailHeader('P', "Ivan", "    2", kT1, "Stare"), "stary riadok"}));
        auto s = f.open();
        QCOMPARE(subjects(*s, 0), QStringList({"Stare"}));
        // A count of 0 throws away the stale cache; only the new lines remain in the file and in
        // folder 0.
        const QByteArray bytes = update(0, {mailHeader('P', "Eva", "    4", kT2, "Nove"), "novy riadok"});
        PayloadReader r(bytes);
        s->PrijmiZmeny(r);
        s->UzavriSpravu();
        QCOMPARE(subjects(*s, 0), QStringList({"Nove"}));
        QCOMPARE(s->folder(0).lines, QList<QByteArray>({"novy riadok"}));
        // The private folder is untouched by the rebuild.
        QCOMPARE(subjects(*s, 3), QStringList({"Moja"}));
        QCOMPARE(readAll(f.pub()), scrambledFile({mailHeader('P', "Eva", "    4", kT2, "Nove"), "novy riadok"}));
        qint32 sum = 0;
        AddTextBytes(mailHeader('P', "Eva", "    4", kT2, "Nove"), sum);
        AddTextBytes("novy riadok", sum);
        QCOMPARE(s->checksum(), sum);
        // An update the cache already covers is appended.
        const qint32 held = s->sizeWord() & 0xFFFFFF;
        const QByteArray moreBytes = update(held, {mailHeader('P', "Eva", "    4", kT3, "Dalsie"), "a"});
        PayloadReader more(moreBytes);
        s->PrijmiZmeny(more);
        s->UzavriSpravu();
        QCOMPARE(subjects(*s, 0), QStringList({"Dalsie", "Nove"}));
    }

    void foreignPrivateFileReplaced()
    {
        Fixture f;
        // The owner line names another nick.
        writeAll(f.priv(), scrambledFile({"PETER", mailHeader('I', "Ivan", "    1", kT1, "Cudzia"), "nie pre Jana"}));
        auto s = f.open();
        // The foreign file is not read. It is rewritten holding only this store's owner line, the
        // nick in capitals.
        QVERIFY(s->folder(3).items.isEmpty());
        QCOMPARE(readAll(f.priv()), scrambledFile({"JANO"}));
    }

    void deleteOnlyMessage()
    {
        Fixture f;
        writeAll(f.priv(),
                 scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "Jedina"), "riadok 1", "riadok 2"}));
        auto s = f.open();
        s->setCurrent(3);
        s->select(3, 0);
        // All three lines of the message go; the owner line stays.
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Deleted);
        QCOMPARE(readAll(f.priv()), scrambledFile({"JANO"}));
        QVERIFY(s->folder(3).items.isEmpty());
        // No temporary file is left after a successful delete.
        QVERIFY(!QFile::exists(f.temp()));
    }

    // The lines removed are the message's own, also when the file holds lines that are no
    // message (a version line, lines before the owner line) or messages without a body.
    void deleteKeepsOthers()
    {
        Fixture f;
        // Junk before the owner line, a message with no body and a version line between messages:
        // none of these may be taken for part of a neighbouring message.
        const QList<QByteArray> file = {"stary smeti",
                                        "JANO",
                                        mailHeader('I', "Ivan", "    1", kT1, "Prazdna"),
                                        mailHeader('I', "Peter", "    1", kT2, "Prva"),
                                        "p1",
                                        "%V2",
                                        mailHeader('I', "Eva", "    1", kT3, "Druha"),
                                        "d1",
                                        "d2"};
        writeAll(f.priv(), scrambledFile(file));
        auto s = f.open();
        s->setCurrent(3);
        QCOMPARE(subjects(*s, 3), QStringList({"Druha", "Prva", "Prazdna"}));
        s->select(3, 1);
        // Row 1 is the middle message "Prva", whose header and single body line sit at file
        // indexes 3 and 4.
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Deleted);
        QList<QByteArray> expected = file;
        // remove(3, 2) drops exactly those two lines.
        expected.remove(3, 2);
        QCOMPARE(readAll(f.priv()), scrambledFile(expected));
        s->select(3, 0);
        // The version line is not counted as a body line, and the last message's lines are still
        // found after the shift.
        QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"d1", "d2"}));
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Deleted);
        // In the shortened list, that message's header and body sit at indexes 4, 5 and 6, while
        // "%V2" at 3 stays.
        expected.remove(4, 3);
        QCOMPARE(readAll(f.priv()), scrambledFile(expected));
        // And the store reads back the same.
        auto again = f.open();
        // Only the bodyless message is left after reading back.
        QCOMPARE(subjects(*again, 3), QStringList({"Prazdna"}));
    }

    void deleteFailureKeepsFile()
    {
        Fixture f;
        const QByteArray before = scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "Ostane"), "riadok"});
        writeAll(f.priv(), before);
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("temp.dat"))); // cannot be written as a file
        auto s = f.open();
        s->setCurrent(3);
        s->select(3, 0);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Failed);
        QCOMPARE(readAll(f.priv()), before);
        QCOMPARE(subjects(*s, 3), QStringList({"Ostane"}));
        // The selection and the shown body survive the failure.
        QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"riadok"}));
    }

    void deleteNothing()
    {
        Fixture f;
        writeAll(f.priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "A"), "a"}));
        auto s = f.open();
        s->setCurrent(3);
        // With no selection, delete reports that there was nothing to do.
        s->clearSelection(3);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Nothing);
        s->select(3, 0);
        s->setCurrent(2);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Nothing); // only in the own folder
    }

    void ownCopyAndReply()
    {
        Fixture f;
        writeAll(f.priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    7", kT1, "Ahoj"), "Ako sa mas?"}));
        auto s = f.open();
        s->setCurrent(3);
        s->select(3, 0);
        // The reply takes the selected message's sender as recipient, puts "RE:" before its
        // subject and uses the letter 'I'.
        const MailStore::Reply reply = s->SpeedOdpClick();
        QCOMPARE(reply.recipient, QByteArray("Peter"));
        QCOMPARE(reply.subject, QByteArray("RE:Ahoj"));
        QCOMPARE(reply.letter, 'I');
        // The body starts with an empty line, then a quoted block with the original sender,
        // subject and time and a rule of 44 dashes, then each original line behind '>'.
        QCOMPARE(reply.body, QList<QByteArray>({"", toCp1250(u">>>Pôvodná správa<<<"), ">Odoslal :Peter",
                                                ">Predmet :Ahoj", toCp1250(u">Čas odoslania :") + kT1,
                                                ">" + QByteArray(44, '-'), ">Ako sa mas?"}));
        // The header's face field and time reappear in the stored item below.
        const QByteArray sent = Prispevok::header('I', reply.recipient, "Jano", "    3", kT2, reply.subject);
        bool newMail = false;
        // The store reports new mail by writing through this pointer.
        s->setNewMailFlag(&newMail);
        // false stores the own copy without raising the flag.
        QVERIFY(s->UlozSukromnu({sent, "Mam sa dobre"}, false));
        QVERIFY(!newMail); // the own copy raises no indicator
        s->setCurrent(3);
        // The own copy is listed as "->recipient: subject" and, being newer, comes first.
        QCOMPARE(subjects(*s, 3), QStringList({"->Peter: RE:Ahoj", "Ahoj"}));
        QCOMPARE(s->folder(3).items.first().sender, QByteArray("Jano"));
        QCOMPARE(s->folder(3).items.first().face, 3);
        QCOMPARE(s->folder(3).items.first().time, kT2);
        // Mail from the server does raise it.
        PayloadWriter w;
        w.WriteInt32(0).WriteStr(mailHeader('I', "Eva", "    2", kT3, "Nova")).WriteStr("text");
        // The raw payload, count word first, goes through serverLines; true raises the flag.
        QVERIFY(s->UlozSukromnu(MailStore::serverLines(w.bytes()), true));
        QVERIFY(newMail);
        // Restart: the same messages come back from the file.
        auto again = f.open();
        // After the restart, all three messages come back from the file, newest first.
        QCOMPARE(subjects(*again, 3), QStringList({"Nova", "->Peter: RE:Ahoj", "Ahoj"}));
    }

    void sorting()
    {
        Fixture f;
        // 'S' letters go to folder 1.
        writeAll(f.pub(),
                 scrambledFile({mailHeader('S', "zora", "    1", kT2, "b"), "1", mailHeader('S', "Adam", "    1", kT1, "C"),
                         "2", mailHeader('S', "Milan", "    1", kT3, "a"), "3"}));
        auto s = f.open();
        s->setCurrent(1);
        QCOMPARE(subjects(*s, 1), QStringList({"a", "b", "C"})); // newest first
        // Column 0 sorts by sender, keeping the descending direction: "zora", "Milan", "Adam".
        s->PostaColumnClick(0);                                  // sender, still descending
        QCOMPARE(subjects(*s, 1), QStringList({"b", "a", "C"}));
        // A second click on the same column reverses the direction, so the senders run "Adam",
        // "Milan", "zora".
        s->PostaColumnClick(0); // toggles
        QCOMPARE(subjects(*s, 1), QStringList({"C", "a", "b"}));
        // Subjects compare byte by byte, so the capital "C" comes before "a" and "b".
        s->PostaColumnClick(1); // subjects, case-sensitive
        QCOMPARE(subjects(*s, 1), QStringList({"C", "a", "b"}));
    }

    void contributionHeader_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QByteArray>("recipient");
        QTest::addColumn<QByteArray>("nick");
        QTest::addColumn<QByteArray>("expected");
        // Letter 'P' has no recipient field. The nick follows the letter at once, padded to ten
        // bytes with a 0x01 byte and blanks.
        QTest::newRow("wish book") << 'P' << QByteArray("ignored") << QByteArray("Jano")
                                   << QByteArray("%PJano\x01     "
                                                 "   12"
                                                 "05.03.2024 09:00:00"
                                                 "Predmet");
        // A recipient over ten bytes is cut to ten, and a ten-byte nick fills its field with no
        // 0x01 byte.
        QTest::newRow("own mail, 10-char nick, long recipient")
            << 'I' << QByteArray("Maximilian123") << QByteArray("Abcdefghij")
            << QByteArray("%IMaximilianAbcdefghij"
                          "   12"
                          "05.03.2024 09:00:00"
                          "Predmet");
    }
    void contributionHeader()
    {
        QFETCH(char, letter);
        QFETCH(QByteArray, recipient);
        QFETCH(QByteArray, nick);
        QFETCH(QByteArray, expected);
        // Face and time are placed exactly as given, without padding.
        QCOMPARE(Prispevok::header(letter, recipient, nick, "   12", kT1, "Predmet"), expected);
    }

    void contributionBody()
    {
        // An empty memo still yields one body line holding a single blank.
        QCOMPARE(Prispevok::message("%Ph", Prispevok::memoLines(QString())), QList<QByteArray>({"%Ph", " "}));
        // A trailing newline adds no empty last line.
        QCOMPARE(Prispevok::memoLines(QStringLiteral("a\nb\n")), QList<QByteArray>({"a", "b"}));
        const QList<QByteArray> longLine = Prispevok::message("%Ph", {QByteArray(300, 'x')});
        // A body line longer than 255 bytes is cut to 255.
        QCOMPARE(longLine.at(1).size(), 255);
        // Day and month take two digits each, day first, followed by a 24-hour time with seconds.
        QCOMPARE(Prispevok::timeText(QDateTime(QDate(2024, 1, 2), QTime(0, 0))),
                 QByteArray("02.01.2024 00:00:00"));
    }
};

QTEST_GUILESS_MAIN(TestMailCore)
#include "test_mail_core.moc"
