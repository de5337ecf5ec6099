// The shell's widget-free rules: names, side lists, registration checks, keeping windows inside,
// remote command heads and file synchronisation.

#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "common/activity_names.h"
#include "shell/file_sync.h"
#include "shell/keep_inside.h"
#include "shell/registration_check.h"
#include "shell/remote_command.h"
#include "shell/dispatcher.h"
#include "shell/shell_registry.h"
#include "shell/side_list_model.h"
#include "shell/side_lists.h"
#include "protocol/messages.h"
#include "protocol/session.h"
#include "protocol/wire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;

namespace {

QByteArray cp(const char* utf8)
{
    return toCp1250(QString::fromUtf8(utf8));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Request
{
    qint32 offset = -1;
    QByteArray name, next;
};

Request parseRequest(const QByteArray& payload)
{
    Request r;
    PayloadReader reader(payload);
    reader.ReadInt32(r.offset);
    reader.ReadStr(r.name);
    if (!reader.atEnd())
        reader.ReadStr(r.next);
    return r;
}

} // namespace

class TestShellCores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void matchLines_data();
    void matchLines();
    void nameLinesStopAtCutString();
    void registrationChecks_data();
    void registrationChecks();
    void nickCharacters();
    void keepInside_data();
    void keepInside();
    void remoteCommandHead();
    void remoteCommandTooShort();
    void filesListsOnlyMissingOrChanged();
    void filesRefusesNamesLeavingTheDirectory_data();
    void filesRefusesNamesLeavingTheDirectory();
    void chunksWriteAndAdvance();
    void chunkWithBadNameOrOffsetWritesNothing();
    void chunkOnlyForNamesAskedFor();
    void dispatcherRunsOwnerThenSideEffects();
    void registryHandlersAndSelectorEntries();
    void sideListModel();
};

void TestShellCores::names_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("variantName");
    QTest::newRow("chess classic") << 2 << 1 << "Šach" << "Klasik";
    QTest::newRow("chess blitz 10") << 2 << 4 << "Šach" << "Blesk(10min/hru)";
    QTest::newRow("hexamino") << 7 << 4 << "Hexamína" << "ProfiBlesk";
    QTest::newRow("formule 5th") << 4 << 5 << "Formule" << "MultiBlesk";
    QTest::newRow("row 9 col 0") << 9 << 0 << "" << "Frázy";
    QTest::newRow("row 12 col 1") << 12 << 1 << "" << "PES";
    QTest::newRow("typing test") << 20 << 0 << "Ďatľotest" << "";
    QTest::newRow("formula") << 23 << 9 << "Formula" << "";
    QTest::newRow("past the tables") << 24 << 1 << "" << "";
    QTest::newRow("negative") << -1 << -1 << "" << "";
}

void TestShellCores::names()
{
    QFETCH(int, activity);
    QFETCH(int, variant);
    QFETCH(QString, name);
    QFETCH(QString, variantName);
    QCOMPARE(ActivityName(activity), name);
    QCOMPARE(VariantName(activity, variant), variantName);
}

void TestShellCores::matchLines_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("lines");
    PayloadWriter waiting;
    waiting.WriteByte(0).WriteByte(2).WriteByte(1).WriteStr("Jano");
    QTest::newRow("waiting") << waiting.bytes() << QStringList{"Šach(Klasik): Jano čaká na súpera"};

    PayloadWriter two;
    two.WriteByte(1).WriteByte(0).WriteByte(2).WriteStr(cp("Ďuro")).WriteStr("Fero");
    two.WriteByte(0).WriteByte(6).WriteByte(1).WriteStr("Eva");
    QTest::newRow("playing and waiting") << two.bytes()
                                         << QStringList{"Piškvorky(Blesk): Ďuro-Fero", "Klobásky(Klasik): Eva čaká na súpera"};

    PayloadWriter unknown;
    unknown.WriteByte(0).WriteByte(200).WriteByte(77).WriteStr("X");
    QTest::newRow("unknown activity") << unknown.bytes() << QStringList{"(): X čaká na súpera"};

    PayloadWriter cut;
    cut.WriteByte(0).WriteByte(2).WriteByte(1).WriteStr("Jano");
    cut.WriteByte(1).WriteByte(2).WriteByte(1).WriteStr("Fero"); // second nick missing
    QTest::newRow("second nick missing") << cut.bytes() << QStringList{"Šach(Klasik): Jano čaká na súpera"};

    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("length past the end") << QByteArray("\x00\x02\x01\x09Jan", 7) << QStringList{};
}

