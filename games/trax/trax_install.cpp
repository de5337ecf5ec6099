/*
 * Registers Trax with the board games: the entry carries TTrax's rules table and a factory that
 * makes a TTrax for a context. The TMainForm overload only forwards its context.
 */
#include "trax_install.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "shell/main_form.h"
#include "t_trax.h"

namespace zorvan::trax {

void install(TMainForm& form)
{
    install(form.context());
}

void install(ClientContext& context)
{
    GameKindEntry entry;
    entry.rules = TTrax::Rules();
    entry.create = [](ClientContext& c) -> TPiskvor* { return new TTrax(c); };
    games::registerGameKind(context, GameKind::Trax, std::move(entry));
}

} // namespace zorvan::trax
