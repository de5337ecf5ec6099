#include "starter/package_signature.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using zorvan::PackageSignature;
using Result = PackageSignature::Result;

class TestPackageSignature : public QObject
{
    Q_OBJECT
private:
    QByteArray m_pem;
    QString m_publicKey;
    QByteArray m_otherPem;
    QString m_otherKey;
    QByteArray m_package;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(PackageSignature::generateKey(m_pem, m_publicKey));
        QVERIFY(PackageSignature::generateKey(m_otherPem, m_otherKey));
        QCOMPARE(QByteArray::fromBase64(m_publicKey.toLatin1()).size(), 32);
        QCOMPARE(PackageSignature::publicKeyOf(m_pem), m_publicKey);
        m_package.resize(5000);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(m_package.data()), m_package.size() / 4);
    }

    void trailerLayout()
    {
        const QByteArray trailer = PackageSignature::trailer(m_package, m_pem, "2.0.0.1");
        QCOMPARE(trailer.size(), 104);
        QCOMPARE(trailer.first(8), QByteArray("2.0.0.1") + '\0');
        QCOMPARE(trailer.last(8), QByteArray("ZRVNSIG2"));
        qint64 payload = -1;
        QByteArray version;
        QCOMPARE(PackageSignature::verify(m_package + trailer, m_publicKey, &payload, &version), Result::Valid);
        QCOMPARE(payload, m_package.size());
        QCOMPARE(version, QByteArray("2.0.0.1"));
        // An empty package can be signed and checked too.
        QCOMPARE(PackageSignature::verify(PackageSignature::trailer({}, m_pem, "2.0.0.1"), m_publicKey), Result::Valid);
    }

    void failsClosed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>(
            "change"); // 0 none, 1 flip a package byte, 2 flip a signature byte, 3 drop trailer,
                       // 4 only the magic, 5 signed by someone else, 6 package appended after,
                       // 7 the signed version changed (an old package offered as new)
        QTest::addColumn<int>("expected");
        const auto bad = int(Result::BadSignature);
        QTest::newRow("no key") << QString() << 0 << int(Result::NoKey);
        QTest::newRow("blank key") << QStringLiteral("  ") << 0 << int(Result::NoKey);
        QTest::newRow("key not base64") << QStringLiteral("not*a*key!") << 0 << int(Result::BadKey);
        QTest::newRow("key too short")
            << QString::fromLatin1(QByteArray(31, 'k').toBase64()) << 0 << int(Result::BadKey);
        QTest::newRow("wrong key") << m_otherKey << 0 << bad;
        QTest::newRow("tampered package byte") << m_publicKey << 1 << bad;
        QTest::newRow("tampered signature byte") << m_publicKey << 2 << bad;
        QTest::newRow("unsigned") << m_publicKey << 3 << int(Result::Unsigned);
        QTest::newRow("magic without signature") << m_publicKey << 4 << int(Result::Unsigned);
        QTest::newRow("signed by another publisher") << m_publicKey << 5 << bad;
        QTest::newRow("bytes appended after the trailer") << m_publicKey << 6 << int(Result::Unsigned);
        QTest::newRow("version field rewritten") << m_publicKey << 7 << bad;
    }

    void failsClosed()
    {
        QFETCH(QString, key);
        QFETCH(int, change);
        QFETCH(int, expected);
        QByteArray bytes = m_package + PackageSignature::trailer(m_package, m_pem, "2.0.0.1");
        switch (change) {
        case 1:
            bytes[1234] = char(bytes[1234] ^ 0x01);
            break;
        case 2:
            bytes[m_package.size() + 10] = char(bytes[m_package.size() + 10] ^ 0x80);
            break;
        case 3:
            bytes = m_package;
            break;
        case 4:
            bytes = QByteArray("ZRVNSIG2");
            break;
        case 5:
            bytes = m_package + PackageSignature::trailer(m_package, m_otherPem, "2.0.0.1");
            break;
        case 6:
            bytes += "extra";
            break;
        case 7:
            bytes[m_package.size() + 2] = '9';
            break;
        default:
            break;
        }
        qint64 payload = -1;
        QCOMPARE(int(PackageSignature::verify(bytes, key, &payload)), expected);
        QCOMPARE(payload, qint64(-1));
    }

    void versionsCompareByNumber_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("same") << QByteArray("1.1.0.0") << QByteArray("1.1.0.0") << 0;
        QTest::newRow("missing parts are 0") << QByteArray("1.2") << QByteArray("1.2.0.0") << 0;
        QTest::newRow("numbers, not text") << QByteArray("1.10.0") << QByteArray("1.9.3") << 1;
        QTest::newRow("older") << QByteArray("1.1.0.0") << QByteArray("2.0") << -1;
        QTest::newRow("text below numbers") << QByteArray("1.x") << QByteArray("1.0") << -1;
    }

    void versionsCompareByNumber()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, order);
        QCOMPARE(PackageSignature::compareVersions(a, b), order);
        QCOMPARE(PackageSignature::compareVersions(b, a), -order);
    }

    void signingNeedsAnEd25519Key()
    {
        QVERIFY(PackageSignature::trailer(m_package, m_pem, "").isEmpty());
        QVERIFY(PackageSignature::trailer(m_package, m_pem, "2.0 beta").isEmpty());
        QVERIFY(PackageSignature::trailer(m_package, m_pem, QByteArray(33, '1')).isEmpty());
        QVERIFY(PackageSignature::trailer(m_package, "-----BEGIN PRIVATE KEY-----\ngarbage\n", "2.0").isEmpty());
        QVERIFY(PackageSignature::publicKeyOf(QByteArray()).isEmpty());
    }

    void verifyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.bin"));
        QCOMPARE(PackageSignature::verifyFile(path, m_publicKey), Result::Unreadable);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_package + PackageSignature::trailer(m_package, m_pem, "2.0.0.1"));
        file.close();
        qint64 payload = 0;
        QCOMPARE(PackageSignature::verifyFile(path, m_publicKey, &payload), Result::Valid);
        QCOMPARE(payload, m_package.size());
    }
};

QTEST_GUILESS_MAIN(TestPackageSignature)
#include "tst_package_signature.moc"
