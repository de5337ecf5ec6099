#pragma once
// What the typing test gives to type: three tables of words (variants 1 to 3, five rows of
// growing length), two tables of sentences with their short titles (variants 4 and 5), and the
// rules the rules window shows.

#include "common/rules_table.h"

#include <QString>

namespace zorvan::typing {

constexpr int kTurns = 5;
constexpr int kWordsPerRow = 10;
// Sentence indexes run 3..7, as the result line and the payload name them.
constexpr int kFirstSentence = 3;
constexpr int kLastSentence = 7;

bool usesWords(int variant);
// row 1..5, column 0..9; empty outside the tables.
QString word(int variant, int row, int column);

struct Sentence
{
    QString text;
    QString title;
};
// variant 4 or 5, index 3..7.
Sentence sentence(int variant, int index);

RulesTable Rules();

} // namespace zorvan::typing
