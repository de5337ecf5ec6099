/*
 * Wires the board games into the main form. Every entry point goes through GamesFeature::install,
 * which creates the feature once per context, so these functions can be called in any order.
 * install(form) gives each of the eight game items a menu handler and a selector entry, each
 * asking for the board list of its kind, and registers the member's own-matches activity with its
 * menu item and selector entry.
 */
#include "games_install.h"

#include "assets/image_map.h"
#include "games_feature.h"
#include "common/kinds.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "t_moje_suboje.h"
#include "shell/main_form.h"
#include "shell/shell_registry.h"

namespace zorvan::games {

void install(TMainForm& form)
{
    ClientContext& context = form.context();
    install(context);
    // The eight "&Matboj" items and the board-games selector's entries ask for the board list of
    // their kind.
    struct Item
    {
        MenuItems::Item item;
        int kind;
        const char* caption;
    };
    // Each row pairs a menu item, the game kind it requests and the UTF-8 caption shown in the
    // selector.
    const Item items[] = {
        {MenuItems::Piskvorky, GameKind::Piskvorky, "Piškvorky"}, {MenuItems::Trax, GameKind::Trax, "Trax"},
        {MenuItems::Sach, GameKind::Sach, "Šach"},                {MenuItems::Pentamino, GameKind::Pentamino, "Pentamino"},
        {MenuItems::Formule, GameKind::Formule, "Formule"},       {MenuItems::Reversi, GameKind::Reversi, "Reversi"},
        {MenuItems::Klobasky, GameKind::Klobasky, "Klobásky"},    {MenuItems::Hexamina, GameKind::Hexamino, "Hexamína"},
    };
    for (const Item& i : items) {
        // The kind is copied into the handler, but the context is captured by reference, so the
        // context must outlive the registry's handlers.
        context.registry().setMenuHandler(i.item, [&context, kind = i.kind] { requestBoardList(context, kind); });
        context.registry().addSelectorEntry(ImageMap::MatB, QString::fromUtf8(i.caption), i.item);
    }

    // The member's own finished matches: from the menu and from the Matboj place.
    ActivityEntry mine;
    mine.id = ActivityId::MyMatches;
    mine.create = [](ClientContext& c) { return new TMojeSuboje(c); };
    // Only an already open window reloads here (created is false); a new one is left as created.
    mine.opened = [](TBasicChild* window, bool created) {
        if (!created)
            static_cast<TMojeSuboje*>(window)->Nacitaj();
    };
    context.activities().add(mine);
    context.registry().setMenuHandler(MenuItems::MojeSuboje,
                                      [&context] { context.activities().open(ActivityId::MyMatches); });
    context.registry().addSelectorEntry(ImageMap::MatB, QStringLiteral("Moje súboje"), MenuItems::MojeSuboje);
}

void install(ClientContext& context)
{
    // Later calls return the feature already installed.
    GamesFeature::install(context);
}

void requestBoardList(ClientContext& context, int kind)
{
    // Installs the feature on demand, so this works even before install(form) has run.
    GamesFeature::install(context).requestBoardList(kind);
}

void registerGameKind(ClientContext& context, int kind, GameKindEntry entry)
{
    GamesFeature::install(context).registerKind(kind, std::move(entry));
}

void setRefreshResultWindows(ClientContext& context, std::function<void()> refresh)
{
    // Setting the hook makes RefreshResultWindows call it instead of the registered activities.
    GamesFeature::install(context).refreshResultWindows = std::move(refresh);
}

} // namespace zorvan::games
