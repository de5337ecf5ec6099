#pragma once
// Plugs the typing test (27) into the shell: the menu item "Ďatľo&test", the Bilariáda entry
// and the window remote commands open.

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::typing {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::typing