void TestShellCores::matchLines()
{
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, lines);
    QCOMPARE(ReadMatchLines(payload), lines);
}

void TestShellCores::nameLinesStopAtCutString()
{
    PayloadWriter w;
    w.WriteStr("Jano").WriteStr(cp("Žofia"));
    QByteArray payload = w.take();
    payload.append(char(20)).append("abc"); // announces 20 bytes, has 3
    QCOMPARE(ReadNameLines(payload), (QStringList{"Jano", "Žofia"}));
    QCOMPARE(ReadNameLines({}), QStringList{});
}

void TestShellCores::registrationChecks_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("problem");
    const QString noLogin = "Prihlasovacie meno musí byť zadané";
    const QString noNick = "Nick musí byť zadaný";
    const QString shortPw = "Heslo musí mať aspoň 4 znaky";
    const QString differ = "Položky \"Heslo\" a \"Kontrola hesla\" sa musia zhodovať";
    QTest::newRow("all fine") << "jano" << "Jano" << "tajne" << "tajne" << "";
    QTest::newRow("case differs only") << "jano" << "Jano" << "Tajné" << "TAJNÉ" << "";
    QTest::newRow("12 characters") << "jano" << "Jano" << "abcdefghijkl" << "ABCDEFGHIJKL" << "";
    QTest::newRow("no login first") << "" << "" << "" << "x" << noLogin;
    QTest::newRow("no nick") << "jano" << "" << "" << "" << noNick;
    QTest::newRow("three characters") << "jano" << "Jano" << "abc" << "abc" << shortPw;
    QTest::newRow("four characters") << "jano" << "Jano" << "abcd" << "abcd" << "";
    QTest::newRow("differ") << "jano" << "Jano" << "abcd" << "abce" << differ;
}

void TestShellCores::registrationChecks()
{
    QFETCH(QString, login);
    QFETCH(QString, nick);
    QFETCH(QString, password);
    QFETCH(QString, check);
    QFETCH(QString, problem);
    QCOMPARE(RegistrationProblem({login, nick, password, check}), problem);
}

void TestShellCores::nickCharacters()
{
    for (const char c : QByteArray("\"-:>"))
        QVERIFY2(!NickCharAllowed(QLatin1Char(c)), QByteArray(1, c).constData());
    for (const QChar c : QStringLiteral("aZ09_ .ľ<"))
        QVERIFY(NickCharAllowed(c));
    QCOMPARE(PostcodeDigits("841 04"), QStringLiteral("84104"));
    QCOMPARE(PostcodeDigits("12   "), QStringLiteral("12"));
}

void TestShellCores::keepInside_data()
{
    QTest::addColumn<QRect>("child");
    QTest::addColumn<QRect>("kept");
    const QSize free(800, 600);
    Q_UNUSED(free);
    QTest::newRow("inside") << QRect(10, 10, 100, 100) << QRect(10, 10, 100, 100);
    QTest::newRow("past left") << QRect(-30, 10, 100, 100) << QRect(0, 10, 70, 100);
    QTest::newRow("far past left keeps 20") << QRect(-95, 10, 100, 100) << QRect(0, 10, 20, 100);
    QTest::newRow("past top") << QRect(10, -40, 100, 100) << QRect(10, 0, 100, 60);
    QTest::newRow("past right") << QRect(750, 10, 100, 100) << QRect(750, 10, 50, 100);
    QTest::newRow("beyond right") << QRect(790, 10, 100, 100) << QRect(780, 10, 20, 100);
    QTest::newRow("past bottom") << QRect(10, 550, 100, 100) << QRect(10, 550, 100, 50);
    QTest::newRow("beyond bottom") << QRect(10, 700, 100, 100) << QRect(10, 580, 100, 20);
}

