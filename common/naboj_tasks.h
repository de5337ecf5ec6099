#pragma once
// The puzzle tasks as the task file's lines build them: the text tasks of the four sections, the
// picture crosswords with their clues and the member's marks, and the chess miniatures. One line
// at a time, in the order the server sent them; nothing here reads or writes a file.

#include "common/miniature.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace zorvan {

// The member's mark on a crossword cell.
enum CellState : quint8
{
    CellEmpty = 0,
    CellCrossed = 1,
    CellFilled = 2,
};

struct Crossword
{
    qint16 columns = 0;
    qint16 rows = 0;
    qint32 clueOffset = 0;
    qint32 cellOffset = 0;
    QByteArray remark; // set by the server once the crossword has its fastest solver
};

// The lengths of the filled blocks of one column or row, ended by the first 0.
using ClueEntry = std::array<qint16, 16>;

class NabojTasks
{
public:
    // The sections of the text tasks, by their header letters.
    enum Section
    {
        Baltik,  // B
        Sifry,   // F
        Imagine, // I
        Matika,  // M
        SectionCount
    };
    // Crossword and miniature numbers go up to what the number fields can show.
    static constexpr int kMaxNumber = 9999;
    // A crossword larger than this on either side is refused: no screen could show it.
    static constexpr int kMaxSide = 200;

    // Everything but the member's marks is dropped (a rebuilt task file keeps them).
    void clearTasks();
    // Everything, marks included (a new window).
    void clear();

    // One task line in plain text.
    void processLine(QByteArrayView line);

    const QStringList& section(Section s) const { return m_sections[s]; }
    static int sectionOfLetter(char letter); // -1 for a letter that is no text section

    const QList<Crossword>& crosswords() const { return m_crosswords; }
    const QList<ClueEntry>& clues() const { return m_clues; }
    const QList<Miniature>& miniatures() const { return m_miniatures; }
    QByteArray& cells() { return m_cells; }
    const QByteArray& cells() const { return m_cells; }

    // The clue entry of column c (or, with row set, of row r) of crossword index; all 0 when the
    // table does not hold it.
    ClueEntry columnClue(int index, int column) const;
    ClueEntry rowClue(int index, int row) const;
    CellState cell(int index, int column, int row) const;
    // Changes a cell's state; false when the crossword does not hold that cell.
    bool setCell(int index, int column, int row, CellState state);
    // Whether the crossword has its size and all its cells.
    bool isComplete(int index) const;

    int currentCrossword = -1;
    int currentMiniature = -1;
    bool cellsDirty = false;
    quint8 version = 0;
    qint32 checksum = 0;

private:
    ClueEntry clueAt(qsizetype entry) const;
    void storeClue(qint32& pointer, QByteArrayView line);
    void headerLine(int number, char letter, QByteArrayView line);

    QStringList m_sections[SectionCount];
    QList<Crossword> m_crosswords;
    QList<ClueEntry> m_clues;
    QByteArray m_cells;
    QList<Miniature> m_miniatures;
    qint32 m_rowPointer = 0;
    qint32 m_columnPointer = 0;
    char m_letter = 0;
    bool m_ignoreSection = false;
    int m_insertionLine = 0;
};

} // namespace zorvan
