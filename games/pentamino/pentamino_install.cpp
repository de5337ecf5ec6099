/*
 * Registers Pentamino as game kind Pentamino, with its rules text and a factory that builds its
 * window.
 */
#include "pentamino_install.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "shell/main_form.h"
#include "t_pentamino.h"

namespace zorvan::pentamino {

void install(TMainForm& form)
{
    // The form overload only forwards the form's context.
    install(form.context());
}

void install(ClientContext& context)
{
    GameKindEntry entry;
    entry.rules = TPentamino::Rules();
    // The registry creates each new window through this factory.
    entry.create = [](ClientContext& c) -> TPiskvor* { return new TPentamino(c); };
    games::registerGameKind(context, GameKind::Pentamino, std::move(entry));
}

} // namespace zorvan::pentamino
