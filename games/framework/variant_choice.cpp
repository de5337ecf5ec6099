#include "variant_choice.h"

#include <cstdlib>

namespace zorvan {

VariantChoice::VariantChoice(const RulesTable& rules, qint8 forced, quint8 remembered)
    : m_rules(rules), m_remembered(remembered)
{
    // A variant the table has no text for is still that variant (a Formule board plays variants
    // the gomoku table lacks); only a number that names no variant at all is a free choice.
    const int wanted = std::abs(int(forced));
    m_forced = wanted >= 1 && wanted <= RulesTable::kVariants ? forced : 0;
}

std::optional<int> VariantChoice::immediate() const
{
    if (m_forced < 0)
        return -int(m_forced);
    return std::nullopt;
}

bool VariantChoice::buttonVisible(int variant) const
{
    return m_rules.exists(variant) && (m_forced == 0 || m_forced == variant);
}

int VariantChoice::preselected() const
{
    if (m_forced > 0)
        return m_forced;
    if (m_remembered >= 1 && m_remembered <= RulesTable::kVariants && buttonVisible(m_remembered))
        return m_remembered;
    return 1;
}

} // namespace zorvan
