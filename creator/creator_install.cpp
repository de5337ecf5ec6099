/*
 * Registers the module editor with the client shell: an activity that builds a TEduCreator and
 * shows its page in the inspector when opened, a menu handler that opens that activity, and a
 * selector entry under the art image that runs the same menu item.
 */
#include "creator_install.h"

#include "t_edu_creator.h"
#include "assets/image_map.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/main_form.h"
#include "shell/shell_registry.h"

namespace zorvan::creator {

void install(TMainForm& form)
{
    // The form overload only forwards to the form's context, so both overloads register exactly
    // the same things.
    install(form.context());
}

void install(ClientContext& context)
{
    ActivityEntry entry;
    entry.id = ActivityId::Creator;
    entry.create = [](ClientContext& c) { return new TEduCreator(c); };
    // The bool argument is ignored; any opening, first or repeated, shows the page in the
    // inspector.
    entry.opened = [](TBasicChild* window, bool) {
        if (auto* editor = qobject_cast<TEduCreator*>(window))
            editor->showPageInInspector();
    };
    context.activities().add(entry);
    // The menu item (and the land's selector entry, which runs it) opens or brings up the editor.
    context.registry().setMenuHandler(MenuItems::Creator,
                                      [&context] { context.activities().open(ActivityId::Creator); });
    context.registry().addSelectorEntry(ImageMap::Art, QStringLiteral("Zorvan Creator"), MenuItems::Creator);
}

} // namespace zorvan::creator
