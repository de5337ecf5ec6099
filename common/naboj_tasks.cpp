#include "naboj_tasks.h"

#include "protocol/cp1250.h"
#include "protocol/text_helpers.h"

namespace zorvan {

namespace {

char upperLetter(char c)
{
    // Only ASCII a–z are raised. Other bytes, Windows-1250 letters included, stay as they are.
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void NabojTasks::clearTasks()
{
    for (QStringList& s : m_sections)
        s.clear();
    m_crosswords.clear();
    m_clues.clear();
    m_miniatures.clear();
    // The current indexes become 0 here, while clear sets them to -1. Either way processLine
    // checks them against the list sizes, so nothing is selected until a header adds entries.
    currentCrossword = 0;
    currentMiniature = 0;
    m_rowPointer = 0;
    m_columnPointer = 0;
    m_insertionLine = 0;
    checksum = 0;
    // Rebuilt lines are read as a fresh file would be: no section open, no version yet.
    version = 0;
    m_letter = 0;
    m_ignoreSection = false;
}

void NabojTasks::clear()
{
    clearTasks();
    // m_cells is dropped only here, which is how clearTasks keeps the member's marks.
    m_cells.clear();
    currentCrossword = -1;
    currentMiniature = -1;
    cellsDirty = false;
}

int NabojTasks::sectionOfLetter(char letter)
{
    switch (upperLetter(letter)) {
    case 'B':
        return Baltik;
    case 'F':
        return Sifry;
    case 'I':
        return Imagine;
    case 'M':
        return Matika;
    default:
        return -1;
    }
}

void NabojTasks::headerLine(int number, char letter, QByteArrayView line)
{
    m_letter = letter;
    m_ignoreSection = false;
    const int section = sectionOfLetter(letter);
    if (section >= 0) {
        // A repeated header adds its lines at the end of that task's block.
        const qsizetype digits = [&] {
            qsizetype n = 0;
            while (n < line.size() && isDigit(line[n]))
                ++n;
            return n;
        }();
        const QString prefix = fromCp1250(line.first(digits + 1)).toUpper();
        const QStringList& memo = m_sections[section];
        m_insertionLine = int(memo.size());
        for (qsizetype i = 0; i < memo.size(); ++i) {
            if (!memo.at(i).toUpper().startsWith(prefix))
                continue;
            qsizetype j = i + 1;
            while (j < memo.size() && !(!memo.at(j).isEmpty() && memo.at(j).at(0).isDigit()))
                ++j;
            m_insertionLine = int(j);
            break;
        }
        return;
    }
    switch (letter) {
    case 'K': {
        // An out-of-range number, including -1 for more than six digits, makes the following body
        // lines ignored until the next header.
        if (number < 1 || number > kMaxNumber) {
            m_ignoreSection = true;
            return;
        }
        // Empty crosswords are padded in so the number indexes the list directly.
        while (m_crosswords.size() < number)
            m_crosswords.append(Crossword{});
        currentCrossword = number - 1;
        Crossword& k = m_crosswords[currentCrossword];
        if (number == 1) {
            k.clueOffset = 0;
            k.cellOffset = 0;
        } else {
            // Offsets follow the previous crossword's size. Example: crossword 1 at 0 with 10
            // columns and 15 rows puts crossword 2 at clue 25 and cell 150. If the previous one is
            // not sized yet, both offsets equal its own.
            const Crossword& before = m_crosswords.at(number - 2);
            k.clueOffset = before.clueOffset + before.columns + before.rows;
            k.cellOffset = before.cellOffset + qint32(before.columns) * before.rows;
        }
        // Both pointers start at the first column clue. An X line later moves the row pointer past
        // the column clues.
        m_rowPointer = k.clueOffset;
        m_columnPointer = k.clueOffset;
        break;
    }
    case 'S':
        if (number < 1 || number > kMaxNumber) {
            m_ignoreSection = true;
            return;
        }
        while (m_miniatures.size() < number)
            m_miniatures.append(Miniature{});
        currentMiniature = number - 1;
        break;
    case 'V':
        // The number is cut to 8 bits.
        version = quint8(number);
        break;
    default:
        break;
    }
}

void NabojTasks::storeClue(qint32& pointer, QByteArrayView line)
{
    // Even an out-of-range pointer advances, so the lines after it keep their positions.
    if (pointer < 0 || pointer >= m_clues.size()) {
        ++pointer;
        return;
    }
    ClueEntry& entry = m_clues[pointer];
    // Reading starts at index 2, and each of the 16 slots takes the next ReadNumber result.
    int pos = 2;
    for (qint16& n : entry)
        n = qint16(ReadNumber(line, pos));
    ++pointer;
}

void NabojTasks::processLine(QByteArrayView line)
{
    qsizetype digits = 0;
    while (digits < line.size() && isDigit(line[digits]))
        ++digits;
    const bool header = digits > 0;
    if (header) {
        // Numbers beyond what a task can be numbered with count as out of range.
        const int number = digits > 6 ? -1 : line.first(digits).toByteArray().toInt();
        // A line of digits only gives letter 0.
        const char letter = digits < line.size() ? upperLetter(line[digits]) : 0;
        headerLine(number, letter, line);
    }

    // m_letter is already updated by a header, so a text section also stores its own header line.
    const int section = sectionOfLetter(m_letter);
    if (section >= 0) {
        QStringList& memo = m_sections[section];
        // The index is clamped in case the stored position lies past the list. Storing at then
        // incrementing at the end puts the next line right after this one.
        const int at = qBound(0, m_insertionLine, int(memo.size()));
        memo.insert(at, fromCp1250(line));
        m_insertionLine = at;
    } else if (!header && !m_ignoreSection && !line.isEmpty()) {
        const char first = upperLetter(line[0]);
        if (m_letter == 'K' && currentCrossword >= 0 && currentCrossword < m_crosswords.size()) {
            Crossword& k = m_crosswords[currentCrossword];
            int pos = 2;
            switch (first) {
            case ' ':
                // The remark is everything after the leading blank.
                k.remark = line.sliced(1).toByteArray();
                break;
            case 'X': {
                const int x = ReadNumber(line, pos);
                if (x < 1 || x > kMaxSide)
                    break;
                k.columns = qint16(x);
                // Example: clue offset 25 and x 10 grow the clues to at least 35 and set the row
                // pointer to 35.
                if (m_clues.size() < k.clueOffset + x)
                    m_clues.resize(k.clueOffset + x, ClueEntry{});
                m_rowPointer = k.clueOffset + x;
                break;
            }
            case 'Y': {
                const int y = ReadNumber(line, pos);
                if (y < 1 || y > kMaxSide)
                    break;
                k.rows = qint16(y);
                // The row clues follow the column clues, so this relies on X having set columns
                // first.
                if (m_clues.size() < k.clueOffset + k.columns + y)
                    m_clues.resize(k.clueOffset + k.columns + y, ClueEntry{});
                const qint64 cells = qint64(k.cellOffset) + qint64(k.columns) * y;
                if (m_cells.size() < cells)
                    m_cells.append(QByteArray(cells - m_cells.size(), char(CellEmpty)));
                break;
            }
            // S lines fill column clues in order, and R lines fill row clues.
            case 'S':
                storeClue(m_columnPointer, line);
                break;
            case 'R':
                storeClue(m_rowPointer, line);
                break;
            default:
                break;
            }
        } else if (m_letter == 'S' && currentMiniature >= 0 && currentMiniature < m_miniatures.size()) {
            m_miniatures[currentMiniature].applyLine(line);
        }
    }
    // The insertion point advances for every line, not only for text section lines.
    ++m_insertionLine;
}

ClueEntry NabojTasks::clueAt(qsizetype entry) const
{
    // An index outside the table gives an all-zero entry.
    return entry >= 0 && entry < m_clues.size() ? m_clues.at(entry) : ClueEntry{};
}

ClueEntry NabojTasks::columnClue(int index, int column) const
{
    if (index < 0 || index >= m_crosswords.size() || column < 0 || column >= m_crosswords.at(index).columns)
        return {};
    return clueAt(m_crosswords.at(index).clueOffset + column);
}

ClueEntry NabojTasks::rowClue(int index, int row) const
{
    if (index < 0 || index >= m_crosswords.size() || row < 0 || row >= m_crosswords.at(index).rows)
        return {};
    const Crossword& k = m_crosswords.at(index);
    return clueAt(k.clueOffset + k.columns + row);
}

CellState NabojTasks::cell(int index, int column, int row) const
{
    if (index < 0 || index >= m_crosswords.size())
        return CellEmpty;
    const Crossword& k = m_crosswords.at(index);
    if (column < 0 || row < 0 || column >= k.columns || row >= k.rows)
        return CellEmpty;
    // Cells are stored row by row. Example: cell offset 150 with 10 columns puts row 2, column 3
    // at 173.
    const qint64 at = qint64(k.cellOffset) + qint64(row) * k.columns + column;
    if (at >= m_cells.size())
        return CellEmpty;
    // Any byte is folded into one of the three states; for example, 5 reads as CellFilled.
    return CellState(quint8(m_cells.at(at)) % 3);
}

bool NabojTasks::setCell(int index, int column, int row, CellState state)
{
    if (index < 0 || index >= m_crosswords.size())
        return false;
    const Crossword& k = m_crosswords.at(index);
    if (column < 0 || row < 0 || column >= k.columns || row >= k.rows)
        return false;
    const qint64 at = qint64(k.cellOffset) + qint64(row) * k.columns + column;
    if (at >= m_cells.size())
        return false;
    m_cells[at] = char(state);
    // Set on every change here; only clear resets it.
    cellsDirty = true;
    return true;
}

bool NabojTasks::isComplete(int index) const
{
    if (index < 0 || index >= m_crosswords.size())
        return false;
    const Crossword& k = m_crosswords.at(index);
    // Complete means both sides are set and both shared tables reach this crossword's end.
    return k.columns > 0 && k.rows > 0 && m_clues.size() >= k.clueOffset + k.columns + k.rows &&
           m_cells.size() >= qint64(k.cellOffset) + qint64(k.columns) * k.rows;
}

} // namespace zorvan
