#include "naboj_install.h"

#include "assets/image_map.h"
#include "protocol/messages.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/shell_registry.h"
#include "t_naboj.h"

namespace zorvan::naboj {

void install(ClientContext& ctx)
{
    ActivityEntry e;
    e.id = ActivityId::Puzzles;
    e.needsLogin = true;
    e.create = [](ClientContext& c) { return new TNaboj(c); };
    // The menu, the land's place and the remote command all ask for what the copy lacks.
    e.opened = [](TBasicChild* w, bool) {
        if (auto* n = qobject_cast<TNaboj*>(w))
            n->RequestTasks();
    };
    ctx.activities().add(e);
    // Only a member who is logged in opens the puzzles (the entry needs a login).
    ctx.registry().setMenuHandler(MenuItems::Naboj, [&ctx] { ctx.activities().open(ActivityId::Puzzles); });
    ctx.registry().setPlaceHandler(ImageMap::Naboj, [&ctx] { ctx.activities().open(ActivityId::Puzzles); });

    ctx.dispatcher().route(Msg::Naboj, [&ctx](const Packet& p, PayloadReader&) {
        auto* w = ctx.activities().windowAs<TNaboj>(ActivityId::Puzzles);
        if (!w)
            w = qobject_cast<TNaboj*>(ctx.activities().openQuietly(ActivityId::Puzzles));
        if (w)
            w->Receive(p.payload);
    });
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::naboj