void TestShellCores::keepInside()
{
    QFETCH(QRect, child);
    QFETCH(QRect, kept);
    QCOMPARE(KeepInside(child, QSize(800, 600)), kept);
}

void TestShellCores::remoteCommandHead()
{
    PayloadWriter w;
    w.WriteInt16(71).WriteFixedStr("obr/most.gif", 255).WriteInt16(-1);
    w.WriteInt32(10).WriteInt32(20).WriteInt32(50).WriteInt32(70).WriteInt32(3);
    QCOMPARE(w.cursor(), RemoteCommand::kSize);
    w.WriteBytes("xyz");
    PayloadReader r(w.bytes());
    RemoteCommand c;
    QVERIFY(RemoteCommand::read(r, c));
    QCOMPARE(r.cursor(), 280);
    QCOMPARE(c.command, qint16(71));
    QCOMPARE(c.text, QByteArray("obr/most.gif"));
    QCOMPARE(c.seconds, qint16(-1));
    QCOMPARE(c.extraLength, 3);
    // left, right x width / 100; top, bottom x height / 100, integer division
    QCOMPARE(c.toPixels(QSize(1019, 799)), QRect(QPoint(101, 159), QPoint(508, 558)));
    c.left = std::numeric_limits<qint32>::max(); // no overflow on wire nonsense
    QVERIFY(c.toPixels(QSize(1000, 800)).left() > 0);
}

void TestShellCores::remoteCommandTooShort()
{
    QByteArray payload(279, '\0');
    PayloadReader r(payload);
    RemoteCommand c;
    QVERIFY(!RemoteCommand::read(r, c));
}

void TestShellCores::filesListsOnlyMissingOrChanged()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("same.txt"), "abc");
    writeFile(dir.filePath("changed.txt"), "abc");
    const qint32 sum = FileChecksum(dir.filePath("same.txt"));
    FileSync sync(dir.path());

    PayloadWriter current;
    current.WriteStr("same.txt").WriteInt32(sum);
    QVERIFY(!sync.handleFiles(current.bytes()).has_value());
    QVERIFY(sync.DownloadList().isEmpty());

    PayloadWriter w;
    w.WriteStr("same.txt").WriteInt32(sum).WriteStr("changed.txt").WriteInt32(sum + 1);
    w.WriteStr("new/missing.wav").WriteInt32(5).WriteStr("third.gif").WriteInt32(7);
    const auto request = sync.handleFiles(w.bytes());
    QVERIFY(request.has_value());
    QCOMPARE(sync.DownloadList(), (QList<QByteArray>{"changed.txt", "new/missing.wav", "third.gif"}));
    const Request r = parseRequest(*request);
    QCOMPARE(r.offset, 0);
    QCOMPARE(r.name, QByteArray("changed.txt"));
    QCOMPARE(r.next, QByteArray("new/missing.wav"));
}

void TestShellCores::filesRefusesNamesLeavingTheDirectory_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent") << QByteArray("../evil.txt");
    QTest::newRow("nested parent") << QByteArray("a/../../evil.txt");
    QTest::newRow("backslash parent") << QByteArray("..\\evil.txt");
    QTest::newRow("absolute") << QByteArray("/tmp/evil.txt");
    QTest::newRow("drive") << QByteArray("C:\\evil.txt");
    QTest::newRow("empty") << QByteArray();
}

void TestShellCores::filesRefusesNamesLeavingTheDirectory()
{
    QFETCH(QByteArray, name);
    QTemporaryDir outer;
    const QString inner = outer.filePath("data");
    QDir().mkpath(inner);
    FileSync sync(inner);
    PayloadWriter w;
    w.WriteStr(name).WriteInt32(1);
    QVERIFY(!sync.handleFiles(w.bytes()).has_value());
    QVERIFY(sync.DownloadList().isEmpty());

    PayloadWriter chunk;
    chunk.WriteInt32(0).WriteStr(name).WriteBytes("payload");
    QVERIFY(!sync.handleChunk(chunk.bytes()).has_value());
    QVERIFY(!QFile::exists(outer.filePath("evil.txt")));
    QCOMPARE(QDir(outer.path()).entryList(QDir::Files), QStringList{});
}

