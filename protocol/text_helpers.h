#pragma once
// Small text and file helpers shared by mail, puzzles, chat, the quiz editor and the starter.

#include <QByteArray>
#include <QString>

namespace zorvan {

// Reversible: xor with the wire mask for every byte that stays printable both ways.
QByteArray ScrambleText(QByteArrayView text);

int HexDigitValue(char ch);
char HexDigitChar(int value);
QByteArray RemoveSpaces(QByteArrayView text);

inline constexpr char kFieldSeparator = 5;
// Splits at the first field separator (byte 5): dest gets what is before it, source keeps the rest.
void NextToken(QByteArray& source, QByteArray& dest);

// pos is 1-based; skips the digits at pos, then one delimiter. 0 when there were no digits.
int ReadNumber(QByteArrayView text, int& pos);
QByteArray PadNumber(int n, int width);

// Sum of (byte + 1) over the file, wrapping at 32 bits; -1 when it cannot be read.
qint32 FileChecksum(const QString& path);
void AddTextBytes(QByteArrayView text, qint32& sum);

// The program version compiled in; written as one line to "version.dat" in dir.
// Returns false (and leaves version untouched) when the file cannot be written.
QByteArray ProgramVersion();
bool WriteVersionFile(const QString& dir, QByteArray* version = nullptr, QString* error = nullptr);
// First line of "version.dat" in dir; empty when missing or unreadable.
QByteArray ReadVersionFile(const QString& dir, bool* ok = nullptr);

// A name the server gave for a file to keep inside dir: relative, without drive or "..".
// Returns the clean absolute path, or an empty string when the name would leave dir.
QString SafePathInside(const QString& dir, const QString& name);

} // namespace zorvan
