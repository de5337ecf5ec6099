// The publisher's signing tool produces packages the starter accepts.

#include "starter/package_signature.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using zorvan::PackageSignature;

// Runs the publisher's signing tool, built as ZORVAN_SIGN_TOOL, as a child process and checks its
// exit codes and output against PackageSignature. keygenSignVerify writes a small package, makes a
// key, signs the package and verifies it both through the tool and through verifyFile in this
// process. refusesBadUse checks calls with no arguments and with missing files. In the assertions,
// 0 means success, 1 a refusal and 2 a usage error.
class TestZorvanSign : public QObject
{
    Q_OBJECT
private:
    // Waits at most 30 s; a timeout or a crash returns -1, so neither can pass as exit code 0.
    // Standard output is trimmed before it is handed back.
    static int run(const QStringList& args, QByteArray* out = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral(ZORVAN_SIGN_TOOL), args);
        if (!p.waitForFinished(30000))
            return -1;
        if (out)
            *out = p.readAllStandardOutput().trimmed();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    void keygenSignVerify()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("publisher.pem"));
        const QString package = dir.filePath(QStringLiteral("Zorvan.sfx.exe"));
        // The explicit length of 28 keeps the embedded zero byte and the two bytes after it.
        const QByteArray content("MZ a package of some kind\x00\x01\x02", 28);
        QFile f(package);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        QByteArray publicKey;
        QCOMPARE(run({QStringLiteral("keygen"), key}, &publicKey), 0);
        // The new key file may be read by neither its group nor others.
        QCOMPARE(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(run({QStringLiteral("keygen"), key}), 1); // never overwrites a key
        QByteArray again;
        QCOMPARE(run({QStringLiteral("pubkey"), key}, &again), 0);
        QCOMPARE(again, publicKey);

        // A package without a trailer fails verification with 1.
        QCOMPARE(run({QStringLiteral("verify"), QString::fromLatin1(publicKey), package}), 1);
        QCOMPARE(run({QStringLiteral("sign"), key, package}), 2); // the version is required
        // A version that is not in the dotted form is refused with 1.
        QCOMPARE(run({QStringLiteral("sign"), key, package, QStringLiteral("2.0 beta")}), 1);
        QCOMPARE(run({QStringLiteral("sign"), key, package, QStringLiteral("2.0.1.7")}), 0);
        QCOMPARE(run({QStringLiteral("sign"), key, package, QStringLiteral("2.0.1.8")}), 1); // already signed
        QByteArray said;
        QCOMPARE(run({QStringLiteral("verify"), QString::fromLatin1(publicKey), package}, &said), 0);
        QCOMPARE(said, QByteArray("valid, version 2.0.1.7"));

        qint64 payload = 0;
        QByteArray version;
        QCOMPARE(PackageSignature::verifyFile(package, QString::fromLatin1(publicKey), &payload, &version),
                 PackageSignature::Result::Valid);
        // verifyFile reports the payload as the original 28 bytes, and the file grew by exactly
        // kTrailerSize.
        QCOMPARE(payload, content.size());
        QCOMPARE(version, QByteArray("2.0.1.7"));
        QCOMPARE(QFileInfo(package).size(), content.size() + PackageSignature::kTrailerSize);
    }

    void refusesBadUse()
    {
        QCOMPARE(run({}), 2);
        QCOMPARE(run({QStringLiteral("sign"), QStringLiteral("/nonexistent/key.pem"),
                      QStringLiteral("/nonexistent/p"), QStringLiteral("2.0")}),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestZorvanSign)
#include "tst_zorvan_sign.moc"