void TestShellCores::chunksWriteAndAdvance()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), "old contents that are longer");
    FileSync sync(dir.path());
    PayloadWriter files;
    files.WriteStr("a.txt").WriteInt32(1).WriteStr("b/c.txt").WriteInt32(2).WriteStr("d.txt").WriteInt32(3);
    QVERIFY(sync.handleFiles(files.bytes()).has_value());

    PayloadWriter first;
    first.WriteInt32(0).WriteStr("a.txt").WriteBytes("new");
    auto request = sync.handleChunk(first.bytes());
    QVERIFY(request.has_value());
    QCOMPARE(readFile(dir.filePath("a.txt")), QByteArray("new")); // offset 0 replaces
    Request r = parseRequest(*request);
    QCOMPARE(r.offset, 3);
    QCOMPARE(r.name, QByteArray("a.txt"));
    QCOMPARE(r.next, QByteArray("b/c.txt"));

    PayloadWriter more;
    more.WriteInt32(3).WriteStr("a.txt").WriteBytes("er");
    request = sync.handleChunk(more.bytes());
    QCOMPARE(readFile(dir.filePath("a.txt")), QByteArray("newer"));
    QCOMPARE(parseRequest(*request).offset, 5);

    // The server moved on: names before it leave the list.
    PayloadWriter second;
    second.WriteInt32(0).WriteStr("b/c.txt").WriteBytes("C");
    request = sync.handleChunk(second.bytes());
    QCOMPARE(readFile(dir.filePath("b/c.txt")), QByteArray("C"));
    r = parseRequest(*request);
    QCOMPARE(r.name, QByteArray("b/c.txt"));
    QCOMPARE(r.next, QByteArray("d.txt"));
    QCOMPARE(sync.DownloadList(), (QList<QByteArray>{"b/c.txt", "d.txt"}));

    PayloadWriter last;
    last.WriteInt32(0).WriteStr("d.txt");
    r = parseRequest(*sync.handleChunk(last.bytes()));
    QCOMPARE(r.offset, 0);
    QCOMPARE(r.next, QByteArray());
    QVERIFY(QFile::exists(dir.filePath("d.txt")));
}

void TestShellCores::chunkWithBadNameOrOffsetWritesNothing()
{
    QTemporaryDir dir;
    FileSync sync(dir.path());
    PayloadWriter missing;
    missing.WriteInt32(10).WriteStr("nothere.txt").WriteBytes("x");
    QVERIFY(!sync.handleChunk(missing.bytes()).has_value()); // continuing a file that is not there
    QVERIFY(!QFile::exists(dir.filePath("nothere.txt")));

    PayloadWriter negative;
    negative.WriteInt32(-5).WriteStr("n.txt").WriteBytes("x");
    QVERIFY(!sync.handleChunk(negative.bytes()).has_value());

    QVERIFY(!sync.handleChunk(QByteArray("\x00\x00", 2)).has_value());
    QByteArray cutName("\x00\x00\x00\x00\x09" "ab", 7);
    QVERIFY(!sync.handleChunk(cutName).has_value());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
}

// A chunk counts only for a name of the current list: content the server never listed, or
// listed before a newer list replaced it, is not written.
void TestShellCores::chunkOnlyForNamesAskedFor()
{
    QTemporaryDir dir;
    FileSync sync(dir.path());
    PayloadWriter unlisted;
    unlisted.WriteInt32(0).WriteStr("mapa.gif").WriteBytes("GIF89a");
    QVERIFY(!sync.handleChunk(unlisted.bytes()).has_value());

    PayloadWriter first;
    first.WriteStr("stara.gif").WriteInt32(1);
    QVERIFY(sync.handleFiles(first.bytes()).has_value());
    PayloadWriter second;
    second.WriteStr("nova.gif").WriteInt32(1).WriteStr("run.sh").WriteInt32(1).WriteStr("dalsia.gif").WriteInt32(1);
    QVERIFY(sync.handleFiles(second.bytes()).has_value());
    QCOMPARE(sync.DownloadList(), (QList<QByteArray>{"nova.gif", "dalsia.gif"}));
    PayloadWriter old;
    old.WriteInt32(0).WriteStr("stara.gif").WriteBytes("GIF89a");
    QVERIFY(!sync.handleChunk(old.bytes()).has_value());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});

    // The server may skip a name and go on with the next one it was told about.
    PayloadWriter skipped;
    skipped.WriteInt32(0).WriteStr("dalsia.gif").WriteBytes("GIF89a");
    QVERIFY(sync.handleChunk(skipped.bytes()).has_value());
    QVERIFY(QFile::exists(dir.filePath("dalsia.gif")));
}

