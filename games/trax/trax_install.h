#pragma once
// Trax joins the board games: the window class and rules of kind 1 ("Trax").

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::trax {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::trax
