#pragma once
// The board games' entry points for the program and for navigation.

#include <functional>

namespace zorvan {

class ClientContext;
class TMainForm;
struct GameKindEntry;

namespace games {

// Routes the match messages (9, the Ini and Sel of every kind, 11, 17, 45) and the game offers
// of remote commands. Each game then registers its kind (e.g. gomoku::install).
void install(TMainForm& form);
void install(ClientContext& context);

// The menu items "Piš&kvorky", "&Trax", ...: asks the server for the board list of a kind
// (0..7). Kinds without a window, and "Formule", show the unfinished-feature message.
void requestBoardList(ClientContext& context, int kind);

// A game's window class and rules for a kind.
void registerGameKind(ClientContext& context, int kind, GameKindEntry entry);

// RefreshResultWindows for the results tables (by default the registered follow-up requests of
// activities 18 and 31 are used).
void setRefreshResultWindows(ClientContext& context, std::function<void()> refresh);

} // namespace games
} // namespace zorvan
