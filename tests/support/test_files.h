#pragma once
// Small builders the tests share for what the client keeps in files and grids: a mail header as
// senders write it, a file of scrambled lines as the client stores it, a board from rows of
// cell letters. Widget-free.

#include "common/cell_grid.h"
#include "protocol/text_helpers.h"

#include <QByteArray>
#include <QList>

namespace zorvan::test {

// A mail header as senders build it: folder letter, sender, face, time, subject.
inline QByteArray mailHeader(char letter, const QByteArray& sender, const QByteArray& face, const QByteArray& time,
                             const QByteArray& subject)
{
    return QByteArray("%") + letter + (sender + '\x01' + QByteArray(9, ' ')).left(10) + face + time + subject;
}

// Lines as the client writes them to a file: each scrambled and ended with CR LF.
inline QByteArray scrambledFile(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += ScrambleText(l) + "\r\n";
    return out;
}

// Rows of cells: each character one cell, '.' an empty one.
inline CellGrid boardOf(const QList<QByteArray>& rows)
{
    CellGrid grid(int(rows.first().size()), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != '.')
                grid.setCell(c, r, QByteArray(1, rows[r][c]));
    return grid;
}

} // namespace zorvan::test
