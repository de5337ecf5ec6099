// Where the programs keep their data, and which names the server may place there.

#include "protocol/content_names.h"
#include "protocol/program_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvan;

namespace {

// Creates the parent folders first, so a nested name such as "moduly/Jano/zlomky.zmx" can be
// written in one call. A failed open makes QVERIFY record the failure and return from this helper
// only, so the caller goes on and its later checks fail too.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    // A missing file reads as the marker "<missing>" rather than as an empty array, so a failed
    // QCOMPARE shows that the file is absent, and an empty file is still told apart from a missing
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets an environment variable for one scope.
auto setEnv(const char* name, const QByteArray& value)
{
    // qgetenv gives an empty array both for an unset variable and for one set to empty, so whether
    // it existed is kept apart to restore the right state.
    const bool had = qEnvironmentVariableIsSet(name);
    const QByteArray old = qgetenv(name);
    // A null array unsets the variable, while an empty but non-null one would set it to the empty
    // string.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
    // The guard restores on destruction, so the caller holds it in a named variable for the whole
    // scope. The lambda captures by value, so the restore does not rely on the caller's arrays.
    return qScopeGuard([=] {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    });
}

} // namespace

class TstDataDir : public QObject
{
    Q_OBJECT
private slots:
    // The expected default folder in dataDirChoice ends in this name, as "share/Zorvan" under
    // XDG_DATA_HOME.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Zorvan")); }

    void contentNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accepted"); // empty: refused
        QTest::newRow("picture") << "mapa.gif" << "mapa.gif";
        QTest::newRow("picture in a folder, any case") << "obrazky/Vrana.GIF" << "obrazky/Vrana.GIF";
        // Backslashes are taken as separators and come back as forward slashes.
        QTest::newRow("backslash folder") << "zvuky\\gong.wav" << "zvuky/gong.wav";
        QTest::newRow("page") << "web/mapa.htm" << "web/mapa.htm";
        QTest::newRow("video") << "Papkacik.AVI" << "Papkacik.AVI";
        QTest::newRow("module") << "moduly/zlomky.zmx" << "moduly/zlomky.zmx";
        QTest::newRow("data file") << "nabojc.dat" << "nabojc.dat";
        // Only a top-level version.dat is refused, in any case (row "version"); the same name
        // inside a folder is ordinary content.
        QTest::newRow("version.dat in a folder is content") << "Jano/version.dat" << "Jano/version.dat";
        QTest::newRow("non-ASCII name") << QStringLiteral("obrázky/ďateľ.png") << QStringLiteral("obrázky/ďateľ.png");

