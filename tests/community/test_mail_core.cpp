// The mail store and its cache files, contribution lines and body-line display, without a window.

#include "community/mail_store.h"
#include "community/prispevok.h"
#include "community/zobraz_riadok.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;

namespace {

// A header as senders build it: folder letter, sender, face, time, subject.
QByteArray header(char letter, const QByteArray& sender, const QByteArray& face, const QByteArray& time,
                  const QByteArray& subject)
{
    return QByteArray("%") + letter + (sender + '\x01' + QByteArray(9, ' ')).left(10) + face + time + subject;
}

QByteArray fileOf(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += ScrambleText(l) + "\r\n";
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray update(qint32 count, const QList<QByteArray>& lines)
{
    PayloadWriter w;
    w.WriteInt32(count);
    for (const QByteArray& l : lines)
        w.WriteStr(l);
    return w.take();
}

QStringList subjects(const MailStore& s, int folder)
{
    QStringList out;
    for (const MailItem& i : s.folder(folder).items)
        out << QString::fromLatin1(i.subject);
    return out;
}

struct Fixture
{
    QTemporaryDir dir;
    QString priv() const { return dir.filePath(QStringLiteral("Jano/postic.dat")); }
    QString pub() const { return dir.filePath(QStringLiteral("postc.dat")); }
    QString temp() const { return dir.filePath(QStringLiteral("temp.dat")); }
    Fixture() { QDir(dir.path()).mkpath(QStringLiteral("Jano")); }
    std::unique_ptr<MailStore> open()
    {
        auto s = std::make_unique<MailStore>("Jano", priv(), pub(), temp());
        s->load();
        return s;
    }
};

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
        writeAll(f.pub(), fileOf({header('F', "Peter", "   12", kT1, "Ahoj"), "telo 1", "telo 2",
                                  header('F', "Zuzana", " 12a ", kT2, "Bez ikony"), "x",
                                  header('Q', "Ivan", "    3", kT3, "Tiez forum"), "y"}));
        auto s = f.open();
        const MailStore::Folder& forum = s->folder(2);
        QCOMPARE(forum.items.size(), 3);
        // Newest first at start; a header of an unknown letter stays in the previous folder.
        QCOMPARE(subjects(*s, 2), QStringList({"Tiez forum", "Bez ikony", "Ahoj"}));
        const MailItem& peter = forum.items.at(2);
        QCOMPARE(peter.sender, QByteArray("Peter"));
        QCOMPARE(peter.face, 12);
        QCOMPARE(peter.time, kT1);
        QCOMPARE(forum.lines.mid(peter.first, peter.last - peter.first + 1),
                 QList<QByteArray>({"telo 1", "telo 2"}));
        QCOMPARE(forum.items.at(1).face, -1); // not a number: no icon
        // The size word counts the file's bytes, CR LF included; the checksum the plain lines.
        QCOMPARE(s->sizeWord() & 0xFFFFFF, qint32(QFileInfo(f.pub()).size()));
        QCOMPARE(s->sizeWord() >> 24, 1);
        qint32 sum = 0;
        for (const QByteArray& l :
             {header('F', "Peter", "   12", kT1, "Ahoj"), QByteArray("telo 1"), QByteArray("telo 2"),
              header('F', "Zuzana", " 12a ", kT2, "Bez ikony"), QByteArray("x"),
              header('Q', "Ivan", "    3", kT3, "Tiez forum"), QByteArray("y")})
            AddTextBytes(l, sum);
        QCOMPARE(s->checksum(), sum);
    }

    void versionLine()
    {
        Fixture f;
        auto s = f.open();
        const QByteArray bytes = update(0, {"%V7"});
        PayloadReader r(bytes);
        s->PrijmiZmeny(r);
        QCOMPARE(s->version(), 7);
        QCOMPARE(quint32(s->sizeWord()) >> 24, 7u);
        QCOMPARE(s->sizeWord() & 0xFFFFFF, qint32(QFileInfo(f.pub()).size()));
    }

