#pragma once
// Reversi joins the board games: the window class and rules of kind 5 ("Reversi").

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::reversi {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::reversi
