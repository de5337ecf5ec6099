#include "games_install.h"

#include "games_feature.h"
#include "shell/main_form.h"

namespace zorvan::games {

void install(TMainForm& form)
{
    install(form.context());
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
