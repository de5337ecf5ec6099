#pragma once
// Called after every contest result and every finished match: the season table and the results
// tables that are open ask the server again, so they show the new standings.

namespace zorvan {

class ClientContext;

// Queues ZorBoj (18) with the Zorboj window's group when that window is open, and Tabul (31)
// with the table kind and group when the results window is open; nothing for closed windows.
void RefreshResultWindows(ClientContext& context);

} // namespace zorvan
