/*
 * Registers the voting panel with the client: an activity entry that builds a THlasovak, a menu
 * handler and a selector entry that open it, and a dispatcher route for Hlasuj messages; the
 * TMainForm overload only forwards its context.
 */
#include "voting_install.h"

#include "assets/image_map.h"
#include "protocol/messages.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/shell_registry.h"
#include "t_hlasovak.h"

namespace zorvan::voting {

void install(ClientContext& ctx)
{
    ActivityEntry panel;
    panel.id = ActivityId::Voting;
    panel.create = [](ClientContext& c) { return new THlasovak(c); };
    ctx.activities().add(panel);
    ctx.registry().setMenuHandler(MenuItems::HlasovaciPanel, [&ctx] { ctx.activities().open(ActivityId::Voting); });
    ctx.registry().addSelectorEntry(ImageMap::Art, QStringLiteral("Hlasovací panel"), MenuItems::HlasovaciPanel);

    // The handlers keep ctx by reference, so the context must outlive every later call of them.
    ctx.dispatcher().route(Msg::Hlasuj, [&ctx](const Packet& p, PayloadReader&) {
        // Open or bring up first, then the contents.
        ActivityRegistry& a = ctx.activities();
        TBasicChild* w = a.window(ActivityId::Voting);
        if (w)
            ActivityRegistry::BringUp(w);
        else
            w = a.openQuietly(ActivityId::Voting);
        // qobject_cast gives null when no window came back or it is not a THlasovak; the payload
        // is then dropped.
        if (auto* h = qobject_cast<THlasovak*>(w))
            h->NacitajAnkety(p.payload);
    });
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::voting
