/*
 * Registers Klobásky with the games framework: the form overload forwards to the context overload,
 * which stores the rules table and a factory creating a TKlobasky.
 */
#include "klobasky_install.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "shell/main_form.h"
#include "t_klobasky.h"

namespace zorvan::klobasky {

void install(TMainForm& form)
{
    install(form.context());
}

void install(ClientContext& context)
{
    GameKindEntry entry;
    entry.rules = TKlobasky::Rules();
    entry.create = [](ClientContext& c) -> TPiskvor* { return new TKlobasky(c); };
    games::registerGameKind(context, GameKind::Klobasky, std::move(entry));
}

} // namespace zorvan::klobasky
