// zmxtool from the outside: dump prints readable JSON, copy writes the module back, and a damaged
// file gives the damage message and a non-zero status.

#include "module_samples.h"
#include "module_writer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan::creator;
using namespace zorvan::creator::test;

// Runs the tool binary at ZMXTOOL_PATH as a separate process. initTestCase writes the one sample
// module that every later slot reads, so it must succeed first.
class TestZmxtool : public QObject
{
    Q_OBJECT

private:
    // Every file the slots create lives here and is removed with the object, so the damaged and
    // copied modules never outlast the run.
    QTemporaryDir m_dir;
    QString m_sample;

    struct Run
    {
        int code;
        QByteArray out;
        QString err;
    };
    // Waits up to 60 seconds. A crash or kill gives code -1 instead of an exit code, so the "code
    // != 0" check also catches an abnormal end. Stderr is decoded as UTF-8 so the Slovak damage
    // message can be searched for.
    static Run run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral(ZMXTOOL_PATH), args);
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // The whole file as bytes, or an empty array when it cannot be opened.
    static QByteArray content(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        m_sample = m_dir.filePath(QStringLiteral("vzor.zmx"));
        // The sample's source folder lies in the same temporary directory. The dump slot then
        // checks that nothing else appears next to it.
        QVERIFY(ModuleWriter::writeFile(m_sample, sampleModule(m_dir.filePath(QStringLiteral("zdroj")))).ok);
    }

    void dumpShowsHeaderAndObjects()
    {
        const Run r = run({QStringLiteral("dump"), m_sample});
        QCOMPARE(r.code, 0);
        const QJsonObject json = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(json[QStringLiteral("header")][QStringLiteral("name")].toString(),
                 QStringLiteral("Môj modul"));
        const QJsonArray objects = json[QStringLiteral("objects")].toArray();
        // The sample yields eleven objects: the first has class 255, and the second is a TLabel
        // whose property at index 8 holds the line description.
        QCOMPARE(objects.size(), 11);
        QCOMPARE(objects[0][QStringLiteral("class")].toInt(), 255);
        const QJsonObject label = objects[1].toObject();
        QCOMPARE(label[QStringLiteral("className")].toString(), QStringLiteral("TLabel"));
        const QJsonArray props = label[QStringLiteral("properties")].toArray();
        QCOMPARE(props[0][QStringLiteral("label")].toString(), QStringLiteral("Meno"));
        QCOMPARE(props[8][QStringLiteral("value")].toString(), QStringLiteral("Riadkový popis"));
        // Dumping extracts nothing.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Moduly"))));
    }

    void copyWritesTheSameBytes()
    {
        const QString out = m_dir.filePath(QStringLiteral("kopia.zmx"));
        const Run r = run({QStringLiteral("copy"), m_sample, out});
        QCOMPARE(r.code, 0);
        QCOMPARE(content(out), content(m_sample));
    }

    void damagedFileFails_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("dump") << QStringLiteral("dump");
        QTest::newRow("copy") << QStringLiteral("copy");
    }
    void damagedFileFails()
    {
        QFETCH(QString, command);
        const QString bad = m_dir.filePath(QStringLiteral("zly.zmx"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Keeps only the first 300 bytes of the valid sample, a truncated module the tool must
        // reject.
        f.write(content(m_sample).left(300));
        f.close();
        const QString out = m_dir.filePath(QStringLiteral("nevznikne.zmx"));
        QStringList args{command, bad};
        // Only copy takes an output path; dump gets the input alone.
        if (command == QLatin1String("copy"))
            args << out;
        const Run r = run(args);
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(QStringLiteral("Súbor modulu ") + bad + QStringLiteral(" je poškodený")),
                 qPrintable(r.err));
        // The failed copy must leave no output file behind.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestZmxtool)
#include "tst_zmxtool.moc"
