#include "moderation_install.h"

#include "t_moder.h"
#include "t_moderator.h"

#include "assets/image_map.h"
#include "protocol/messages.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/menu_items.h"
#include "shell/prompts.h"
#include "shell/shell_registry.h"

#include <QPointer>

namespace zorvan::moderation {

TModer* roundDialog(const TMainForm& form)
{
    return form.findChild<TModer*>(QStringLiteral("TModer"), Qt::FindDirectChildrenOnly);
}

QString notModeratorText()
{
    return QStringLiteral("Moderátora môže otvoriť len moderátor Zorvanu.");
}

void install(TMainForm& form)
{
    ClientContext& ctx = form.context();
    if (roundDialog(form))
        return;

    // Made once, hidden; the first message of a round shows it.
    QPointer<TModer> moder = new TModer(ctx, &form);

    ActivityEntry console;
    console.id = ActivityId::Moderator;
    console.needsLogin = true;
    console.create = [](ClientContext& c) { return new TModerator(c); };
    ctx.activities().add(console);

    // The menu item is enabled only for moderators; the selector offers it to everyone and so
    // checks the right itself.
    ctx.registry().setMenuHandler(MenuItems::Moderator, [&ctx] {
        if (!ctx.MemberRecord.canModerate() || !ctx.loggedIn()) {
            ctx.prompts().message(notModeratorText());
            return;
        }
        ctx.activities().open(ActivityId::Moderator);
    });
    ctx.registry().addSelectorEntry(ImageMap::Skola, QStringLiteral("Moderátor"), MenuItems::Moderator);

    ctx.dispatcher().route(Msg::Moderator, [&ctx, &form, moder](const Packet& p, PayloadReader&) {
        if (!moder || !moder->SpracujModeratora(p.payload))
            return;
        if (moder->isVisible())
            return;
        // The session goes on inside the dialog's loop: the round's next messages reach it there.
        moder->move(form.geometry().center() - moder->rect().center());
        ctx.prompts().exec(*moder);
    });
}

} // namespace zorvan::moderation
