/*
 * Runs a member's session: login and registration, the list of who is on line, and the fan-out of
 * login and logout to chat, matches, mail and the land's games. A login reads the fixed-width name
 * and password, holds the connection, and lets the gate hash and compare; finishLogin() then
 * checks the ban, and logIn() registers the connection and sends history, resumed matches, match
 * list and mail. A registration is validated by the store, hashed through the gate and written in
 * finishRegist(); answerRegist() turns each outcome into a packet. Each callback that resumes
 * after hashing first releases the connection and checks that it is still open and still the same
 * member.
 */
#include "member_handler.h"

#include "chat_handler.h"
#include "land_handler.h"
#include "mail_handler.h"
#include "match_handler.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

namespace zorvan::server {

namespace {

QByteArray slovak(const QString& text)
{
    return toCp1250(text);
}

QString untilText(qint64 until)
{
    // Seconds since the epoch, shown in local time as day.month.year hour:minutes, with no leading
    // zeros on day, month or hour.
    return QDateTime::fromSecsSinceEpoch(until).toLocalTime().toString(QStringLiteral("d.M.yyyy H:mm"));
}

QString bannedText(qint64 until)
{
    return QStringLiteral("Moderátor ti zablokoval prístup do Zorvanu do %1.").arg(untilText(until));
}

// Long enough for the notice and the logout to reach the client before the connection closes.
constexpr int kBanCloseMs = 500;

} // namespace

MemberHandler::MemberHandler(ServerContext& context, ChatHandler& chat, MatchHandler& matches, MailHandler& mail,
                             LandHandler& land)
    : m_context(context), m_chat(chat), m_matches(matches), m_mail(mail), m_land(land), m_gate(context.limits())
{
    // Each burst of failed logins the gate reports goes to the security log with the name, the
    // address and the count in a row.
    m_gate.setBurstReport([this](const QByteArray& name, const QString& address, int failures) {
        m_context.security().note("failed-logins", QHostAddress(address), name,
                                  QStringLiteral("%1_in_a_row").arg(failures));
    });
    // Every ban or mute the store records reaches sanctioned() through this listener.
    context.members().setSanctionListener(
        [this](qint32 id, MemberStore::Sanction kind, qint64 until) { sanctioned(id, kind, until); });
}

void MemberHandler::sanctioned(qint32 id, MemberStore::Sanction kind, qint64 until)
{
    ServerConnection* c = m_context.online(id);
    // Only a ban still in force on a member who is on line acts here; a mute, a lifted ban or an
    // offline member needs nothing.
    if (kind != MemberStore::Sanction::Ban || !c || until <= QDateTime::currentSecsSinceEpoch())
        return;
    // Read before logOut() clears the member, so the Odhlas still names it.
    const qint32 member = c->member();
    m_context.sendMessageBox(c, bannedText(until));
    logOut(c);
    c->send(Msg::Odhlas, member);
    // The drop waits kBanCloseMs so the message box and Odhlas go out first; with c as the timer's
    // context the call is skipped if the connection is destroyed before then.
    QTimer::singleShot(kBanCloseMs, c, [c] { c->drop("banned"); });
}

void MemberHandler::handleLogin(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray name;
    QByteArray password;
    // A login on a connection that is already logged in ends that session first.
    if (c->member() >= 0)
        logOut(c);
    // Both fields are read with the login name's width; a short payload fails at once, without a
    // hash.
    const int room = MemberRecord::capacity(MemberRecord::LoginName);
    if (!r.ReadFixedStr(room, name) || !r.ReadFixedStr(room, password)) {
        c->send(Msg::PrihlasFail, -1);
        return;
    }
    MemberStore& members = m_context.members();
    // Hashed on a worker; the packets after the login wait until its answer is out.
    const std::optional<MemberStore::Credentials> known = members.credentials(name);
    c->hold();
    // An unknown name passes a null hash and an id of -1, so the gate still does its work and
    // finishLogin() fails it the same way as a wrong password.
    m_gate.verify(c, MemberStore::nameKey(name), c->peerAddress(), known ? &known->hash : nullptr,
                  MemberStore::normalizedPassword(password), members.iterations(),
                  [this, c, id = known ? known->id : -1](bool ok) { finishLogin(c, ok ? id : -1); });
}

void MemberHandler::finishLogin(ServerConnection* c, qint32 id)
{
    // release() comes first so the connection is never left held, even when it is closing.
    c->release();
    if (c->isClosing())
        return;
    // A wrong password arrives as -1; a record missing by now also ends in PrihlasFail.
    const std::optional<MemberRecord> record = id >= 0 ? m_context.members().record(id) : std::nullopt;
    if (!record) {
        c->send(Msg::PrihlasFail, -1);
        return;
    }
    // Told only after the password matched, so a ban says nothing to a guesser.
    if (const qint64 banned = m_context.members().status(id).bannedUntil;
        banned > QDateTime::currentSecsSinceEpoch()) {
        m_context.sendMessageBox(c, bannedText(banned));
        c->send(Msg::PrihlasFail, -1);
        return;
    }
    logIn(c, id, *record, Msg::PrihlasOk);
}

void MemberHandler::handleRegist(ServerConnection* c, const Packet& p)
{
    // A payload that is not exactly one record is ignored without an answer.
    if (p.payload.size() != MemberRecord::kSize)
        return;
    const MemberRecord sent = MemberRecord::fromBytes(p.payload);
    // A logged-in connection can only update its own record: the packet's member field must name
    // it.
    const bool update = c->member() >= 0;
    if (update && p.member() != c->member())
        return;
    const qint32 self = c->member();
    MemberStore& members = m_context.members();
    if (const MemberStore::Outcome checked = members.checkForm(sent, self); checked != MemberStore::Outcome::Ok) {
        if (checked == MemberStore::Outcome::NameTaken && !update) {
            // "Name taken" tells a guesser which login names exist: it costs what a failed
            // login costs (a hash, the same backoff) and counts as one.
            c->hold();
            m_gate.verify(c, MemberStore::nameKey(sent.text(MemberRecord::LoginName)), c->peerAddress(), nullptr,
                          {}, members.iterations(), [this, c, self](bool) {
                              c->release();
                              // For a new registration self is -1, so a login that happened during
                              // the wait suppresses the answer.
                              if (!c->isClosing() && c->member() == self)
                                  answerRegist(c, MemberStore::Outcome::NameTaken, self, false);
                          });
            return;
        }
        // Every other failure, including a taken name on an update, is answered at once.
        answerRegist(c, checked, self, update);
        return;
    }
    c->hold();
    m_gate.hash(c, c->peerAddress(), MemberStore::normalizedPassword(sent.text(MemberRecord::Password)),
                members.iterations(),
                [this, c, sent, self](const PasswordHash& hash) { finishRegist(c, sent, self, hash); });
}

void MemberHandler::finishRegist(ServerConnection* c, const MemberRecord& sent, qint32 self, const PasswordHash& hash)
{
    c->release();
    // Closed, or logged out by a login elsewhere, while the password was hashed.
    if (c->isClosing() || c->member() != self)
        return;
    qint32 id = self;
    MemberStore& members = m_context.members();
    // storeNew() writes the new id into id; an update keeps self.
    const MemberStore::Outcome outcome =
        self >= 0 ? members.storeUpdate(self, sent, hash) : members.storeNew(sent, hash, id);
    answerRegist(c, outcome, id, self >= 0);
}

void MemberHandler::answerRegist(ServerConnection* c, MemberStore::Outcome outcome, qint32 id, bool update)
{
    switch (outcome) {
    case MemberStore::Outcome::Ok:
        break;
    case MemberStore::Outcome::NameTaken:
        // Failures answer with the connection's current member id, -1 before any login.
        c->send(Msg::RegistFailName, c->member());
        return;
    case MemberStore::Outcome::NickTaken:
        c->send(Msg::RegistFailNick, c->member());
        return;
    case MemberStore::Outcome::BadPassword:
        c->send(Msg::Message, c->member(),
                PayloadWriter().WriteStr(slovak(QStringLiteral("Heslo musí mať aspoň 4 znaky"))).take());
        return;
    case MemberStore::Outcome::Failed:
        c->send(Msg::Message, c->member(),
                PayloadWriter()
                    .WriteStr(slovak(
                        QStringLiteral("Registráciu sa teraz nepodarilo uložiť. Skús to, prosím, neskôr.")))
                    .take());
        return;
    }
    const std::optional<MemberRecord> record = m_context.members().record(id);
    if (!record)
        return;
    // A new registration logs the member in at once, with RegistOK as the login's answer.
    if (!update) {
        logIn(c, id, *record, Msg::RegistOK);
        return;
    }
    m_context.resultsChanged(); // the tables show nick, team and town
    const QByteArray oldNick = c->nick();
    // setMember() replaces the connection's record, so the nick compared below is the new one.
    c->setMember(id, *record);
    c->sendAskingAck(Msg::RegistOK, id, record->bytes());
    // The member list is sent again only when the nick changed, as it lists nicks alone.
    if (c->nick() != oldNick)
        broadcastMembers();
}

void MemberHandler::logIn(ServerConnection* c, qint32 id, const MemberRecord& record, qint16 answer)
{
    // The later login wins: the earlier connection is told its login has ended.
    if (ServerConnection* earlier = m_context.online(id); earlier && earlier != c) {
        // Passed as a lost connection, so its matches are treated like a dropped connection's and
        // resumeMatches() below can pick them up on this one.
        logOut(earlier, true);
        earlier->send(Msg::Odhlas, -1);
    }
    c->setMember(id, record);
    m_context.batchWrites();
    m_context.members().noteLogin(id, QDateTime::currentSecsSinceEpoch());
    m_context.guard().loggedIn(c);
    m_context.setOnline(id, c);
    c->sendAskingAck(answer, id, record.bytes());
    broadcastMembers();
    m_chat.presence(c, "Prihlásenie");
    // After the presence line, so the client's history is replaced by one that already holds it.
    c->send(Msg::HistPrihlas, id, m_chat.historyPayload());
    // Matches held for this member go on: their start and moves come before the match list.
    m_matches.resumeMatches(c);
    c->send(Msg::Suboje, id, m_matches.matchListPayload());
    // Letters that came while the member was away.
    m_mail.deliverMail(c);
}

void MemberHandler::logOut(ServerConnection* c, bool lostConnection)
{
    const qint32 id = c->member();
    // A connection that is not the one on line for its member does nothing here.
    if (id < 0 || m_context.online(id) != c)
        return;
    // memberLeft() answers whether the boards changed; the match list then goes out last, after
    // the member list.
    const bool boardsChanged = m_matches.memberLeft(id, lostConnection);
    m_chat.channels().leaveAll(id);
    m_context.setOffline(id);
    m_context.rates().forgetMember(id);
    m_land.hangman().left(c, m_context.onlineList());
    m_mail.loggedOut(c, id);
    m_chat.presence(c, "Odhlásenie");
    c->clearMember();
    m_context.guard().loggedOut(c);
    broadcastMembers();
    if (boardsChanged)
        m_matches.broadcastMatches();
}

QByteArray MemberHandler::memberListPayload() const
{
    QList<QByteArray> nicks;
    for (const ServerConnection* c : m_context.onlineMap())
        nicks.append(c->nick());
    // Sorted by nameKey, so the order ignores case.
    std::sort(nicks.begin(), nicks.end(), [](const QByteArray& a, const QByteArray& b) {
        return MemberStore::nameKey(a) < MemberStore::nameKey(b);
    });
    PayloadWriter w;
    for (const QByteArray& nick : nicks) {
        // Each nick is counted with one byte more than its own bytes; the first nick that would
        // pass kMaxPayload ends the list, leaving out the alphabetically last ones.
        if (w.cursor() + 1 + nick.size() > kMaxPayload)
            break;
        w.WriteStr(nick);
    }
    return w.take();
}

} // namespace zorvan::server
