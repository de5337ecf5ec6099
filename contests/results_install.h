#pragma once
// Plugs the Zorboj season table (18), the results tables (31) and Grand Prix (40, 41) into the
// shell: their activities with the menu's follow-up requests, and their message routes.

namespace zorvan {
class ClientContext;
class TMainForm;
} // namespace zorvan

namespace zorvan::results {

void install(TMainForm& form);
// The same without a main window (tests that drive a bare context).
void install(ClientContext& context);

} // namespace zorvan::results
