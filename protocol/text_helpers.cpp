/*
 * Byte-level helpers for the text protocol and local files: reversible scrambling with the wire
 * mask, hex digits, splitting fields at byte 5, reading 1-based numbers, zero padding, additive
 * checksums, a one-line version file, and turning a file name from the server into a path under a
 * directory. Each function stands alone and keeps no state between calls.
 */
#include "text_helpers.h"

#include "wire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zorvan {

QByteArray ScrambleText(QByteArrayView text)
{
    // Works on a copy, so the input view is left unchanged.
    QByteArray out(text.data(), text.size());
    for (char& ch : out) {
        const quint8 c = quint8(ch);
        const quint8 x = c ^ kWireMask;
        // A byte is swapped only when it is printable both before and after the xor. A second call
        // therefore maps each changed byte back and leaves the others as they are, and no control
        // byte is ever created or removed.
        if (c >= 32 && x >= 32)
            ch = char(x);
    }
    return out;
}

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    // Lower-case letters are folded up, so 'b' and 'B' both give 11. Any non-hex byte, such as
    // 'g', gives 0.
    const char up = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    if (up >= 'A' && up <= 'F')
        return up - 'A' + 10;
    return 0;
}

char HexDigitChar(int value)
{
    // Only the low four bits count, so 26 gives 'A'; letters come out upper-case.
    value &= 0xF;
    return value < 10 ? char('0' + value) : char('A' + value - 10);
}

QByteArray RemoveSpaces(QByteArrayView text)
{
    // Only the plain blank (32) is dropped; tabs and other white space stay.
    QByteArray out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != ' ')
            out.append(ch);
    return out;
}

void NextToken(QByteArray& source, QByteArray& dest)
{
    // Example: source "ab\x05cd" gives dest "ab" and leaves "cd" in source; the separator itself
    // is consumed.
    const qsizetype at = source.indexOf(kFieldSeparator);
    // Without a separator the whole rest becomes the last token and source is emptied, so callers
    // can loop until source is empty.
    if (at < 0) {
        dest = source;
        source.clear();
        return;
    }
    dest = source.left(at);
    source.remove(0, at + 1);
}

int ReadNumber(QByteArrayView text, int& pos)
{
    qint64 value = 0;
    // Example: text "12,7" with pos 1 reads '1' and '2' and stops at ',' with pos 3; the step
    // below then moves pos to 4, onto the '7'. A pos outside 1..size reads nothing.
    while (pos >= 1 && pos <= text.size() && text[pos - 1] >= '0' && text[pos - 1] <= '9') {
        // Masked to 32 bits and reinterpreted as signed below, so a long run of digits wraps
        // around instead of overflowing.
        value = (value * 10 + (text[pos - 1] - '0')) & 0xFFFFFFFF;
        ++pos;
    }
    // Steps over one delimiter even when no digit was read.
    ++pos;
    return int(qint32(quint32(value)));
}

QByteArray PadNumber(int n, int width)
{
    QByteArray digits = QByteArray::number(n);
    // At most nine zeros are added: 42 with width 5 gives "00042", while 1 with width 20 gives
    // "0000000001".
    const qsizetype zeros = qMin<qsizetype>(9, width - digits.size());
    if (zeros > 0)
        digits.prepend(QByteArray(zeros, '0'));
    return digits;
}

qint32 FileChecksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    quint32 sum = 0;
    // Reads in 65000-byte blocks, so a large file is never held in memory whole.
    QByteArray block(65000, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        // A read that fails partway through returns -1, the same as a file that cannot be opened.
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        const auto* bytes = reinterpret_cast<const quint8*>(block.constData());
        // Each byte adds its value plus one, so zero bytes still change the sum; an empty file
        // gives 0.
        for (qint64 i = 0; i < n; ++i)
            sum += quint32(bytes[i]) + 1u;
    }
    return qint32(sum);
}

void AddTextBytes(QByteArrayView text, qint32& sum)
{
    // Unlike FileChecksum, adds the plain byte values and carries on from the caller's sum,
    // wrapping at 32 bits.
    quint32 s = quint32(sum);
    for (char ch : text)
        s += quint8(ch);
    sum = qint32(s);
}

QByteArray ProgramVersion()
{
    // The text comes from a macro fixed at build time.
    return QByteArrayLiteral(ZORVAN_VERSION);
}

bool WriteVersionFile(const QString& dir, QByteArray* version, QString* error)
{
    const QByteArray text = ProgramVersion();
    // QSaveFile writes to a temporary file and replaces version.dat only on commit, so a failed
    // write leaves the earlier file intact.
    QSaveFile file(QDir(dir).filePath(QStringLiteral("version.dat")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text + "\r\n") < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // version is set only after the commit has succeeded.
    if (version)
        *version = text;
    return true;
}

QByteArray ReadVersionFile(const QString& dir, bool* ok)
{
    QFile file(QDir(dir).filePath(QStringLiteral("version.dat")));
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    // Reads a bounded first line; trimming drops the CR LF that WriteVersionFile adds. An existing
    // but empty file gives an empty result with ok set to true.
    return file.readLine(256).trimmed();
}

QString SafePathInside(const QString& dir, const QString& name)
{
    QString n = name;
    // Backslashes count as separators, so Windows-style names go through the same checks.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Rejects absolute names and drive forms such as "C:x".
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || (n.size() >= 2 && n.at(1) == QLatin1Char(':')))
        return {};
    // Empty parts are skipped, so "a//b" becomes "a/b".
    const QStringList parts = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    // Any "." or ".." part rejects the whole name instead of being resolved.
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    // Example: dir "/data" and name "pics\\a.png" give "/data/pics/a.png".
    return QDir::cleanPath(QDir(dir).absoluteFilePath(parts.join(QLatin1Char('/'))));
}

} // namespace zorvan
