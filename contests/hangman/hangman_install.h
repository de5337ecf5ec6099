#pragma once
// Šibenička joins the client: the setter's window behind the menu item, the guessing window the
// server opens (message 53 and remote command 52), and the reports that go to the setter (52).

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::hangman {

void install(ClientContext& ctx);
void install(TMainForm& form);

} // namespace zorvan::hangman
