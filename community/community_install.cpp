#include "community_install.h"

#include "chat_window.h"
#include "mail_outbox.h"
#include "mail_store.h"
#include "posta.h"
#include "assets/image_map.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/menu_items.h"
#include "shell/shell_registry.h"

#include <memory>

namespace zorvan::community {

namespace {

TChatD* chatWindow(ClientContext& c, bool create)
{
    ActivityRegistry& a = c.activities();
    if (auto* w = a.windowAs<TChatD>(ActivityId::Chat))
        return w;
    return create ? qobject_cast<TChatD*>(a.open(ActivityId::Chat)) : nullptr;
}

// The message the mail window is opened for is its answer: it asks for nothing.
TPosta* mailWindow(ClientContext& c)
{
    return qobject_cast<TPosta*>(c.activities().openQuietly(ActivityId::Mail));
}

} // namespace

void install(ClientContext& ctx)
{
    ActivityEntry chat;
    chat.id = ActivityId::Chat;
    chat.create = [](ClientContext& c) { return new TChatD(c); };
    chat.minimiseOnPutAway = true;
    ctx.activities().add(chat);

    // Mail needs no login: the public folders are there for every visitor.
    ActivityEntry mail;
    mail.id = ActivityId::Mail;
    mail.create = [](ClientContext& c) { return new TPosta(c); };
    ctx.activities().add(mail);
    if (!MailOutbox::of(ctx))
        new MailOutbox(ctx);
    // Only the menu item and the post office (a press on it chooses this item) ask the server
    // for news; the mail button, remote commands and messages just open the window.
    const ShellRegistry::Action posta = [&ctx] {
        if (TMainForm* form = ctx.mainForm())
            form->SpeedPostClick();
        else
            ctx.activities().open(ActivityId::Mail);
        if (auto* w = ctx.activities().windowAs<TPosta>(ActivityId::Mail))
            ctx.QueueIntPair(Msg::Posta, w->sizeWord(), w->checksum());
    };
    ctx.registry().setMenuHandler(MenuItems::Posta, posta);
    ctx.registry().setPlaceHandler(ImageMap::Posta, posta);
    ctx.registry().setPlaceHandler(ImageMap::Chat, [&ctx] { ctx.activities().open(ActivityId::Chat); });

    Dispatcher& d = ctx.dispatcher();
    d.route(Msg::Chat, [&ctx](const Packet&, PayloadReader& r) {
        if (TChatD* w = chatWindow(ctx, true))
            w->DoChatu(r, false);
    });
    d.route(Msg::ICQ, [&ctx](const Packet&, PayloadReader& r) {
        if (TChatD* w = chatWindow(ctx, true))
            w->DoChatu(r, true);
    });
    d.route(Msg::ICQChannel, [&ctx](const Packet&, PayloadReader& r) {
        QByteArray raw;
        if (!r.ReadStr(raw) || raw.isEmpty())
            return;
        const int code = quint8(raw.at(0));
        const QString name = fromCp1250(raw.mid(1));
        // Codes 6 and 8 belong to the guess-my-thought window, which adds its own handler.
        if (code >= 1 && code <= 3) {
            if (TChatD* w = chatWindow(ctx, true))
                w->ICQChannel(code, name);
        } else if (code == 4) {
            if (TChatD* w = chatWindow(ctx, false))
                w->ZavriKanal(name);
        }
    });
    d.route(Msg::Posta, [&ctx](const Packet&, PayloadReader& r) {
        if (TPosta* w = mailWindow(ctx))
            w->PrijmiZmeny(r);
    });
    d.route(Msg::PostaSukr, [&ctx](const Packet& p, PayloadReader&) {
        if (TPosta* w = mailWindow(ctx))
            w->UlozSukromnu(MailStore::serverLines(p.payload), true);
    });
    d.route(Msg::NovaPosta, [&ctx](const Packet&, PayloadReader&) {
        // The request needs the caches' size word and checksum: with the window closed it is
        // opened first, which loads them; the answer then shows in it.
        if (TPosta* w = mailWindow(ctx))
            ctx.QueueIntPair(Msg::Posta, w->sizeWord(), w->checksum());
    });
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::community
