#include "mind_install.h"

#include "assets/image_map.h"
#include "contests/mind/mind_game.h"
#include "contests/mind/t_mind.h"
#include "contests/solo/solo_contest.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/main_form.h"
#include "shell/prompts.h"
#include "shell/shell_registry.h"

#include <memory>

namespace zorvan::mind {

void install(ClientContext& ctx)
{
    auto remembered = std::make_shared<quint8>(1);
    solo::Registration r;
    r.activity = ActivityId::Mind;
    r.item = MenuItems::Mind;
    r.selectorCaption = QStringLiteral("Mind");
    r.multiInstance = true;
    r.create = [remembered](ClientContext& c) -> TBasicChild* {
        const int variant =
            solo::ChooseVariant(c, Rules(), QStringLiteral("Číslo je pripravené. Môžeme hrať"), *remembered);
        return new TMind(c, variant);
    };
    solo::registerContest(ctx, r);
    // Guess-my-thought is not offered: its menu item says so, its remote command (22) finds no
    // activity and says the same, and its messages (22..25) and channel codes 6 and 8 find no
    // window and change nothing.
    ctx.registry().setMenuHandler(MenuItems::HadajNaCoMyslim,
                                  [&ctx] { ctx.prompts().message(ActivityRegistry::unfinishedText()); });
    ctx.registry().addSelectorEntry(ImageMap::Spol, QStringLiteral("Hádaj, na čo myslím"), MenuItems::HadajNaCoMyslim);
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::mind
