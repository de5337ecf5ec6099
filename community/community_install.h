#pragma once
// Plugs chat (7, 34, 56) and mail (36, 37, 38) into the shell: the two activity windows and
// their message routes.

namespace zorvan {
class TMainForm;
class ClientContext;
} // namespace zorvan

namespace zorvan::community {

void install(TMainForm& form);
// The same without a main window (tests that drive a bare context).
void install(ClientContext& context);

} // namespace zorvan::community
