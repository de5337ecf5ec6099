/*
 * Holds the hangman rules: which answer characters show from the start, the masked answer and how
 * guesses reveal it, how many misses each level allows and at which miss count each gallows part
 * appears. GuessBoard keeps the guesser's puzzles, up to kMaxPuzzles, and builds reports that
 * begin with the puzzle's author. SetterTable keeps the author's side, one row per other member,
 * and updates it from those reports.
 */
#include "hangman_game.h"

#include "protocol/cp1250.h"

namespace zorvan::hangman {

bool ShownFromStart(unsigned char c)
{
    // Space and the ASCII punctuation show from the start; letters, digits and bytes above 126
    // stay hidden: "Ahoj, svet!" starts as "----, ----!".
    return (c >= 32 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

QByteArray MaskOf(QByteArrayView answer)
{
    QByteArray mask(answer.size(), '-');
    for (qsizetype i = 0; i < answer.size(); ++i)
        if (ShownFromStart(static_cast<unsigned char>(answer[i])))
            mask[i] = answer[i];
    return mask;
}

bool Reveal(QByteArray& mask, QByteArrayView answer, char c)
{
    bool changed = false;
    // The loop stops at the shorter of mask and answer.
    for (qsizetype i = 0; i < mask.size() && i < answer.size(); ++i) {
        // A hyphen of the answer stands in the mask from the start: guessing it reveals nothing.
        if (mask.at(i) == '-' && answer[i] == c && c != '-') {
            mask[i] = c;
            changed = true;
        }
    }
    return changed;
}

int AllowedMisses(int index)
{
    // Index 0 allows 5 misses, 2 allows 13, and any other index 9.
    switch (index) {
    case 0:
        return 5;
    case 2:
        return 13;
    default:
        return 9;
    }
}

bool PartShown(Part part, int m, int a)
{
    // Below 13 allowed, feet and hands come with the legs and arms: at a = 9, m = 3 shows LegL and
    // FootL. At a = 5, the first miss already shows the head and the whole face.
    const bool few = a < 13;
    switch (part) {
    case Part::Head:
        return m >= 1;
    case Part::Body:
        return m >= 2;
    case Part::LegL:
        return m >= 3;
    case Part::LegR:
        return m >= 4;
    case Part::ArmL:
        return m >= 5;
    case Part::ArmR:
        return m >= 6;
    case Part::FootL:
        return m >= 7 || (few && m >= 3);
    case Part::FootR:
        return m >= 8 || (few && m >= 4);
    case Part::HandL:
        return m >= 9 || (few && m >= 5);
    case Part::HandR:
        return m >= 10 || (few && m >= 6);
    case Part::EyeL:
        return m >= 11 || (a == 5 && m >= 1) || (a == 9 && m >= 7);
    case Part::EyeR:
        return m >= 12 || (a == 5 && m >= 1) || (a == 9 && m >= 8);
    case Part::Nose:
        return m >= 13 || (a == 5 && m >= 1) || (a == 9 && m >= 9);
    case Part::Mouth:
        return m >= 14 || (a == 5 && m >= 1) || (a == 9 && m >= 10);
    }
    return false;
}

int GuessBoard::add(const QByteArray& question, const QByteArray& answer, int allowed, int* removed)
{
    if (removed)
        *removed = -1;
    // A full board frees the first finished puzzle, otherwise the first puzzle whose author is no
    // longer active; with neither, nothing is added and -1 comes back. The puzzles after the
    // removed index move down by one.
    if (count() >= kMaxPuzzles) {
        int room = -1;
        for (int i = 0; i < count() && room < 0; ++i)
            if (m_puzzles.at(i).finished())
                room = i;
        for (int i = 0; i < count() && room < 0; ++i)
            if (!m_puzzles.at(i).authorActive())
                room = i;
        if (room < 0)
            return -1;
        m_puzzles.removeAt(room);
        if (removed)
            *removed = room;
    }
    Puzzle p;
    p.question = question;
    // The author is the question up to the first colon, or the whole question when it has none.
    const qsizetype colon = question.indexOf(':');
    p.author = colon < 0 ? question : question.left(colon);
    p.answer = answer;
    p.mask = MaskOf(answer);
    p.allowed = allowed;
    m_puzzles.append(p);
    return int(m_puzzles.size()) - 1;
}

void GuessBoard::setterLeft(QByteArrayView nick)
{
    for (Puzzle& p : m_puzzles) {
        if (p.author == nick) {
            // Only the first puzzle of that nick is changed; the NUL byte keeps later comparisons
            // with the nick from matching it.
            p.author.prepend('\0');
            return;
        }
    }
}

GuessBoard::Guess GuessBoard::guess(int i, char c)
{
    Guess g;
    // An index out of range or a finished puzzle returns g as built.
    if (i < 0 || i >= count())
        return g;
    Puzzle& p = m_puzzles[i];
    if (p.finished())
        return g;
    // The report is built before the reveal, so the author hears of hits and misses alike.
    if (p.authorActive())
        g.report = p.author + c;
    g.hit = Reveal(p.mask, p.answer, c);
    if (!g.hit)
        ++p.misses;
    return g;
}

QList<QByteArray> GuessBoard::closingReports() const
{
    QList<QByteArray> out;
    for (const Puzzle& p : m_puzzles)
        if (p.authorActive())
            out.append(p.author + (p.solved() ? '\1' : '\0'));
    return out;
}

QByteArray SetterTable::gaveUpText()
{
    return QByteArrayLiteral("Vzdal sa !!!");
}

QByteArray SetterTable::solvedSuffix()
{
    // Only this suffix has non-ASCII letters, so it goes through toCp1250.
    return toCp1250(QStringLiteral(" vyriešené"));
}

QByteArray SetterTable::hangedSuffix()
{
    return QByteArrayLiteral(" obesenec !!!");
}

void SetterTable::start(const QByteArray& answer, int allowed, const QList<QByteArray>& members, QByteArrayView ownNick)
{
    m_answer = answer;
    m_allowed = allowed;
    m_started = true;
    m_rows.clear();
    const QByteArray mask = MaskOf(answer);
    // Every other member starts with the fresh mask and no misses; the own nick gets no row.
    for (const QByteArray& nick : members)
        if (nick != ownNick)
            m_rows.append(Row{nick, mask, 0});
}

int SetterTable::report(QByteArrayView line)
{
    // A report is a nick plus one code byte, so anything shorter, or a report before start,
    // returns -1.
    if (!m_started || line.size() < 2)
        return -1;
    const QByteArrayView nick = line.first(line.size() - 1);
    const char code = line.back();
    int row = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).nick == nick) {
            row = i;
            break;
        }
    }
    if (row < 0)
        return -1;
    Row& r = m_rows[row];
    if (code == '\0') {
        // A player who is already hanged keeps the hanged row instead of being shown as giving up.
        if (r.misses != m_allowed + 1)
            r.mask = gaveUpText();
    } else if (code == '\1') {
        // '\1' changes no row and returns -1.
        return -1;
    } else if (!Reveal(r.mask, m_answer, code)) {
        ++r.misses;
        // The hanged suffix is added once, on the miss that makes misses exceed the allowed count:
        // with 5 allowed, on the sixth miss.
        if (r.misses == m_allowed + 1)
            r.nick += hangedSuffix();
    } else if (r.mask == m_answer) {
        // A hit that completes the mask marks the row as solved.
        r.nick += solvedSuffix();
    }
    return row;
}

QList<QByteArray> SetterTable::withdrawals() const
{
    QList<QByteArray> out;
    // Each row gets a withdrawal, whether or not that player has finished.
    for (const Row& r : m_rows)
        out.append('\0' + r.nick);
    return out;
}

} // namespace zorvan::hangman
