/*
 * Registers hexamino as a board game kind. The entry carries THexamino's rules and a factory that
 * makes a new window for a context; the form overload only forwards its context.
 */
#include "hexamino_install.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "shell/main_form.h"
#include "t_hexamino.h"

namespace zorvan::hexamino {

void install(TMainForm& form)
{
    install(form.context());
}

void install(ClientContext& context)
{
    GameKindEntry entry;
    entry.rules = THexamino::Rules();
    entry.create = [](ClientContext& c) -> TPiskvor* { return new THexamino(c); };
    games::registerGameKind(context, GameKind::Hexamino, std::move(entry));
}

} // namespace zorvan::hexamino
