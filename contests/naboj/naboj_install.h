#pragma once
// Plugs the Náboj puzzles (32) into the shell: the window, the menu's task request and the routes
// of the tasks the server sends.

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::naboj {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::naboj
