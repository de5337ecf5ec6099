#pragma once
// Hexamino joins the board games: the window class and rules of kind 7 ("Hexamína").

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::hexamino {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::hexamino
