/*
 * Handles members' chat packets. Main-room lines go to everyone, channel lines go to the members
 * ChatChannels holds, and private lines go to one recipient with a copy back. Moderators' messages
 * go to everyone or to one nick. Chat and private lines must start with the sender's nick, and a
 * muted sender gets a server notice instead. A moderator's main-room or private line may be taken
 * as a Grand Prix or round command through LandHandler. Presence notices feed the bounded history
 * that historyPayload sends.
 */
#include "chat_handler.h"

#include "land_handler.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDateTime>

namespace zorvan::server {

namespace {

// This splits a caption from its text in chat lines and a target nick from the text in moderator
// messages. Without it, a line is for the main room or for everyone.
constexpr char kChannelSeparator = 5;

QByteArray slovak(const QString& text)
{
    return toCp1250(text);
}

QByteArray linePayload(const QByteArray& line, const QDateTime& when, qint16 face)
{
    PayloadWriter w;
    w.WriteStr(line).WriteDateTime(when).WriteInt16(face);
    return w.take();
}

// The server's own presence notice is "nick: Prihlásenie" / "nick: Odhlásenie"; a member's line
// must not end the same way ("Jano: Fero: Prihlásenie"), but may use the words.
bool imitatesPresence(const QByteArray& said)
{
    const QByteArray text = said.trimmed();
    for (const char* word : {"Prihlásenie", "Odhlásenie"}) {
        const QByteArray w = toCp1250(QString::fromUtf8(word));
        // Example: "Jano: Fero: Prihlásenie" leaves "Fero: Prihlásenie", which ends with ":
        // Prihlásenie" and is refused, while "Prihlásenie bolo rýchle" passes.
        if (text == w || text.endsWith(": " + w))
            return true;
    }
    return false;
}

} // namespace

void ChatHandler::presence(ServerConnection* c, const char* event)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray line = c->nick() + ": " + slovak(QString::fromUtf8(event));
    // The history keeps a dated copy (date, two blanks, line), while the broadcast carries the
    // time inside the payload instead.
    m_history.append(slovak(dateTimeText(toDayNumber(now))) + "  " + line);
    // The oldest lines drop first; with a history size of zero or below, nothing is kept.
    while (m_history.size() > m_context.options().historySize)
        m_history.removeFirst();
    m_context.broadcast(Msg::Chat, linePayload(line, now, c->picture()));
}

QByteArray ChatHandler::historyPayload() const
{
    PayloadWriter w;
    for (const QByteArray& line : m_history)
        w.WriteStr(line);
    return w.take();
}

bool ChatHandler::refuseMuted(ServerConnection* c)
{
    const qint64 until = m_context.members().status(c->member()).mutedUntil;
    const QDateTime now = QDateTime::currentDateTime();
    // mutedUntil is in seconds since the epoch; a time not after now lets the line through.
    if (until <= now.toSecsSinceEpoch())
        return false;
    const QString when = QDateTime::fromSecsSinceEpoch(until).toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm"));
    const QByteArray notice =
        MemberStore::serverNick() + "->" + c->nick() + ": " +
        slovak(QStringLiteral("Moderátor ti zakázal písať do chatu do %1. Tvoja správa nebola odoslaná.").arg(when));
    c->send(Msg::ICQ, c->member(), linePayload(notice, now, 0));
    return true;
}

void ChatHandler::handleChat(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray line;
    if (!r.ReadStr(line))
        return;
    const qsizetype sep = line.indexOf(kChannelSeparator);
    const QByteArray caption = sep >= 0 ? line.left(sep) : QByteArray();
    const QByteArray text = sep >= 0 ? line.mid(sep + 1) : line;
    // A line speaks for its sender only, and never passes for a login or logout notice.
    if (!text.startsWith(c->nick() + ": "))
        return;
    if (imitatesPresence(text.mid(c->nick().size() + 2)))
        return;
    if (refuseMuted(c))
        return;
    // A moderator announces a Grand Prix from the main room: "/grandprix MINUTES [LENGTH]".
    if (sep < 0 && c->isModerator()) {
        // "/grandprix 10" gives in 10 and the default length 30, so a 30-minute Grand Prix is
        // announced for ten minutes from now. "/grandprix x", or a value outside 0 to 1440 (length
        // 1 to 1440), gets the usage box instead.
        const QList<QByteArray> words = text.mid(c->nick().size() + 2).simplified().split(' ');
        if (words.value(0) == "/grandprix") {
            bool okIn = false;
            bool okLength = true;
            const int in = words.value(1).toInt(&okIn);
            const int length = words.size() > 2 ? words.value(2).toInt(&okLength) : 30;
            if (okIn && okLength && in >= 0 && in <= 24 * 60 && length >= 1 && length <= 24 * 60)
                m_land.announceGrandPrix(QDateTime::currentDateTime().addSecs(qint64(in) * 60), length);
            else
                m_context.sendMessageBox(
                    c, QStringLiteral("Grand Prix sa ohlasuje takto: /grandprix o_koľko_minút [dĺžka_v_minútach]"));
            return;
        }
        // Other moderator lines in the main room go to the rounds with no chosen recipients; a
        // line they take as a command is not broadcast.
        if (m_land.rounds().command(c, text.mid(c->nick().size() + 2), {}))
            return;
    }
    const QByteArray payload = linePayload(line, QDateTime::currentDateTime(), c->picture());
    if (sep < 0) {
        m_context.broadcast(Msg::Chat, payload);
        return;
    }
    const ChatChannels::Channel* channel = m_channels.find(caption);
    // A moderator may speak into a group without joining it; a private talk stays private.
    const bool member = channel && channel->members.contains(c->member());
    // Any other case, including an unknown caption, drops the line without a reply.
    if (!channel || (!member && !(c->isModerator() && channel->kind != ChatChannels::Private)))
        return;
    // Only members receive it, so a moderator speaking from outside sees no copy; members who are
    // offline are skipped.
    for (qint32 member : channel->members)
        if (ServerConnection* to = m_context.online(member))
            to->send(Msg::Chat, member, payload);
}

