#include "games_install.h"

#include "games_feature.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"

namespace zorvan::games {

void install(TMainForm& form)
{
    ClientContext& context = form.context();
    install(context);
    // The eight "&Matboj" items (and the board-games selector, which goes through them) ask for
    // the board list of their kind.
    if (Navigation* nav = Navigation::of(form)) {
        const std::pair<MainMenu::Item, int> items[] = {
            {MainMenu::Piskvorky, 0}, {MainMenu::Trax, 1},     {MainMenu::Sach, 2},     {MainMenu::Pentamino, 3},
            {MainMenu::Formule, 4},   {MainMenu::Reversi, 5},  {MainMenu::Klobasky, 6}, {MainMenu::Hexamina, 7},
        };
        for (const auto& [item, kind] : items)
            nav->setHandler(item, [&context, kind = kind] { requestBoardList(context, kind); });
    }
}

void install(ClientContext& context)
{
    GamesFeature::install(context);
}

void requestBoardList(ClientContext& context, int kind)
{
    GamesFeature::install(context).requestBoardList(kind);
}

void registerGameKind(ClientContext& context, int kind, GameKindEntry entry)
{
    GamesFeature::install(context).registerKind(kind, std::move(entry));
}

void setRefreshResultWindows(ClientContext& context, std::function<void()> refresh)
{
    GamesFeature::install(context).refreshResultWindows = std::move(refresh);
}

} // namespace zorvan::games
