#pragma once
// Chess joins the board games: the window class and rules of kind 2 ("Šach").

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::chess {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::chess
