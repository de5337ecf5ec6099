/*
 * Registers chess with the games framework under GameKind::Sach: the form overload forwards to the
 * form's context, and the context overload stores the rules table and a factory that builds TSach
 * windows.
 */
#include "chess_install.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "shell/main_form.h"
#include "t_sach.h"

namespace zorvan::chess {

void install(TMainForm& form)
{
    install(form.context());
}

void install(ClientContext& context)
{
    GameKindEntry entry;
    entry.rules = TSach::Rules();
    entry.create = [](ClientContext& c) -> TPiskvor* { return new TSach(c); };
    games::registerGameKind(context, GameKind::Sach, std::move(entry));
}

} // namespace zorvan::chess