void ChatHandler::handleIcq(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray line;
    if (!r.ReadStr(line))
        return;
    // Private lines have the form "sender->recipient: text" and must name this connection's nick
    // as the sender.
    const QByteArray prefix = c->nick() + "->";
    if (!line.startsWith(prefix))
        return;
    // The search starts after the prefix, so the recipient is everything up to the first ": " that
    // follows.
    const qsizetype colon = line.indexOf(": ", prefix.size());
    if (colon < 0)
        return;
    if (refuseMuted(c))
        return;
    const QByteArray recipient = line.mid(prefix.size(), colon - prefix.size());
    ServerConnection* to = m_context.findByNick(recipient);
    const QDateTime now = QDateTime::currentDateTime();
    if (!to) {
        const QByteArray notice = MemberStore::serverNick() + "->" + c->nick() + ": " + recipient +
                                  slovak(QStringLiteral(" teraz nie je prihlásený, správa nebola doručená."));
        c->send(Msg::ICQ, c->member(), linePayload(notice, now, 0));
        return;
    }
    // A moderator's round command to one member poses the task to that member alone.
    if (c->isModerator() && m_land.rounds().command(c, line.mid(colon + 2), {to}))
        return;
    const QByteArray payload = linePayload(line, now, c->picture());
    to->send(Msg::ICQ, to->member(), payload);
    // The sender gets its own copy unless it wrote to itself, which would otherwise arrive twice.
    if (to != c)
        c->send(Msg::ICQ, c->member(), payload);
}

void ChatHandler::handleChannel(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray request;
    if (!r.ReadStr(request) || request.isEmpty())
        return;
    // The first byte is the request code (a channel kind, or 4 to leave), and the rest is the name
    // or caption.
    const char code = request.at(0);
    const QByteArray name = request.mid(1);
    switch (code) {
    case ChatChannels::Public:
    case ChatChannels::Secret: {
        const auto opened = m_channels.joinGroup(c->member(), name, ChatChannels::Kind(code));
        if (!opened)
            return;
        // Only the joiner is told to open the tab, under the group's stored caption and kind
        // rather than the name sent.
        c->send(Msg::ICQChannel, c->member(),
                PayloadWriter().WriteStr(char(opened->kind) + opened->caption).take());
        // A public group is announced so others can join it by its name; a secret one is not.
        if (opened->created && opened->kind == ChatChannels::Public) {
            const QByteArray line = MemberStore::serverNick() + ": " +
                                    slovak(QStringLiteral("Vznikla verejná skupina ")) + opened->caption;
            m_context.broadcast(Msg::Chat, linePayload(line, QDateTime::currentDateTime(), 0));
        }
        return;
    }
    case ChatChannels::Private: {
        // A private talk needs the partner online under that nick and different from the sender.
        ServerConnection* partner = m_context.findByNick(name);
        if (!partner || partner == c)
            return;
        const auto opened =
            m_channels.openPrivate(c->member(), c->nick(), partner->member(), partner->nick());
        if (!opened)
            return;
        const QByteArray payload =
            PayloadWriter().WriteStr(char(ChatChannels::Private) + opened->caption).take();
        // Each newly added member who is online gets the tab; one already in the talk is not told
        // again.
        for (qint32 member : opened->added)
            if (ServerConnection* to = m_context.online(member))
                to->send(Msg::ICQChannel, member, payload);
        return;
    }
    case 4:
        m_channels.leave(c->member(), name);
        return;
    default:
        return;
    }
}

void ChatHandler::handleMessage(ServerConnection* c, const Packet& p)
{
    if (!c->isModerator())
        return;
    PayloadReader r(p.payload);
    QByteArray request;
    if (!r.ReadStr(request))
        return;
    const qsizetype sep = request.indexOf(kChannelSeparator);
    const QByteArray target = sep >= 0 ? request.left(sep) : QByteArray();
    const QByteArray payload = PayloadWriter().WriteStr(sep >= 0 ? request.mid(sep + 1) : request).take();
    if (target.isEmpty()) {
        m_context.broadcast(Msg::Message, payload);
    } else if (ServerConnection* to = m_context.findByNick(target)) {
        to->send(Msg::Message, to->member(), payload);
    }
}

} // namespace zorvan::server
