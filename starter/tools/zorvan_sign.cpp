// zorvan-sign: the publisher's tool for update packages.
//   zorvan-sign keygen <private-key.pem>                  new key pair; prints the public key
//   zorvan-sign pubkey <private-key.pem>                  the public key of an existing private key
//   zorvan-sign sign <private-key.pem> <package> <version> appends the trailer for that version
//   zorvan-sign verify <public-key> <package>             checks it as the starter does; prints the version
// Packages are read in blocks, never whole into memory.

#include "starter/package_signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

using zorvan::PackageSignature;

namespace {

// Writes the usage text to stderr and returns exit code 2. A malformed command line thus exits
// differently from a failed operation, which exits with 1 through fail.
int usage()
{
    QTextStream(stderr) << "usage: zorvan-sign keygen <private-key.pem>\n"
                           "       zorvan-sign pubkey <private-key.pem>\n"
                           "       zorvan-sign sign <private-key.pem> <package> <version>\n"
                           "       zorvan-sign verify <public-key-base64> <package>\n";
    return 2;
}

// Prefixes the message with the tool name and returns 1, so each command can end with `return
// fail(...)`.
int fail(const QString& text)
{
    QTextStream(stderr) << "zorvan-sign: " << text << '\n';
    return 1;
}

// Reads the whole file into bytes. It is false if the file cannot be opened or the read reports an
// error, and bytes may be partly filled in that case. Only key files go through here; the package
// is handed to PackageSignature as an open QFile.
bool readFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Refuses an existing path so a key already in use is never replaced. QSaveFile writes to a
// temporary file and only renames it on commit. A failure at any step therefore leaves no
// half-written key, and the public key is printed only after the commit succeeded.
int keygen(const QString& path)
{
    if (QFile::exists(path))
        return fail(QStringLiteral("%1 already exists; refusing to overwrite a key").arg(path));
    QByteArray pem;
    QString publicKey;
    if (!PackageSignature::generateKey(pem, publicKey))
        return fail(QStringLiteral("key generation failed"));
    QSaveFile file(path);
    // The private key is readable by its owner only.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(pem) != pem.size() || !file.commit())
        return fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream(stdout) << publicKey << '\n';
    return 0;
}

int pubkey(const QString& keyPath)
{
    QByteArray pem;
    if (!readFile(keyPath, pem))
        return fail(QStringLiteral("cannot read %1").arg(keyPath));
    // An empty result is taken as "not a usable private key"; no separate error is reported.
    const QString publicKey = PackageSignature::publicKeyOf(pem);
    if (publicKey.isEmpty())
        return fail(QStringLiteral("%1 is not an Ed25519 private key").arg(keyPath));
    QTextStream(stdout) << publicKey << '\n';
    return 0;
}

int sign(const QString& keyPath, const QString& packagePath, const QString& version)
{
    QByteArray pem;
    if (!readFile(keyPath, pem))
        return fail(QStringLiteral("cannot read %1").arg(keyPath));
    // The version must pass isValidVersion and also encode the same in Latin-1 and UTF-8, which
    // only holds when every character is ASCII. For example, "1.2é" gives one byte 0xE9 in Latin-1
    // but two bytes in UTF-8, so it is refused.
    if (!PackageSignature::isValidVersion(version.toLatin1()) || version.toLatin1() != version.toUtf8())
        return fail(QStringLiteral("the version must be 1 to %1 characters of digits, letters, '.', '-' and '_'")
                        .arg(PackageSignature::kVersionSize));
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("cannot open %1").arg(packagePath));
    // Only a file at least one trailer long can already carry one. Its last kMagicSize bytes are
    // compared with the magic, and a match refuses to sign, so trailers never stack. The seek back
    // to 0 makes trailerFor read from the start; a shorter file is still at 0 after open.
    if (file.size() >= PackageSignature::kTrailerSize) {
        file.seek(file.size() - PackageSignature::kMagicSize);
        if (file.read(PackageSignature::kMagicSize) == PackageSignature::magic())
            return fail(QStringLiteral("%1 is already signed").arg(packagePath));
        file.seek(0);
    }
    // The trailer is computed from the package's current contents through the open file. An empty
    // result stands for either a bad key or a read failure, hence the combined message.
    const QByteArray trailer = PackageSignature::trailerFor(file, pem, version.toLatin1());
    if (trailer.isEmpty())
        return fail(QStringLiteral("%1 is not an Ed25519 private key, or %2 cannot be read").arg(keyPath, packagePath));
    // The position after trailerFor is not relied on: an explicit seek to the end makes the
    // trailer an append. The flush makes a buffered write error show up here.
    if (!file.seek(file.size()) || file.write(trailer) != trailer.size() || !file.flush())
        return fail(QStringLiteral("cannot write %1").arg(packagePath));
    return 0;
}

int verify(const QString& publicKey, const QString& packagePath)
{
    QByteArray version;
    // Each Result value gets its own message. NoKey and BadKey share one because both come from
    // the key argument. version is printed only for Valid.
    switch (PackageSignature::verifyFile(packagePath, publicKey, nullptr, &version)) {
    case PackageSignature::Result::Valid:
        QTextStream(stdout) << "valid, version " << version << "\n";
        return 0;
    case PackageSignature::Result::NoKey:
    case PackageSignature::Result::BadKey:
        return fail(QStringLiteral("the public key is not base64 of 32 bytes"));
    case PackageSignature::Result::Unsigned:
        return fail(QStringLiteral("%1 carries no signature").arg(packagePath));
    case PackageSignature::Result::BadSignature:
        return fail(QStringLiteral("%1: the signature does not match").arg(packagePath));
    case PackageSignature::Result::Unreadable:
        return fail(QStringLiteral("cannot read %1").arg(packagePath));
    }
    // Reached only for a value outside the listed enumerators.
    return 1;
}

} // namespace

// arguments() includes the program name, so mid(1) leaves the command and its operands. Each
// command is matched on both its name and its exact count: keygen and pubkey take 1 operand, sign
// 3 and verify 2. Anything else prints usage and exits 2.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("keygen"))
        return keygen(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("pubkey"))
        return pubkey(args[1]);
    if (args.size() == 4 && args[0] == QLatin1String("sign"))
        return sign(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == QLatin1String("verify"))
        return verify(args[1], args[2]);
    return usage();
}
