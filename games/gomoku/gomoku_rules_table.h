#pragma once
// The rules window's texts of gomoku and of "Formule" (whose board list uses its own captions
// while its window plays gomoku).

#include "common/rules_table.h"

namespace zorvan {

const RulesTable& GomokuRulesTable();
const RulesTable& FormuleRulesTable();

} // namespace zorvan
