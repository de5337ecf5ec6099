#pragma once
// Which variant buttons the rules window offers and which one it starts on. The forced variant
// comes from the board taken (positive: only that one) or from the server (negative: that one
// without asking).

#include "common/rules_table.h"

#include <optional>

namespace zorvan {

class VariantChoice
{
public:
    // A forced variant outside 1..5 counts as free choice; one the table has no text for is kept.
    VariantChoice(const RulesTable& rules, qint8 forced, quint8 remembered);

    // The variant to play without showing the window (forced negative).
    std::optional<int> immediate() const;
    bool buttonVisible(int variant) const;
    // Forced positive, else the remembered one when offered, else 1.
    int preselected() const;
    // Whether showing the window uses up the forced variant (positive ones are used once).
    bool consumesForced() const { return m_forced > 0; }

private:
    const RulesTable& m_rules;
    qint8 m_forced = 0;
    quint8 m_remembered = 0;
};

} // namespace zorvan
