#pragma once
// The teacher's CSV files: a class list to import (login, password, name, nick, school year, one
// pupil a line) read and checked row by row, and the results written for a spreadsheet.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvan::server::AdminCsv {

// The largest class list read, in rows.
inline constexpr int kMaxRows = 1000;

struct Pupil
{
    int line = 0; // in the file, from 1
    QString login;
    QString password;
    QString name;
    QString nick;
    int year = -1; // the school-year index, -1 when not given
    QStringList errors;
};

struct ClassList
{
    QList<Pupil> pupils;
    QString fileError; // the file as a whole cannot be read
    bool ok() const;
};

// Reads a class list: UTF-8 (a BOM allowed) or, when the bytes are not UTF-8, Windows-1250 as
// spreadsheets save it; ';' or ',' between the cells (whichever the first line has), quotes as
// spreadsheets write them, an optional header line whose first cell is "login". Each row is
// checked on its own and against the rows above it; not against the members already stored.
ClassList readClassList(const QByteArray& bytes);

// The school years the registration form offers: 0 "predškolák" ... 29 "absolvent VŠ".
QString yearText(int index);
// A number 0..29 or one of the texts (letter case and blanks ignored); -1: empty; -2: unknown.
int parseYear(const QString& text);

// One line of the export: ';' between the cells, quotes where a cell needs them, CR LF at the
// end; a cell that a spreadsheet would take for a formula (= + - @, tab, CR) gets a leading '.
QByteArray line(const QStringList& cells);
// The byte-order mark that tells a spreadsheet the file is UTF-8.
QByteArray bom();

} // namespace zorvan::server::AdminCsv
