#pragma once
// The two files of the puzzles: the task file "nabojc.dat" in the working directory (every task
// line ever received, scrambled, so the tasks stay readable off line) and the member's cell file
// "RiesMalK.dat" in the member's own folder (the marks on every crossword cell, headed by the
// member's nick). Both are replaced whole through a temporary file, so a crash while writing
// leaves the previous file.

#include "common/naboj_tasks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zorvan {

class NabojFiles
{
public:
    static QString taskFileName() { return QStringLiteral("nabojc.dat"); }
    static QString cellFileName() { return QStringLiteral("RiesMalK.dat"); }
    static constexpr int kCellHeader = 11;

    // programDir holds the task file; nickDir is the member's folder (empty while logged out,
    // then no cell file is read or written); nick is the MemberRecord's nick field.
    NabojFiles(QString programDir, QString nickDir, QByteArray nick);

    QString taskPath() const;
    QString cellPath() const;

    // Builds tasks from the task file (an empty model when there is none) and sets the request
    // word and the checksum.
    void loadTasks(NabojTasks& tasks);
    // A Naboj (32) answer: offset, then task lines. Offset 0 rebuilds the file and the tasks from
    // these lines (the marks stay); the file's size appends them; any other offset answers a
    // request that is out of date and is ignored. Marks the cell file holds for crosswords that
    // arrive are read in. False when the file could not be written; the tasks are updated all
    // the same.
    bool receive(QByteArrayView payload, NabojTasks& tasks, QString* error = nullptr);
    // File size in the low 24 bits, the task-set version in the top 8.
    qint32 requestWord() const { return m_requestWord; }

    // The member's marks; a file headed by another nick leaves every cell empty. A file of the
    // older layout (no header, in programDir) is taken over into the member's folder.
    void loadCells(NabojTasks& tasks);
    // Writes the marks and clears the dirty flag; false (flag kept) when it cannot be written.
    // Marks the file holds beyond the crosswords known so far are kept.
    bool saveCells(NabojTasks& tasks, QString* error = nullptr);

    static QByteArray cellHeader(const QByteArray& nick);
    // The nick a header names, in plain text; empty when the header is cut short.
    static QByteArray headerNick(QByteArrayView header);

private:
    void setRequestWord(qint64 size, quint8 version);
    // The cell bytes after the header when the file is this member's; empty otherwise.
    QByteArray storedCells() const;
    void readNewCells(NabojTasks& tasks);
    bool writeCells(NabojTasks& tasks, const QByteArray& stored, QString* error = nullptr);

    QString m_programDir;
    QString m_nickDir;
    QByteArray m_nick;
    qint32 m_requestWord = 0;
    // Cells whose marks were read from the file or set since; beyond, the file knows better.
    qsizetype m_cellsKnown = 0;
};

} // namespace zorvan
