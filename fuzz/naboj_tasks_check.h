#pragma once
// One fuzz input for the puzzles' core, run and checked: a damaged task file "nabojc.dat", a
// damaged cell file "RiesMalK.dat" and any Naboj (32) answers on top of them. Beyond not crashing,
// what the core holds after the answers must be what a fresh start reads back from the file it
// wrote, and the marks it saved must load again. Shared by fuzz_naboj_tasks and the replay of its
// findings in the puzzle tests.
//
// Input: one flag byte, task file, 0xFF 0x00 0xFF, cell file, then each answer's payload behind
// another 0xFF 0x00 0xFF. Flags: 1 the cell file lies in the program folder (the older layout),
// 2 there is no task file at all, 4 nobody is logged in (no member folder).

#include "contests/naboj/crossword.h"
#include "contests/naboj/naboj_files.h"
#include "common/naboj_tasks.h"
#include "protocol/payload.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace zorvan::fuzz {

namespace naboj_detail {

inline const QByteArray kNick = QByteArrayLiteral("Janko");

inline void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), bytes.size());
}

inline QList<QByteArrayView> split(QByteArrayView input)
{
    const QByteArrayView mark("\xFF\x00\xFF", 3);
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = input.indexOf(mark, start);
        if (at < 0) {
            parts.append(input.sliced(start));
            return parts;
        }
        parts.append(input.sliced(start, at - start));
        start = at + mark.size();
    }
}

// The crossword calls a window makes on every paint and click, on the first few crosswords.
inline void exercise(NabojTasks& tasks)
{
    const int count = int(qMin<qsizetype>(tasks.crosswords().size(), 6));
    for (int i = -1; i <= count; ++i) {
        (void)tasks.isComplete(i);
        (void)CrosswordSolved(tasks, i);
        const CrosswordGeometry g = CrosswordGeometry::of(tasks, i, 640, 480);
        int column = 0;
        int row = 0;
        if (g.valid() && g.cellAt(639, 479, column, row))
            (void)tasks.cell(i, column, row);
        (void)g.cellRect(-1, -1);
        const int columns = i >= 0 && i < tasks.crosswords().size() ? tasks.crosswords().at(i).columns : 0;
        const int rows = i >= 0 && i < tasks.crosswords().size() ? tasks.crosswords().at(i).rows : 0;
        for (int c = -1; c <= columns; ++c)
            (void)ClueCount(tasks.columnClue(i, c));
        for (int r = -1; r <= rows; ++r)
            (void)ClueCount(tasks.rowClue(i, r));
        const CellState next = NextCellState(tasks.cell(i, 0, 0), true);
        tasks.setCell(i, 0, 0, next);
        tasks.setCell(i, columns - 1, rows - 1, NextCellState(tasks.cell(i, columns - 1, rows - 1), false));
        tasks.setCell(i, columns, rows, CellFilled);
    }
}

inline bool sameTasks(const NabojTasks& a, const NabojTasks& b)
{
    for (int s = 0; s < NabojTasks::SectionCount; ++s)
        if (a.section(NabojTasks::Section(s)) != b.section(NabojTasks::Section(s)))
            return false;
    if (a.crosswords().size() != b.crosswords().size() || a.clues() != b.clues() ||
        a.miniatures().size() != b.miniatures().size() || a.version != b.version || a.checksum != b.checksum)
        return false;
    for (qsizetype i = 0; i < a.crosswords().size(); ++i) {
        const Crossword& x = a.crosswords().at(i);
        const Crossword& y = b.crosswords().at(i);
        if (x.columns != y.columns || x.rows != y.rows || x.clueOffset != y.clueOffset ||
            x.cellOffset != y.cellOffset || x.remark != y.remark)
            return false;
    }
    return true;
}

// Lines the file cannot keep as they came: a line break inside is stored as a space.
inline bool keepsLinesAsTheyCame(QByteArrayView payload)
{
    PayloadReader r(payload);
    qint32 offset = 0;
    if (!r.ReadInt32(offset))
        return true;
    QByteArray line;
    while (!r.atEnd() && r.ReadStr(line))
        if (line.contains('\r') || line.contains('\n'))
            return false;
    return true;
}

} // namespace naboj_detail


// Runs one input; returns the broken promise, empty when all held.
inline QString checkNabojInput(QByteArrayView input)
{
    using namespace naboj_detail;
    if (input.isEmpty())
        return {};
    const quint8 flags = quint8(input[0]);
    const QList<QByteArrayView> parts = split(input.sliced(1));
    const QByteArrayView taskFile = parts.at(0);
    const QByteArrayView cellFile = parts.size() > 1 ? parts.at(1) : QByteArrayView();

    QTemporaryDir base;
    const QString programDir = base.path();
    const QString nickDir = (flags & 4) ? QString() : QDir(programDir).filePath(QString::fromLatin1(kNick));
    if (!nickDir.isEmpty())
        QDir().mkpath(nickDir);
    if (!(flags & 2))
        writeFile(QDir(programDir).filePath(NabojFiles::taskFileName()), taskFile);
    if (parts.size() > 1) {
        const QString cellDir = (flags & 1) || nickDir.isEmpty() ? programDir : nickDir;
        writeFile(QDir(cellDir).filePath(NabojFiles::cellFileName()), cellFile);
    }

    NabojFiles files(programDir, nickDir, kNick);
    NabojTasks tasks;
    files.loadTasks(tasks);
    files.loadCells(tasks);
    exercise(tasks);

    // What a reload of the written file must give back: the answers' lines as they came, on top
    // of a file whose last line was finished.
    bool comparable = taskFile.isEmpty() || taskFile.endsWith('\n') || (flags & 2);
    for (qsizetype i = 2; i < parts.size(); ++i) {
        comparable = comparable && keepsLinesAsTheyCame(parts.at(i));
        if (!files.receive(parts.at(i), tasks))
            comparable = false;
        exercise(tasks);
    }
    const qint32 word = files.requestWord();
    const bool saved = files.saveCells(tasks);

    NabojFiles again(programDir, nickDir, kNick);
    NabojTasks reread;
    again.loadTasks(reread);
    again.loadCells(reread);
    if (parts.size() > 2 && comparable) {
        if (!sameTasks(tasks, reread))
            return QStringLiteral("the tasks read back from the file differ from the tasks received");
        if (word != again.requestWord())
            return QStringLiteral("the request word read back from the file differs from the one after receiving");
    }
    if (saved && !nickDir.isEmpty()) {
        const qsizetype n = qMin(tasks.cells().size(), reread.cells().size());
        if (tasks.cells().first(n) != reread.cells().first(n))
            return QStringLiteral("the marks read back differ from the marks saved");
    }
    exercise(reread);
    return {};
}

} // namespace zorvan::fuzz
