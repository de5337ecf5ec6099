/*
 * Registers Reversi with the games framework under its game kind: TReversi's rules table and a
 * factory creating TReversi windows, from a main form or a context.
 */
#include "reversi_install.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "shell/main_form.h"
#include "t_reversi.h"

namespace zorvan::reversi {

void install(TMainForm& form)
{
    install(form.context());
}

void install(ClientContext& context)
{
    GameKindEntry entry;
    entry.rules = TReversi::Rules();
    entry.create = [](ClientContext& c) -> TPiskvor* { return new TReversi(c); };
    games::registerGameKind(context, GameKind::Reversi, std::move(entry));
}

} // namespace zorvan::reversi
