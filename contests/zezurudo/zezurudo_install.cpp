/*
 * Registers Zezurudo as a solo contest whose create callback asks for a variant, showing the rules
 * and a greeting, then opens a TPapkacik on it.
 */
#include "zezurudo_install.h"

#include "contests/solo/solo_contest.h"
#include "contests/zezurudo/t_papkacik.h"
#include "contests/zezurudo/zezurudo_game.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"

#include <memory>

namespace zorvan::zezurudo {

void install(ClientContext& ctx)
{
    // Starts at 1 and is shared by every call of create, so each window this registration opens
    // passes the same value to ChooseVariant.
    auto remembered = std::make_shared<quint8>(1);
    solo::Registration r;
    r.activity = ActivityId::Zezurudo;
    r.item = MenuItems::Zezurudo;
    r.selectorCaption = QStringLiteral("Zezurudo");
    r.create = [remembered](ClientContext& c) -> TBasicChild* {
        const int variant =
            solo::ChooseVariant(c, Rules(), QStringLiteral("Jabĺčka dozreli. Môžeme hrať"), *remembered);
        return new TPapkacik(c, variant);
    };
    solo::registerContest(ctx, r);
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::zezurudo
