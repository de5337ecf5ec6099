#pragma once
// Plugs the Zezurudo (39) into the shell: the menu item "&Zezurudo", the Bilariáda entry
// and the window remote commands open.

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::zezurudo {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::zezurudo
