#include "community_install.h"

#include "chat_window.h"
#include "mail_store.h"
#include "posta.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"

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
    ActivityRegistry& a = c.activities();
    if (auto* w = a.windowAs<TPosta>(ActivityId::Mail))
        return w;
    return qobject_cast<TPosta*>(a.openQuietly(ActivityId::Mail));
}

} // namespace

void install(ClientContext& ctx)
{
    ActivityEntry chat;
    chat.id = ActivityId::Chat;
    chat.create = [](ClientContext& c) { return new TChatD(c); };
    chat.minimiseOnPutAway = true;
    ctx.activities().add(chat);

    ActivityEntry mail;
    mail.id = ActivityId::Mail;
    mail.needsLogin = true;
    mail.create = [](ClientContext& c) { return new TPosta(c); };
    mail.opened = [&ctx](TBasicChild* w, bool) {
        auto* posta = qobject_cast<TPosta*>(w);
        if (posta)
            ctx.QueueIntPair(Msg::Posta, posta->sizeWord(), posta->checksum());
    };
    ctx.activities().add(mail);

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
        // With the window closed it is opened, which loads the caches and sends the request
        // from them (the same request the open window would send); the answer then shows.
        if (auto* w = ctx.activities().windowAs<TPosta>(ActivityId::Mail))
            ctx.QueueIntPair(Msg::Posta, w->sizeWord(), w->checksum());
        else
            ctx.activities().open(ActivityId::Mail);
    });
}

void install(TMainForm& form)
{
    install(form.context());
}

} // namespace zorvan::community
