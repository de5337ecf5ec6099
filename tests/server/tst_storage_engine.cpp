// The --db address: which engine it names, what it passes on, and that its password never shows.

#include "server/storage_engine.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zorvan::server;

class TestStorageEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("options");
        QTest::newRow("a file") << "/var/lib/zorvan/zorvan-localserver.db" << false
                                << "/var/lib/zorvan/zorvan-localserver.db"
                                << "" << -1 << ""
                                << ""
                                << ""
                                << ""
                                << "";
        QTest::newRow("in memory") << ":memory:" << false << ":memory:"
                                   << "" << -1 << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("sqlite scheme") << "sqlite:///tmp/a.db" << false << "/tmp/a.db"
                                       << "" << -1 << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("everything")
            << "postgresql://zorvan:tajne@db.skola.sk:5433/land?schema=trieda_5a&sslmode=require" << true
            << ""
            << "db.skola.sk" << 5433 << "zorvan"
            << "tajne"
            << "land"
            << "trieda_5a"
            << "sslmode=require";
        QTest::newRow("encoded password") << "postgres://u:p%40ss%3Aw%2Frd@localhost/z" << true << ""
                                          << "localhost" << -1 << "u"
                                          << "p@ss:w/rd"
                                          << "z"
                                          << ""
                                          << "";
        QTest::newRow("socket folder") << "postgresql://zorvan@/zorvan?host=/run/postgresql" << true << ""
                                       << "/run/postgresql" << -1 << "zorvan"
                                       << ""
                                       << "zorvan"
                                       << ""
                                       << "";
    }

    void addresses()
    {
        QFETCH(QString, address);
        QString error;
        const std::optional<StorageAddress> a = StorageAddress::parse(address, &error);
        QVERIFY2(a, qPrintable(error));
        QTEST(a->isPostgres(), "postgres");
        QTEST(a->path, "path");
        QTEST(a->host, "host");
        QTEST(a->port, "port");
        QTEST(a->user, "user");
        QTEST(a->password, "password");
        QTEST(a->database, "database");
        QTEST(a->schema, "schema");
        QTEST(a->options, "options");
    }

    // What the address must not smuggle into SQL or the driver's options is refused.
    void refused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no database") << "postgresql://zorvan:tajne@localhost";
        QTest::newRow("schema with a quote") << "postgresql://u@h/d?schema=a%22;DROP";
        QTest::newRow("schema upper case") << "postgresql://u@h/d?schema=Trieda";
        QTest::newRow("unknown option") << "postgresql://u@h/d?options=-csearch_path%3Dx";
        QTest::newRow("option with a separator") << "postgresql://u@h/d?sslmode=require;host=evil";
        QTest::newRow("unreadable password file") << "postgresql://u@h/d?password_file=/nie/je/tu";
        QTest::newRow("no file") << "";
    }

    void refused()
    {
        QFETCH(QString, address);
        QString error;
        QVERIFY(!StorageAddress::parse(address, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains(QStringLiteral("tajne")));
    }

    void passwordFromAFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("heslo")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("zo suboru \n druhy riadok\n");
        file.close();
        const std::optional<StorageAddress> a = StorageAddress::parse(
            QStringLiteral("postgresql://zorvan@localhost/z?password_file=") + file.fileName());
        QVERIFY(a);
        QCOMPARE(a->password, QStringLiteral("zo suboru"));
    }

    void passwordsAreMasked_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file") << "/tmp/tajne.db"
                              << "/tmp/tajne.db";
        QTest::newRow("no password") << "postgresql://zorvan@localhost/z"
                                     << "postgresql://zorvan@localhost/z";
        QTest::newRow("password") << "postgresql://zorvan:tajne@localhost:5432/z?schema=a"
                                  << "postgresql://zorvan:***@localhost:5432/z?schema=a";
        QTest::newRow("encoded") << "postgresql://zorvan:ta%40jne@localhost/z"
                                 << "postgresql://zorvan:***@localhost/z";
        QTest::newRow("not an address") << "postgresql://zorvan:tajne@lo calhost/z"
                                        << "postgresql://***@lo calhost/z";
    }

    void passwordsAreMasked()
    {
        QFETCH(QString, address);
        QTEST(Storage::shown(address), "shown");
    }
};

QTEST_GUILESS_MAIN(TestStorageEngine)
#include "tst_storage_engine.moc"
