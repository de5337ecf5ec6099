#pragma once
// Constants and file-name rules of the module file format.

#include <QString>

namespace zorvan::creator {

inline constexpr char kModulesFolder[] = "Moduly";
inline constexpr char kModuleSuffix[] = ".zmx";
// Embedded videos are copied in blocks of this size.
inline constexpr qint64 kVideoBlockSize = 65000;
// Starts the cell supplement after the last object: table cells that the cell block cannot hold
// (columns at or beyond the row count, rows at or beyond the column count). Never a class byte.
inline constexpr quint8 kCellSupplementMarker = 0xFE;
// A string of the file (a caption, a memo line, an answer, a cell) holds at most this many
// characters; input stops there.
inline constexpr int kMaxTextLength = 255;

// baseDir/"Moduly".
QString modulesDir(const QString& baseDir);
// author + name + ".zmx", with the characters no file name may hold replaced by '_', so the file
// always lands directly in "Moduly".
QString moduleFileName(const QString& author, const QString& name);
QString moduleFilePath(const QString& baseDir, const QString& author, const QString& name);
// The last component of a path written on any platform ("C:\a\b.avi" and "a/b.avi" give "b.avi").
QString bareFileName(const QString& path);
// True for the names that address a device rather than a file (CON, NUL, COM1, ... with any extension).
bool isDeviceName(const QString& name);
// Where an embedded video of this name is written out; empty when the name cannot be a plain file
// in "Moduly" (empty, "." or "..", ending in a dot or a blank, a device name, or a module file name,
// which it must never overwrite).
QString embeddedVideoPath(const QString& baseDir, const QString& storedName);

} // namespace zorvan::creator
