/*
 * Shared helpers of the solo contests: ChooseVariant runs the rules dialog until it ends with
 * anything but a picked variant and returns the variant last shown; registerContest adds the
 * contest as an activity and points its menu item and Bilariáda selector entry at it.
 */
#include "solo_contest.h"

#include "assets/image_map.h"
#include "common/rules_table.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/variant_choice.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/prompts.h"
#include "shell/shell_registry.h"

#include <QMdiArea>

namespace zorvan::solo {

int ChooseVariant(ClientContext& context, const RulesTable& rules, const QString& startText, quint8& remembered)
{
    const VariantChoice choice(rules, 0, remembered);
    TPravidla dialog(context.activities().area());
    dialog.setup(rules, choice, startText);
    int selected = choice.preselected();
    // Each valid pick shows the dialog again on that variant; a pick for a hidden button is
    // ignored, and any other dialog result ends the loop.
    for (;;) {
        dialog.showVariant(rules, selected);
        if (context.prompts().exec(dialog) != TPravidla::kVariantPicked)
            break;
        if (choice.buttonVisible(dialog.picked()))
            selected = dialog.picked();
    }
    // The variant shown last is remembered and returned however the dialog ended.
    remembered = quint8(selected);
    return selected;
}

void registerContest(ClientContext& ctx, const Registration& r)
{
    ActivityEntry e;
    e.id = r.activity;
    e.create = r.create;
    e.multiInstance = r.multiInstance;
    e.placing = Placing::None;
    ctx.activities().add(e);
    const int id = r.activity;
    // The handler keeps ctx by reference and copies only the id.
    ctx.registry().setMenuHandler(r.item, [&ctx, id] { ctx.activities().open(id); });
    ctx.registry().addSelectorEntry(ImageMap::Bilar, r.selectorCaption, r.item);
}

} // namespace zorvan::solo