    void zobrazRiadok_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("version");
        QTest::newRow("text") << QByteArray("Ahoj") << true << 1;
        QTest::newRow("version") << QByteArray("~V7,") << false << 7;
        QTest::newRow("colour then version") << QByteArray("%C255,0,0,V3,") << false << 3;
        QTest::newRow("font ends the line") << QByteArray("~FArial V9,") << false << 1;
        QTest::newRow("unknown letter ends it") << QByteArray("~XV9,") << false << 1;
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
        writeAll(f.priv(), fileOf({"JANO", header('I', "Peter", "    1", kT1, "Moja"), "sukromne"}));
        writeAll(f.pub(), fileOf({header('P', "Ivan", "    2", kT1, "Stare"), "stary riadok"}));
        auto s = f.open();
        QCOMPARE(subjects(*s, 0), QStringList({"Stare"}));
        const QByteArray bytes = update(0, {header('P', "Eva", "    4", kT2, "Nove"), "novy riadok"});
        PayloadReader r(bytes);
        s->PrijmiZmeny(r);
        s->UzavriSpravu();
        QCOMPARE(subjects(*s, 0), QStringList({"Nove"}));
        QCOMPARE(s->folder(0).lines, QList<QByteArray>({"novy riadok"}));
        QCOMPARE(subjects(*s, 3), QStringList({"Moja"}));
        QCOMPARE(readAll(f.pub()), fileOf({header('P', "Eva", "    4", kT2, "Nove"), "novy riadok"}));
        qint32 sum = 0;
        AddTextBytes(header('P', "Eva", "    4", kT2, "Nove"), sum);
        AddTextBytes("novy riadok", sum);
        QCOMPARE(s->checksum(), sum);
        // An update the cache already covers is appended.
        const qint32 held = s->sizeWord() & 0xFFFFFF;
        const QByteArray moreBytes = update(held, {header('P', "Eva", "    4", kT3, "Dalsie"), "a"});
        PayloadReader more(moreBytes);
        s->PrijmiZmeny(more);
        s->UzavriSpravu();
        QCOMPARE(subjects(*s, 0), QStringList({"Dalsie", "Nove"}));
    }

    void foreignPrivateFileReplaced()
    {
        Fixture f;
        writeAll(f.priv(), fileOf({"PETER", header('I', "Ivan", "    1", kT1, "Cudzia"), "nie pre Jana"}));
        auto s = f.open();
        QVERIFY(s->folder(3).items.isEmpty());
        QCOMPARE(readAll(f.priv()), fileOf({"JANO"}));
    }

    void deleteOnlyMessage()
    {
        Fixture f;
        writeAll(f.priv(),
                 fileOf({"JANO", header('I', "Peter", "    1", kT1, "Jedina"), "riadok 1", "riadok 2"}));
        auto s = f.open();
        s->setCurrent(3);
        s->select(3, 0);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Deleted);
        QCOMPARE(readAll(f.priv()), fileOf({"JANO"}));
        QVERIFY(s->folder(3).items.isEmpty());
        QVERIFY(!QFile::exists(f.temp()));
    }

    // The lines removed are the message's own, also when the file holds lines that are no
    // message (a version line, lines before the owner line) or messages without a body.
    void deleteKeepsOthers()
    {
        Fixture f;
        const QList<QByteArray> file = {"stary smeti",
                                        "JANO",
                                        header('I', "Ivan", "    1", kT1, "Prazdna"),
                                        header('I', "Peter", "    1", kT2, "Prva"),
                                        "p1",
                                        "%V2",
                                        header('I', "Eva", "    1", kT3, "Druha"),
                                        "d1",
                                        "d2"};
        writeAll(f.priv(), fileOf(file));
        auto s = f.open();
        s->setCurrent(3);
        QCOMPARE(subjects(*s, 3), QStringList({"Druha", "Prva", "Prazdna"}));
        s->select(3, 1);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Deleted);
        QList<QByteArray> expected = file;
        expected.remove(3, 2);
        QCOMPARE(readAll(f.priv()), fileOf(expected));
        s->select(3, 0);
        QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"d1", "d2"}));
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Deleted);
        expected.remove(4, 3);
        QCOMPARE(readAll(f.priv()), fileOf(expected));
        // And the store reads back the same.
        auto again = f.open();
        QCOMPARE(subjects(*again, 3), QStringList({"Prazdna"}));
    }

    void deleteFailureKeepsFile()
    {
        Fixture f;
        const QByteArray before = fileOf({"JANO", header('I', "Peter", "    1", kT1, "Ostane"), "riadok"});
        writeAll(f.priv(), before);
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("temp.dat"))); // cannot be written as a file
        auto s = f.open();
        s->setCurrent(3);
        s->select(3, 0);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Failed);
        QCOMPARE(readAll(f.priv()), before);
        QCOMPARE(subjects(*s, 3), QStringList({"Ostane"}));
        QCOMPARE(s->RozsahSpravy(), QList<QByteArray>({"riadok"}));
    }

    void deleteNothing()
    {
        Fixture f;
        writeAll(f.priv(), fileOf({"JANO", header('I', "Peter", "    1", kT1, "A"), "a"}));
        auto s = f.open();
        s->setCurrent(3);
        s->clearSelection(3);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Nothing);
        s->select(3, 0);
        s->setCurrent(2);
        QCOMPARE(s->SpeedDelClick(), MailStore::DeleteResult::Nothing); // only in the own folder
    }

    void ownCopyAndReply()
    {
        Fixture f;
        writeAll(f.priv(), fileOf({"JANO", header('I', "Peter", "    7", kT1, "Ahoj"), "Ako sa mas?"}));
        auto s = f.open();
        s->setCurrent(3);
        s->select(3, 0);
        const MailStore::Reply reply = s->SpeedOdpClick();
        QCOMPARE(reply.recipient, QByteArray("Peter"));
        QCOMPARE(reply.subject, QByteArray("RE:Ahoj"));
        QCOMPARE(reply.letter, 'I');
        QCOMPARE(reply.body, QList<QByteArray>({"", toCp1250(u">>>Pôvodná správa<<<"), ">Odoslal :Peter",
                                                ">Predmet :Ahoj", toCp1250(u">Čas odoslania :") + kT1,
                                                ">" + QByteArray(44, '-'), ">Ako sa mas?"}));
        const QByteArray sent = Prispevok::header('I', reply.recipient, "Jano", "    3", kT2, reply.subject);
        bool newMail = false;
        s->setNewMailFlag(&newMail);
        QVERIFY(s->UlozSukromnu({sent, "Mam sa dobre"}, false));
        QVERIFY(!newMail); // the own copy raises no indicator
        s->setCurrent(3);
        QCOMPARE(subjects(*s, 3), QStringList({"->Peter: RE:Ahoj", "Ahoj"}));
        QCOMPARE(s->folder(3).items.first().sender, QByteArray("Jano"));
        QCOMPARE(s->folder(3).items.first().face, 3);
        QCOMPARE(s->folder(3).items.first().time, kT2);
        // Mail from the server does raise it.
        PayloadWriter w;
        w.WriteInt32(0).WriteStr(header('I', "Eva", "    2", kT3, "Nova")).WriteStr("text");
        QVERIFY(s->UlozSukromnu(MailStore::serverLines(w.bytes()), true));
        QVERIFY(newMail);
        // Restart: the same messages come back from the file.
        auto again = f.open();
        QCOMPARE(subjects(*again, 3), QStringList({"Nova", "->Peter: RE:Ahoj", "Ahoj"}));
    }

    void sorting()
    {
        Fixture f;
        writeAll(f.pub(),
                 fileOf({header('S', "zora", "    1", kT2, "b"), "1", header('S', "Adam", "    1", kT1, "C"),
                         "2", header('S', "Milan", "    1", kT3, "a"), "3"}));
        auto s = f.open();
        s->setCurrent(1);
        QCOMPARE(subjects(*s, 1), QStringList({"a", "b", "C"})); // newest first
        s->PostaColumnClick(0);                                  // sender, still descending
        QCOMPARE(subjects(*s, 1), QStringList({"b", "a", "C"}));
        s->PostaColumnClick(0); // toggles
        QCOMPARE(subjects(*s, 1), QStringList({"C", "a", "b"}));
        s->PostaColumnClick(1); // subjects, case-sensitive
        QCOMPARE(subjects(*s, 1), QStringList({"C", "a", "b"}));
    }

    void contributionHeader_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QByteArray>("recipient");
        QTest::addColumn<QByteArray>("nick");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("wish book") << 'P' << QByteArray("ignored") << QByteArray("Jano")
                                   << QByteArray("%PJano\x01     "
                                                 "   12"
                                                 "05.03.2024 09:00:00"
                                                 "Predmet");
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
        QCOMPARE(Prispevok::header(letter, recipient, nick, "   12", kT1, "Predmet"), expected);
    }

    void contributionBody()
    {
        QCOMPARE(Prispevok::message("%Ph", Prispevok::memoLines(QString())), QList<QByteArray>({"%Ph", " "}));
        QCOMPARE(Prispevok::memoLines(QStringLiteral("a\nb\n")), QList<QByteArray>({"a", "b"}));
        const QList<QByteArray> longLine = Prispevok::message("%Ph", {QByteArray(300, 'x')});
        QCOMPARE(longLine.at(1).size(), 255);
        QCOMPARE(Prispevok::timeText(QDateTime(QDate(2024, 1, 2), QTime(0, 0))),
                 QByteArray("02.01.2024 00:00:00"));
    }
};

QTEST_GUILESS_MAIN(TestMailCore)
#include "test_mail_core.moc"
