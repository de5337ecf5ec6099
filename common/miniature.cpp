/*
 * Builds a chess miniature from the lines of its task section, one field per leading character,
 * placing listed pieces into a file-major board of 64 bytes; the task code then gives the move
 * count and the task sentence, and grid turns the board into the rules' 8 x 8 grid.
 */
#include "miniature.h"

#include "protocol/cp1250.h"

namespace zorvan {

namespace {

bool isPieceLetter(char c)
{
    return c == 'D' || c == 'J' || c == 'K' || c == 'S' || c == 'V' || c == 'P';
}

} // namespace

void Miniature::placePieces(QByteArrayView list, bool white)
{
    qsizetype i = 0;
    const qsizetype n = list.size();
    while (i < n) {
        // Spaces and commas both separate items, so "Kg1, Dd1 e4" yields three items.
        while (i < n && (list[i] == ' ' || list[i] == ','))
            ++i;
        const qsizetype start = i;
        while (i < n && list[i] != ' ' && list[i] != ',')
            ++i;
        QByteArrayView item = list.sliced(start, i - start);
        if (item.isEmpty())
            continue;
        // An item without a piece letter is a pawn: "e4" places P.
        char piece = 'P';
        if (isPieceLetter(item[0])) {
            piece = item[0];
            item = item.sliced(1);
        }
        if (item.size() != 2)
            continue;
        const int file = item[0] - 'a';
        const int rank = item[1] - '0';
        if (file < 0 || file > 7 || rank < 1 || rank > 8)
            continue;
        // Setting bit 0x20 lowercases the letter for white; e4 goes to element 4 * 8 + (8 - 4) =
        // 36.
        board[file * 8 + (8 - rank)] = white ? char(piece | 0x20) : piece;
    }
}

void Miniature::applyLine(QByteArrayView line)
{
    if (line.isEmpty())
        return;
    const QByteArray rest = line.sliced(1).toByteArray();
    switch (line[0]) {
    case ' ':
        points = rest;
        break;
    case 'B':
    case 'b':
        placePieces(rest, true);
        break;
    case 'C':
    case 'c':
        placePieces(rest, false);
        break;
    case 'X':
    case 'x':
        taskCode = rest;
        break;
    case 'Y':
    case 'y':
        extra = rest;
        break;
    case 'Z':
    case 'z':
        // Each Z line adds one description line, joined by CR LF.
        if (!description.isEmpty())
            description += "\r\n";
        description += rest;
        break;
    default:
        break;
    }
}

int Miniature::moves() const
{
    // The move count is the single digit third in the task code; otherwise -1.
    if (taskCode.size() < 3 || taskCode.at(2) < '0' || taskCode.at(2) > '9')
        return -1;
    return taskCode.at(2) - '0';
}

QString Miniature::taskSentence() const
{
    QString s = whiteStarts() ? QStringLiteral("Biely začína a ") : QStringLiteral("Čierny začína a ");
    s += whiteGoal() ? QStringLiteral("biely ") : QStringLiteral("čierny ");
    const QString count = taskCode.size() >= 3 ? fromCp1250(taskCode.mid(2, 1)) : QString();
    if (mateGoal())
        s += QStringLiteral("dá ") + count + QStringLiteral(".ťahom mat");
    else
        s += QStringLiteral("dosiahne ") + count + QStringLiteral(".ťahom remízu");
    return s;
}

CellGrid Miniature::grid() const
{
    CellGrid g(8, 8);
    for (int f = 0; f < 8; ++f)
        for (int i = 0; i < 8; ++i)
            if (const char c = board.at(f * 8 + i))
                g.setCell(f, i, QByteArray(1, c));
    return g;
}

} // namespace zorvan
