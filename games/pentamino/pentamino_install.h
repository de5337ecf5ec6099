#pragma once
// Pentamino joins the board games: the window class and rules of kind 3 ("Pentamino").

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::pentamino {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::pentamino
