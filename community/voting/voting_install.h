#pragma once
// The voting panel joins the client: the menu item and the ART Klub entry open it, every Hlasuj
// message opens or brings it up before its poll list is taken, remote command 63 opens and places it.

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::voting {

void install(ClientContext& ctx);
void install(TMainForm& form);

} // namespace zorvan::voting
