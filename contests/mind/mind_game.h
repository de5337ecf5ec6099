#pragma once
// Mind without widgets: drawing the hidden number of a variant, scoring an attempt in a's (right
// digit, right place) and b's (right digit elsewhere), and the Mind payload. The random draws
// are injected.

#include <QByteArray>
#include <QString>
#include <functional>

#include "common/rules_table.h"

namespace zorvan::mind {

using Random = std::function<int(int)>; // 0 .. n-1

constexpr int kGiveUp = 50;
constexpr int kMaxTries = 25;

struct VariantInfo
{
    int digits;
    int range; // each digit is drawn from 0 .. range-1
    bool distinct;
};
VariantInfo variantInfo(int variant);

// True when some digit occurs twice.
bool hasRepeats(const QString& number);
// NewHiddenNumber: variant 1 draws again until no digit repeats.
QString NewHiddenNumber(int variant, const Random& random = {});

struct Score
{
    int a = 0;
    int b = 0;
};
// Places first, from the last digit down; then each remaining attempt digit takes one equal
// remaining digit of the number.
Score evaluate(const QString& hidden, const QString& attempt);
// The memo line: attempt, four blanks, "1a 2b".
QString scoreLine(const QString& attempt, Score score);
QString repeatedDigitsText(const QString& attempt);

// Mind (21): tries then variant.
QByteArray payload(int tries, int variant);

RulesTable Rules();

} // namespace zorvan::mind
