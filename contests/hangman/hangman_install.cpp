/*
 * Registers the two Šibenička activities and routes their two messages. The setter's window opens
 * from the menu item. The guessing window is opened by the server through the remote command or by
 * the first new puzzle. Both messages go to whichever window of the matching kind is already open.
 */
#include "hangman_install.h"

#include "assets/image_map.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/shell_registry.h"
#include "t_sibenicka.h"

namespace zorvan::hangman {

namespace {

// The guessing window, created when a puzzle arrives and none is open.
TSibenicka* guessingWindow(ClientContext& ctx)
{
    ActivityRegistry& a = ctx.activities();
    if (auto* w = a.windowAs<TSibenicka>(ActivityId::Hangman))
        return w;
    // qobject_cast yields null when the opened window is not a TSibenicka, so every caller checks
    // the result.
    return qobject_cast<TSibenicka*>(a.openQuietly(ActivityId::Hangman));
}

// Needs at least two bytes, and both the first and the second must be nonzero; a shorter payload
// never opens a window.
bool isNewPuzzle(const Packet& p)
{
    // A string whose first character is not 0; a setter who left must not open a window.
    return p.payload.size() >= 2 && p.payload.at(0) != 0 && p.payload.at(1) != '\0';
}

} // namespace

void install(ClientContext& ctx)
{
    ActivityEntry setter;
    setter.id = ActivityId::HangmanSetter;
    setter.create = [](ClientContext& c) { return new TSibenicka(c, TSibenicka::Role::Setter); };
    ctx.activities().add(setter);
    ctx.registry().setMenuHandler(MenuItems::Sibenicka, [&ctx] { ctx.activities().open(ActivityId::HangmanSetter); });
    ctx.registry().addSelectorEntry(ImageMap::Spol, QStringLiteral("Šibenička"), MenuItems::Sibenicka);

    ActivityEntry guesser;
    guesser.id = ActivityId::Hangman;
    guesser.create = [](ClientContext& c) { return new TSibenicka(c, TSibenicka::Role::Guesser); };
    guesser.remoteOpen = [](ClientContext& c, const RemoteCommand&, PayloadReader& reader) -> TBasicChild* {
        TSibenicka* w = guessingWindow(c);
        if (w)
            w->TakePuzzle(reader);
        return w;
    };
    ctx.activities().add(guesser);

    Dispatcher& d = ctx.dispatcher();
    // Reports reach only an open setter window; with none open they are dropped.
    d.route(Msg::Sibenica, [&ctx](const Packet&, PayloadReader& r) {
        if (auto* w = ctx.activities().windowAs<TSibenicka>(ActivityId::HangmanSetter))
            w->PrijmiTip(r);
    });
    d.route(Msg::SibenicaIni, [&ctx](const Packet& p, PayloadReader& r) {
        // An open guessing window takes every puzzle message, setter-left notices included; only a
        // new puzzle may open one.
        TSibenicka* w = ctx.activities().windowAs<TSibenicka>(ActivityId::Hangman);
        if (!w && isNewPuzzle(p))
            w = guessingWindow(ctx);
        if (w)
            w->TakePuzzle(r);
    });
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::hangman
