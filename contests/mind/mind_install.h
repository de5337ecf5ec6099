#pragma once
// Plugs Mind (21) into the shell: the menu item "&Mind", the Bilariáda entry
// and the windows remote commands open (a new one each time); the menu item
// "&Hádaj, na čo myslím" of the guess-my-thought game, which the land does not offer.

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::mind {

void install(TMainForm& form);
void install(ClientContext& context);

} // namespace zorvan::mind
