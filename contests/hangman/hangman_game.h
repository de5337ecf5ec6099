#pragma once
// Hangman without widgets: the masks, the misses and the figure of every puzzle a guesser plays,
// and the setter's table of guessers fed by their reports. Texts are Windows-1250 bytes, as on
// the wire; answers are in capitals already.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zorvan::hangman {

// Blanks, ASCII punctuation and symbols stand in the mask from the start; letters, digits and
// every character above 126 must be guessed.
bool ShownFromStart(unsigned char c);
QByteArray MaskOf(QByteArrayView answer);
// Puts c into the mask wherever it still holds "-" and the answer has c; false when nothing changed.
bool Reveal(QByteArray& mask, QByteArrayView answer, char c);

// The radio group "5", "9", "13".
int AllowedMisses(int index);
inline constexpr int kDefaultAllowedIndex = 1;

enum class Part {
    Head, Body, LegL, LegR, ArmL, ArmR, FootL, FootR, HandL, HandR, EyeL, EyeR, Nose, Mouth,
};
inline constexpr int kPartCount = 14;
// Fewer allowed misses draw several parts at once, so the figure is complete exactly at the
// first miss that loses (allowed + 1).
bool PartShown(Part part, int misses, int allowed);

struct Puzzle
{
    QByteArray question; // setter's nick, ":", the question
    QByteArray answer;
    QByteArray mask;
    QByteArray author; // a leading character 0 marks a setter who has left
    int misses = 0;
    int allowed = 9;

    bool authorActive() const { return !author.isEmpty() && author.at(0) != '\0'; }
    bool solved() const { return mask == answer; }
    bool hanged() const { return misses > allowed; }
    bool finished() const { return solved() || hanged(); }
};

// The guessing side: one puzzle per tab.
class GuessBoard
{
public:
    const QList<Puzzle>& puzzles() const { return m_puzzles; }
    int count() const { return int(m_puzzles.size()); }
    const Puzzle& at(int i) const { return m_puzzles.at(i); }

    // Puzzles kept at once: past this, the oldest finished one (else the oldest whose setter
    // left) makes room, and with none of those the new puzzle is not taken.
    static constexpr int kMaxPuzzles = 20;

    // A puzzle from the server; returns its index, or -1 when there is no room. removed gets the
    // index of the puzzle that made room (before the new one was appended), else -1.
    int add(const QByteArray& question, const QByteArray& answer, int allowed, int* removed = nullptr);
    // The setter left: the first puzzle of that author stops reporting.
    void setterLeft(QByteArrayView nick);

    struct Guess
    {
        bool hit = false;
        // The Sibenica payload string to send (author + letter), empty when the author has left.
        QByteArray report;
    };
    // A guessed capital letter on puzzle i. Nothing happens on a finished puzzle.
    Guess guess(int i, char c);
    // What closing the window reports: author + 1 (solved) or 0, for each active author.
    QList<QByteArray> closingReports() const;

private:
    QList<Puzzle> m_puzzles;
};

// The setter's side: one row per guesser.
class SetterTable
{
public:
    struct Row
    {
        QByteArray nick; // column 0; extended with " vyriešené" or " obesenec !!!"
        QByteArray mask; // column 1
        int misses = 0;  // column 2
    };

    // The puzzle went out: one row per member on line other than ownNick.
    void start(const QByteArray& answer, int allowed, const QList<QByteArray>& members, QByteArrayView ownNick);
    bool started() const { return m_started; }
    const QByteArray& answer() const { return m_answer; }
    int allowed() const { return m_allowed; }
    const QList<Row>& rows() const { return m_rows; }

    // A guesser's report: nick followed by a letter, 0 (closed unsolved) or 1 (closed solved).
    // Returns the row it changed, -1 when none (unknown nick, or a guesser already done).
    int report(QByteArrayView line);
    // What closing the setter's window sends: character 0 and the row's column 0, per row.
    QList<QByteArray> withdrawals() const;

    static QByteArray gaveUpText();
    static QByteArray solvedSuffix();
    static QByteArray hangedSuffix();

private:
    QList<Row> m_rows;
    QByteArray m_answer;
    int m_allowed = 9;
    bool m_started = false;
};

} // namespace zorvan::hangman