QTEST_GUILESS_MAIN(TestShellCores)
void TestShellCores::dispatcherRunsOwnerThenSideEffects()
{
    TSession session; // not connected: the acknowledgements it queues are dropped
    qint32 member = 7;
    Dispatcher d(session, [&] { return member; });
    QStringList calls;
    QSignalSpy status(&d, &Dispatcher::statusText);
    auto reader = [&](const char* who) {
        return [&calls, who](const Packet&, PayloadReader& r) {
            QByteArray s;
            calls << QString::fromLatin1(who) + QLatin1Char(':') + QString::fromLatin1(r.ReadStr(s) ? s : "-");
        };
    };
    d.after(Msg::Chat, reader("after1"));
    d.route(Msg::Chat, reader("first owner"));
    d.route(Msg::Chat, reader("owner")); // replaces the first
    d.after(Msg::Chat, reader("after2"));
    PayloadWriter w;
    w.WriteStr("ahoj");
    d.Dispatch(makePacket(Msg::Chat, 0, 1, w.bytes()));
    // Each handler reads the payload from its start.
    QCOMPARE(calls, (QStringList{"owner:ahoj", "after1:ahoj", "after2:ahoj"}));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().first().toString(), QStringLiteral(" Povel:") + QString::fromLatin1(MessageName(Msg::Chat)));

    // An acknowledgement and a type outside the table reach no handler.
    calls.clear();
    d.route(Msg::Ack, reader("ack"));
    d.Dispatch(makePacket(Msg::Ack, 0, -4));
    d.Dispatch(makePacket(200, 0, 1));
    QVERIFY(calls.isEmpty());
    QCOMPARE(status.size(), 1);
}

void TestShellCores::registryHandlersAndSelectorEntries()
{
    ShellRegistry r;
    QVERIFY(!r.menuHandler(MenuItems::Reversi));
    int which = 0;
    r.setMenuHandler(MenuItems::Reversi, [&] { which = 1; });
    r.setMenuHandler(MenuItems::Reversi, [&] { which = 2; });
    r.menuHandler(MenuItems::Reversi)();
    QCOMPARE(which, 2);
    QVERIFY(!r.menuHandler(MenuItems::Trax));
    r.setPlaceHandler(4, [&] { which = 3; });
    r.placeHandler(4)();
    QCOMPARE(which, 3);
    QVERIFY(!r.placeHandler(5));

    r.addSelectorEntry(7, QStringLiteral("Reversi"), MenuItems::Reversi);
    r.addSelectorEntry(7, QStringLiteral("Klobásky"), MenuItems::Klobasky);
    r.addSelectorEntry(7, QStringLiteral("Reversi"), MenuItems::Formule); // same caption: the item changes
    const QList<ShellRegistry::SelectorEntry> entries = r.selectorEntries(7);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].caption, QStringLiteral("Reversi"));
    QCOMPARE(entries[0].item, MenuItems::Formule);
    QCOMPARE(entries[1].item, MenuItems::Klobasky);
    QVERIFY(r.selectorEntries(8).isEmpty());
}

void TestShellCores::sideListModel()
{
    SideListModel m(QStringLiteral("Klienti"));
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Klienti"));
    m.setLines({"Jano", "Ľubo"});
    m.appendLine(QStringLiteral("Fero"));
    QCOMPARE(m.lines(), (QStringList{"Jano", "Ľubo", "Fero"}));
    QCOMPARE(m.index(2).data().toString(), QStringLiteral("Fero"));
    // Members see the lists; they do not edit them.
    QVERIFY(!(m.flags(m.index(0)) & Qt::ItemIsEditable));
    m.setLines({});
    QCOMPARE(m.rowCount(), 0);
}

#include "tst_shell_cores.moc"