        // Every row from here on expects the empty string, meaning refused: code, keys, settings,
        // hidden names, plugin folders at any depth or case, names reaching outside the folder and
        // malformed names.
        QTest::newRow("library") << "x.so" << "";
        QTest::newRow("versioned library") << "libx.so.6" << "";
        QTest::newRow("windows library") << "x.dll" << "";
        QTest::newRow("program") << "ZorvanKlient" << "";
        QTest::newRow("exe") << "Zorvan.sfx.exe" << "";
        QTest::newRow("script") << "run.sh" << "";
        QTest::newRow("page script") << "web/app.js" << "";
        QTest::newRow("qt.conf") << "qt.conf" << "";
        QTest::newRow("plugin folder") << "imageformats/x.png" << "";
        QTest::newRow("plugin folder, other case") << "Platforms/libqxcb.so" << "";
        QTest::newRow("plugin folder deeper") << "a/sqldrivers/b.txt" << "";
        QTest::newRow("wayland plugin folder") << "wayland-shell-integration/x.png" << "";
        QTest::newRow("hidden file") << ".hidden" << "";
        QTest::newRow("hidden picture") << ".mapa.gif" << "";
        QTest::newRow("hidden folder") << "a/.config/x.txt" << "";
        QTest::newRow("settings") << "zorvan.ini" << "";
        QTest::newRow("version") << "VERSION.DAT" << "";
        QTest::newRow("key") << "publisher.key" << "";
        QTest::newRow("pem key") << "publisher.pem" << "";
        QTest::newRow("parent") << "../x.txt" << "";
        QTest::newRow("parent inside") << "a/../../x.txt" << "";
        QTest::newRow("backslash parent") << "..\\x.txt" << "";
        QTest::newRow("dot") << "./x.txt" << "";
        QTest::newRow("absolute") << "/tmp/x.txt" << "";
        QTest::newRow("UNC") << "\\\\server\\share\\x.txt" << "";
        QTest::newRow("drive") << "C:\\x.txt" << "";
        QTest::newRow("drive relative") << "C:x.txt" << "";
        QTest::newRow("stream") << "x.txt:evil.exe" << "";
        QTest::newRow("empty component") << "a//x.txt" << "";
        QTest::newRow("folder") << "obrazky/" << "";
        QTest::newRow("trailing dot") << "x.gif." << "";
        QTest::newRow("trailing blank") << "x.gif " << "";
        QTest::newRow("control character") << "x\n.gif" << "";
        QTest::newRow("wildcard") << "*.gif" << "";
        QTest::newRow("no extension") << "README" << "";
        QTest::newRow("empty") << "" << "";
        // 300 'a's plus ".txt", 304 characters in all.
        QTest::newRow("too long") << QString(300, QLatin1Char('a')) + ".txt" << "";
    }

    void contentNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, accepted);
        // accept returns the normalised name when it takes it and an empty string when it refuses,
        // so one comparison covers both outcomes.
        QCOMPARE(ContentNames::accept(name), accepted);
    }

    void dataDirChoice_data()
    {
        QTest::addColumn<bool>("argument");
        QTest::addColumn<bool>("environment");
        QTest::newRow("default") << false << false;
        QTest::newRow("ZORVAN_DATA_DIR") << false << true;
        QTest::newRow("--data-dir wins") << true << true;
    }

    void dataDirChoice()
    {
        QFETCH(bool, argument);
        QFETCH(bool, environment);
        QTemporaryDir dir;
        // Pointing XDG_DATA_HOME into the temporary folder keeps the default choice away from the
        // user's real data; the guard puts the variable back when the test ends.
        const auto dataHome = setEnv("XDG_DATA_HOME", dir.filePath(QStringLiteral("share")).toLocal8Bit());
        const QString fromEnv = dir.filePath(QStringLiteral("env"));
        const QString fromArg = dir.filePath(QStringLiteral("arg"));
        // In the row without the environment, a null array unsets ZORVAN_DATA_DIR, so a value set
        // where the tests run cannot change the outcome.
        const auto env = setEnv("ZORVAN_DATA_DIR", environment ? fromEnv.toLocal8Bit() : QByteArray());
        QStringList args{QStringLiteral("ZorvanKlient")};
        if (argument)
            args << QStringLiteral("--data-dir") << fromArg;
        const ProgramSettings s = ProgramSettings::load(args);
        const QString expected =
            argument ? fromArg : environment ? fromEnv : dir.filePath(QStringLiteral("share/Zorvan"));
        QCOMPARE(s.dataDir, expected);
        // None of these folders exists in the fresh temporary folder, so passing here shows that
        // loading created the chosen one.
        QVERIFY(QFileInfo(expected).isDir());
        // The test's own folder is writable, and still never chosen.
        QVERIFY(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
        QVERIFY(ProgramSettings::defaultDataDir() != QCoreApplication::applicationDirPath());
    }

    // An installation that kept its data beside the programs: the first start copies it once into
    // the per-user folder; nothing is moved or deleted, and no code comes along.
    void dataBesideProgramsIsCopiedOnce()
    {
        QTemporaryDir dir;
        const QString programs = dir.filePath(QStringLiteral("programs"));
        const QString data = dir.filePath(QStringLiteral("share/Zorvan"));
        const QDir p(programs);
        write(p.filePath(QStringLiteral("zorvan.ini")), "[server]\nport=2001\n");
        write(p.filePath(QStringLiteral("version.dat")), "1.0.0.0\r\n");
        write(p.filePath(QStringLiteral("zorvan-localserver.db")), "db");
        write(p.filePath(QStringLiteral("postc.dat")), "mail");
        write(p.filePath(QStringLiteral("Jano/ignorovani.txt")), "Fero\r\n");
        write(p.filePath(QStringLiteral("moduly/Jano/zlomky.zmx")), "zmx");
        write(p.filePath(QStringLiteral("obrazky/mapa.gif")), "GIF89a");
        write(p.filePath(QStringLiteral("ZorvanKlient")), "\x7f" "ELF");
        write(p.filePath(QStringLiteral("publisher.key")), "key");
        write(p.filePath(QStringLiteral("Zorvan.sfx.exe")), "package");
        write(p.filePath(QStringLiteral("imageformats/libqmarker.so")), "\x7f" "ELF");
        write(p.filePath(QStringLiteral("imageformats/note.txt")), "x");
        write(p.filePath(QStringLiteral(".cache/x.txt")), "x");
#ifdef Q_OS_UNIX
        // QFile::link names the target first: "programs/link" points to "outside", which the next
        // write creates. The check below expects no "link" in the data folder, so secret.txt never
        // reaches it.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside")), p.filePath(QStringLiteral("link"))));
        write(dir.filePath(QStringLiteral("outside/secret.txt")), "secret");
#endif

        // Seven files are copied: zorvan.ini, version.dat, the database, postc.dat,
        // ignorovani.txt, zlomky.zmx and mapa.gif. Top-level zorvan.ini and version.dat come along
        // here although ContentNames::accept refuses both names.
        QCOMPARE(ProgramSettings::copyDataBesidePrograms(programs, data), 7);
        const QDir d(data);
        QCOMPARE(read(d.filePath(QStringLiteral("zorvan.ini"))), QByteArray("[server]\nport=2001\n"));
        QCOMPARE(read(d.filePath(QStringLiteral("version.dat"))), QByteArray("1.0.0.0\r\n"));
        QCOMPARE(read(d.filePath(QStringLiteral("zorvan-localserver.db"))), QByteArray("db"));
        QCOMPARE(read(d.filePath(QStringLiteral("postc.dat"))), QByteArray("mail"));
        QCOMPARE(read(d.filePath(QStringLiteral("Jano/ignorovani.txt"))), QByteArray("Fero\r\n"));
        QCOMPARE(read(d.filePath(QStringLiteral("moduly/Jano/zlomky.zmx"))), QByteArray("zmx"));
        QCOMPARE(read(d.filePath(QStringLiteral("obrazky/mapa.gif"))), QByteArray("GIF89a"));
        // Left out are the program, the key, the package, the plugin folder (even its note.txt),
        // the hidden folder and the link.
        for (const char* left : {"ZorvanKlient", "publisher.key", "Zorvan.sfx.exe", "imageformats", ".cache", "link"})
            QVERIFY2(!QFileInfo::exists(d.filePath(QString::fromLatin1(left))), left);
        // The files beside the programs are kept as they were.
        QCOMPARE(read(p.filePath(QStringLiteral("postc.dat"))), QByteArray("mail"));
        QCOMPARE(read(p.filePath(QStringLiteral("zorvan.ini"))), QByteArray("[server]\nport=2001\n"));

        // Once: a later start finds the folder and copies nothing, even what changed meanwhile.
        write(p.filePath(QStringLiteral("zorvan.ini")), "[server]\nport=2002\n");
        QCOMPARE(ProgramSettings::copyDataBesidePrograms(programs, data), 0);
        QCOMPARE(read(d.filePath(QStringLiteral("zorvan.ini"))), QByteArray("[server]\nport=2001\n"));
    }

    void nothingToCopy()
    {
        QTemporaryDir dir;
        const QString programs = dir.filePath(QStringLiteral("programs"));
        // Content alone is no sign of an earlier installation's data (an unpacked program folder).
        write(QDir(programs).filePath(QStringLiteral("readme.txt")), "x");
        const QString data = dir.filePath(QStringLiteral("data"));
        QCOMPARE(ProgramSettings::copyDataBesidePrograms(programs, data), 0);
        QVERIFY(!QFileInfo::exists(data));
        // With both folders on the same path nothing is copied onto itself, and the result is 0.
        QCOMPARE(ProgramSettings::copyDataBesidePrograms(programs, programs), 0);
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, which setApplicationName and applicationDirPath
// above need.
QTEST_GUILESS_MAIN(TstDataDir)
#include "tst_data_dir.moc"
