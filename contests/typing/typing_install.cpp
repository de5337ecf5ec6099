/*
 * Registers the typing test as a solo contest under its activity, menu item and selector caption;
 * each time the contest is opened, the create callback asks for a variant and opens a TDatlotest
 * window with it.
 */
#include "typing_install.h"

#include "contests/solo/solo_contest.h"
#include "contests/typing/t_datlotest.h"
#include "common/typing_texts.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"

#include <memory>

namespace zorvan::typing {

void install(ClientContext& ctx)
{
    // Captured by copy in the callback, so every opening shares this one byte, which starts at 1
    // and is handed to ChooseVariant.
    auto remembered = std::make_shared<quint8>(1);
    solo::Registration r;
    r.activity = ActivityId::TypingTest;
    r.item = MenuItems::Datlotest;
    r.selectorCaption = QStringLiteral("Ďatľotest");
    r.create = [remembered](ClientContext& c) -> TBasicChild* {
        const int variant = solo::ChooseVariant(c, Rules(), QStringLiteral("Ideme na vec"), *remembered);
        return new TDatlotest(c, variant);
    };
    solo::registerContest(ctx, r);
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::typing
