#pragma once
// Puts the module creator into the client: the "Zorvan Creator" menu item, the land's place and
// remote command 70 all open the editor through the shell's activity registry.

namespace zorvan {
class TMainForm;
class ClientContext;
}

namespace zorvan::creator {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::creator
