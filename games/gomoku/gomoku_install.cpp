/*
 * Registers two game kinds with the games feature, each pairing a rules table with a factory that
 * creates the kind's window for a client context.
 */
#include "gomoku_install.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "gomoku_rules_table.h"
#include "shell/main_form.h"
#include "t_formule.h"
#include "t_piskvorky.h"

namespace zorvan::gomoku {

void install(TMainForm& form)
{
    install(form.context());
}

void install(ClientContext& context)
{
    GamesFeature& games = GamesFeature::install(context);
    games.registerKind(GameKind::Piskvorky,
                       {GomokuRulesTable(), [](ClientContext& c) -> TPiskvor* { return new TPiskvorky(c); }});
    // Formule has its own rules table, yet its window is TFormule.
    games.registerKind(GameKind::Formule,
                       {FormuleRulesTable(), [](ClientContext& c) -> TPiskvor* { return new TFormule(c); }});
}

} // namespace zorvan::gomoku
