#pragma once
// Klobásky joins the board games: the window class and rules of kind 6 ("Klobásky").

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::klobasky {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::klobasky
