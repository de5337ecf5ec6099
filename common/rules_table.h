#pragma once
// A game's rules as the rules window shows them: five variants of fifteen lines. Line 1 of a
// variant is its button caption and title ("Klasik Klasické Piškvorky"); a variant whose line 1
// is empty does not exist.

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>

namespace zorvan {

class RulesTable
{
public:
    static constexpr int kVariants = 5;
    static constexpr int kLines = 15;

    RulesTable() = default;

    // One line of a table written out as data: variant 1..5, line 1..15, UTF-8 text.
    struct Line
    {
        int variant;
        int line;
        const char* text;
    };
    static RulesTable fromLines(std::initializer_list<Line> lines);

    // Lines by variant (1..5) and line (1..15); missing lines stay empty.
    void setLine(int variant, int line, const QString& text);
    QString line(int variant, int line) const;
    bool exists(int variant) const { return !line(variant, 1).isEmpty(); }
    // Line 1 up to and including its first blank (the whole line when it has none).
    QString buttonCaption(int variant) const;
    // Line 1 without the button caption.
    QString title(int variant) const;
    // Lines 1..15 as the rules window shows them: line 1 reduced to the title.
    QStringList shownLines(int variant) const;

private:
    std::array<std::array<QString, kLines>, kVariants> m_lines;
};

} // namespace zorvan
