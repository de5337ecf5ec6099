/*
 * Registers the season table, the results tables and the Grand Prix board as shell activities,
 * points menu items, a map place and selector entries at them, and routes their server messages to
 * their windows. The season and results windows share one ResultsState: a single Shared object is
 * captured by their create callbacks and their message routes. Opening either table window makes
 * it request its table, while Grand Prix queues its request only when a new board is created. A
 * table message makes its window quietly when none is open, but a Grand Prix answer reaches only
 * an open board and is dropped otherwise.
 */
#include "results_install.h"

#include "assets/image_map.h"
#include "grand_prix.h"
#include "protocol/messages.h"
#include "results_state.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/shell_registry.h"
#include "vysledky.h"

#include <memory>

namespace zorvan::results {

namespace {

// Keeps the one ResultsState behind a shared pointer, so that every callback copying the pointer
// keeps it alive.
struct Shared
{
    std::shared_ptr<ResultsState> state = std::make_shared<ResultsState>();
};

// The window a table message goes to, created when missing (even before a login, when the
// menu would not open it). The table is the answer, so the window asks for nothing.
template <class Window> Window* tableWindow(ClientContext& ctx, Shared& shared, int id)
{
    ActivityRegistry& a = ctx.activities();
    if (auto* w = a.windowAs<Window>(id))
        return w;
    // qobject_cast turns a null result, or a window of another class, into null; in that case a
    // new Window over the shared state is made and handed to the registry under id.
    auto* w = qobject_cast<Window*>(a.openQuietly(id));
    if (!w) {
        w = new Window(ctx, shared.state);
        a.adopt(id, w);
    }
    return w;
}

} // namespace

void install(ClientContext& ctx)
{
    // One Shared per install call; the create callbacks and routes copy this pointer, so the state
    // outlives this function.
    auto shared = std::make_shared<Shared>();

    ActivityEntry zorboj;
    zorboj.id = ActivityId::Zorboj;
    zorboj.needsLogin = true;
    zorboj.create = [shared](ClientContext& c) { return new TZorBoj(c, shared->state); };
    // The registry hands over a TBasicChild, so the cast picks out the season window; the bool
    // argument is not used.
    zorboj.opened = [](TBasicChild* w, bool) {
        if (auto* z = qobject_cast<TZorBoj*>(w))
            z->RequestTable();
    };
    ctx.activities().add(zorboj);

    ActivityEntry tables;
    tables.id = ActivityId::Results;
    tables.needsLogin = true;
    tables.create = [shared](ClientContext& c) { return new TVysledky(c, shared->state); };
    tables.opened = [](TBasicChild* w, bool) {
        if (auto* v = qobject_cast<TVysledky*>(w))
            v->RequestTable();
    };
    ctx.activities().add(tables);

    ActivityEntry grandPrix;
    grandPrix.id = ActivityId::GrandPrix;
    // The request goes out just before a new board is made; an open board is only brought up.
    grandPrix.create = [](ClientContext& c) {
        c.QueuePacket(Msg::GrandPrixI);
        return new TGrandPrix(c);
    };
    ctx.activities().add(grandPrix);

    ShellRegistry& registry = ctx.registry();
    // These handlers keep ctx by reference, so the context must outlive the registry that holds
    // them.
    registry.setMenuHandler(MenuItems::GrandPrix, [&ctx] { ctx.activities().open(ActivityId::GrandPrix); });
    registry.setPlaceHandler(ImageMap::Grp, [&ctx] { ctx.activities().open(ActivityId::GrandPrix); });
    registry.setMenuHandler(MenuItems::ZorbojOLetnyTabor, [&ctx] { ctx.activities().open(ActivityId::Zorboj); });
    registry.setMenuHandler(MenuItems::TabulkyVysledkyRekordy,
                            [&ctx] { ctx.activities().open(ActivityId::Results); });
    registry.addSelectorEntry(ImageMap::Tab, QStringLiteral("Zorboj"), MenuItems::ZorbojOLetnyTabor);
    registry.addSelectorEntry(ImageMap::Tab, QStringLiteral("Tabuľky súťaží"), MenuItems::TabulkyVysledkyRekordy);

    Dispatcher& d = ctx.dispatcher();
    d.route(Msg::ZorBoj, [&ctx, shared](const Packet& p, PayloadReader&) {
        if (TZorBoj* w = tableWindow<TZorBoj>(ctx, *shared, ActivityId::Zorboj))
            w->ShowTable(p.payload);
    });
    d.route(Msg::Tabul, [&ctx, shared](const Packet& p, PayloadReader&) {
        if (TVysledky* w = tableWindow<TVysledky>(ctx, *shared, ActivityId::Results))
            w->ShowTable(p.payload);
    });
    // windowAs gives null while no board is open, so the payload is then dropped.
    d.route(Msg::GrandPrixI, [&ctx](const Packet& p, PayloadReader&) {
        if (auto* w = ctx.activities().windowAs<TGrandPrix>(ActivityId::GrandPrix))
            w->GrandPrixI(p.payload);
    });
    // Accepted while the board is open, and nothing more.
    d.route(Msg::GrandPrix, [](const Packet&, PayloadReader&) {});
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::results
