#include "rules_table.h"

namespace zorvan {

void RulesTable::setLine(int variant, int line, const QString& text)
{
    if (variant < 1 || variant > kVariants || line < 1 || line > kLines)
        return;
    // Text longer than 255 characters is cut.
    m_lines[size_t(variant - 1)][size_t(line - 1)] = text.left(255);
}

RulesTable RulesTable::fromLines(std::initializer_list<Line> lines)
{
    RulesTable table;
    for (const Line& l : lines)
        table.setLine(l.variant, l.line, QString::fromUtf8(l.text));
    return table;
}

QString RulesTable::line(int variant, int line) const
{
    if (variant < 1 || variant > kVariants || line < 1 || line > kLines)
        return {};
    return m_lines[size_t(variant - 1)][size_t(line - 1)];
}

QString RulesTable::buttonCaption(int variant) const
{
    const QString first = line(variant, 1);
    const qsizetype blank = first.indexOf(QLatin1Char(' '));
    // The caption keeps its blank: "Blesk Ahoj Ďateľ!" gives "Blesk " and then the title "Ahoj
    // Ďateľ!".
    return blank < 0 ? first : first.left(blank + 1);
}

QString RulesTable::title(int variant) const
{
    return line(variant, 1).mid(buttonCaption(variant).size());
}

QStringList RulesTable::shownLines(int variant) const
{
    QStringList lines;
    lines.append(title(variant));
    // Empty lines are kept so each line stays at its position.
    for (int n = 2; n <= kLines; ++n)
        lines.append(line(variant, n));
    return lines;
}

} // namespace zorvan
