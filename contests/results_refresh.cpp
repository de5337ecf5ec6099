/*
 * Makes the result windows that are open ask the server again: each of the two is looked up by its
 * activity id and, when found, requests its table.
 */
#include "results_refresh.h"

#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "vysledky.h"

namespace zorvan {

void RefreshResultWindows(ClientContext& context)
{
    if (auto* zorboj = context.activities().windowAs<TZorBoj>(ActivityId::Zorboj))
        zorboj->RequestTable();
    if (auto* results = context.activities().windowAs<TVysledky>(ActivityId::Results))
        results->RequestTable();
}

} // namespace zorvan
