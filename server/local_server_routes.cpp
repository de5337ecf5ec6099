// The local server's route table: which subsystem answers each message, and which rate bucket the
// message counts against. A request over its member's or its address's limit is dropped here,
// before its handler runs, and the member is told once per burst.

#include "local_server.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDateTime>

namespace zorvan::server {

namespace {

using Kind = RateLimits::Kind;
using Limit = RouteTable::Limit;
constexpr unsigned kOwn = RouteTable::CarriesMember;

// Limit function for messages that never count against any rate bucket; the handler always runs
// when the other checks pass.
std::optional<Kind> none(ServerConnection*, const Packet&)
{
    return std::nullopt;
}

// The first payload byte picks between a read and a write (polls, quiz sets, channels).
quint8 firstByte(const Packet& p)
{
    // An empty payload yields 0xff, so it counts as a read in both callers: for polls 0xff is not
    // 1, and for the quiz 0xff & 3 is 3, not 1.
    return p.payload.isEmpty() ? quint8(0xff) : quint8(p.payload.at(0));
}

// Chat never reaches this switch, because rateAllows sends chat refusals as a private chat line
// instead; any kind without its own case gets the general text.
QString refusalText(Kind kind)
{
    switch (kind) {
    case RateLimits::Groups:
        return QStringLiteral("Nových skupín zakladáš priveľa naraz. Skús to znova o chvíľu.");
    case RateLimits::Complaints:
        return QStringLiteral("Sťažností posielaš priveľa naraz. Ďalšiu pošli o niekoľko minút.");
    case RateLimits::Mail:
        return QStringLiteral("Pošty posielaš priveľa naraz. Ďalšiu správu pošli o chvíľu.");
    case RateLimits::Results:
        return QStringLiteral("Výsledkov posielaš priveľa naraz. Ďalšie sa zapíšu, až keď chvíľu počkáš.");
    case RateLimits::Hangman:
        return QStringLiteral("Šibeníc zadávaš priveľa naraz. Ďalšiu zadaj o chvíľu.");
    case RateLimits::BoardTakes:
        return QStringLiteral("K stolom si sadáš priveľa naraz. Chvíľu počkaj a potom to skús znova.");
    case RateLimits::Relays:
        return QStringLiteral("Posielaš priveľa ťahov a odpovedí naraz. Chvíľu počkaj.");
    case RateLimits::Votes:
        return QStringLiteral("Hlasuješ priveľa naraz. Skús to znova o chvíľu.");
    case RateLimits::QuizWrites:
        return QStringLiteral("Otázok a kategórií posielaš priveľa naraz. Ďalšie pošli o chvíľu.");
    case RateLimits::Reads:
        return QStringLiteral("Tabuľky a poštu si pýtaš priveľa naraz. Skús to znova o chvíľu.");
    default:
        return QStringLiteral("Posielaš priveľa naraz. Chvíľu počkaj a potom pokračuj.");
    }
}

} // namespace

void LocalServer::buildRoutes()
{
    RouteTable& r = m_routes;
    // Shared by the Chat and ICQ routes, so both draw from the same Chat bucket; moderators are
    // never counted.
    auto chat = [this](ServerConnection* c, const Packet&) -> std::optional<Kind> {
        // The moderator console writes to many members at once.
        if (c->isModerator())
            return std::nullopt;
        return RateLimits::Chat;
    };

    // Members.
    r.add(Msg::Prihlas, "members", RouteTable::BeforeLogin, none, [this](auto c, auto& p) { m_memberHandler.handleLogin(c, p); });
    r.add(Msg::Regist, "members", RouteTable::BeforeLogin, none, [this](auto c, auto& p) { m_memberHandler.handleRegist(c, p); });
    // Logging out needs the packet's member field to match the connection but is never
    // rate-limited.
    r.add(Msg::Odhlas, "members", kOwn, none, [this](auto c, auto&) { m_memberHandler.logOut(c); });

    // Chat.
    r.add(Msg::Chat, "chat", kOwn, chat, [this](auto c, auto& p) { m_chat.handleChat(c, p); });
    r.add(Msg::ICQ, "chat", kOwn, chat, [this](auto c, auto& p) { m_chat.handleIcq(c, p); });
    // The payload's first string holds a channel-kind byte followed by the group name. An
    // unreadable or empty string is not counted, but the handler still runs.
    r.add(Msg::ICQChannel, "chat", kOwn,
          [this](ServerConnection*, const Packet& p) -> std::optional<Kind> {
              PayloadReader reader(p.payload);
              QByteArray request;
              if (!reader.ReadStr(request) || request.isEmpty())
                  return std::nullopt;
              if (request.at(0) == ChatChannels::Private)
                  return RateLimits::Relays;
              // Only a new group counts; joining one that exists costs nobody anything.
              if ((request.at(0) == ChatChannels::Public || request.at(0) == ChatChannels::Secret) &&
                  !m_chat.channels().hasGroup(request.mid(1)))
                  return RateLimits::Groups;
              return std::nullopt;
          },
          [this](auto c, auto& p) { m_chat.handleChannel(c, p); });
    // Messages are not rate-limited here.
    r.add(Msg::Message, "chat", kOwn, none, [this](auto c, auto& p) { m_chat.handleMessage(c, p); });

    // Board games.
    for (int kind = 0; kind < kGameKinds; ++kind)
        r.add(gameIniMessage(kind), "boards", 0,
              [](ServerConnection*, const Packet& p) -> std::optional<Kind> {
                  if (p.member() == 4 || p.payload.size() != 1)
                      return std::nullopt; // the board list, to the sender alone
                  // Only a one-byte payload outside the board-list case counts as taking a seat.
                  return RateLimits::BoardTakes;
              },
              [this, kind](auto c, auto& p) { m_matches.handleIni(c, p, kind); });
    // Moves carry no member check, only the Relays bucket.
    r.add(Msg::Matboj, "boards", 0, RouteTable::always(RateLimits::Relays), [this](auto c, auto& p) { m_matches.handleMove(c, p); });
    r.add(Msg::KoniecMatboj, "boards", kOwn, RouteTable::always(RateLimits::BoardTakes),
          [this](auto c, auto& p) { m_matches.handleEnd(c, p); });
    r.add(Msg::Remiza, "boards", kOwn, RouteTable::always(RateLimits::Relays), [this](auto c, auto& p) { m_matches.handleDraw(c, p); });
    r.add(Msg::MatbojStazuj, "boards", kOwn, RouteTable::always(RateLimits::Complaints),
          [this](auto c, auto& p) { m_matches.handleComplaint(c, p); });

    // Mail.
    r.add(Msg::SetOdkaz, "mail", kOwn, RouteTable::always(RateLimits::Mail),
          [this](auto c, auto& p) { m_mail.handleContribution(c, p); });
    r.add(Msg::Posta, "mail", kOwn, RouteTable::always(RateLimits::Reads),
          [this](auto c, auto& p) { m_mail.handleMailRequest(c, p); });

    // Results and contests.
    r.add(Msg::Tabul, "results", kOwn, RouteTable::always(RateLimits::Reads), [this](auto c, auto& p) { m_tables.handleTable(c, p); });
    r.add(Msg::ZorBoj, "results", kOwn, RouteTable::always(RateLimits::Reads), [this](auto c, auto& p) { m_tables.handleSeason(c, p); });
    // All three contest types share one handler and the Results bucket.
    for (const qint16 type : {qint16(Msg::Datel), qint16(Msg::Mind), qint16(Msg::Papkacik)})
        r.add(type, "results", kOwn, RouteTable::always(RateLimits::Results), [this](auto c, auto& p) { m_land.handleContest(c, p); });
    r.add(Msg::GrandPrixI, "grand prix", kOwn, RouteTable::always(RateLimits::BoardTakes),
          [this](auto c, auto&) { m_land.handleGrandPrix(c); });

    // Moderated rounds.
    r.add(Msg::Moderator, "rounds", kOwn, none, [this](auto c, auto& p) { m_land.rounds().consoleMessage(c, p); });
    r.add(Msg::ModerOdpoved, "rounds", kOwn, RouteTable::always(RateLimits::Relays),
          [this](auto c, auto& p) { m_land.rounds().answer(c, p); });

    // Puzzles: the task lines are a read, a claim a result.
    r.add(Msg::Naboj, "puzzles", kOwn, RouteTable::always(RateLimits::Reads), [this](auto c, auto& p) { m_land.puzzles().handle(c, p); });
    // Both puzzle claims go to one handler and count as results, unlike the Naboj task lines
    // above.
    for (const qint16 type : {qint16(Msg::MalKriz), qint16(Msg::SachMin)})
        r.add(type, "puzzles", kOwn, RouteTable::always(RateLimits::Results), [this](auto c, auto& p) { m_land.puzzleClaim(c, p); });

    // Hangman.
    r.add(Msg::SibenicaIni, "hangman", 0, RouteTable::always(RateLimits::Hangman),
          [this](auto c, auto& p) { m_land.hangmanPuzzle(c, p); });
    r.add(Msg::Sibenica, "hangman", 0, RouteTable::always(RateLimits::Relays),
          [this](auto c, auto& p) { m_land.hangmanReport(c, p); });

    // Polls: byte 0 asks for the list, byte 1 votes.
    r.add(Msg::Hlasuj, "polls", 0,
          [](ServerConnection*, const Packet& p) -> std::optional<Kind> {
              // Only a first byte of exactly 1 is a vote; 0, any other value or an empty payload
              // is a read.
              return firstByte(p) == 1 ? RateLimits::Votes : RateLimits::Reads;
          },
          [this](auto c, auto& p) { m_land.polls().handle(c, p); });

    // Quiz: drawing a set is a read, handing sets out and writing questions a write.
    r.add(Msg::Milionar, "quiz", 0,
          [](ServerConnection*, const Packet& p) -> std::optional<Kind> {
              // Only the low two bits matter: a first byte of 5 (binary 101) gives 1 and is a
              // write, while 2 gives 2 and is a read.
              return (firstByte(p) & 3) == 1 ? RateLimits::QuizWrites : RateLimits::Reads;
          },
          [this](auto c, auto& p) { m_land.quiz().handle(c, p); });
    // All four quiz message types reach the same handler; only their buckets differ.
    r.add(Msg::MilionRun, "quiz", 0, RouteTable::always(RateLimits::Relays), [this](auto c, auto& p) { m_land.quiz().handle(c, p); });
    r.add(Msg::MilionUlohy, "quiz", 0, RouteTable::always(RateLimits::QuizWrites),
          [this](auto c, auto& p) { m_land.quiz().handle(c, p); });
    r.add(Msg::MilionIni, "quiz", 0,
          [](ServerConnection*, const Packet& p) -> std::optional<Kind> {
              // An empty MilionIni is a read; any payload at all makes it a write.
              return p.payload.isEmpty() ? RateLimits::Reads : RateLimits::QuizWrites;
          },
          [this](auto c, auto& p) { m_land.quiz().handle(c, p); });
}

void LocalServer::dispatch(ServerConnection* c, const Packet& p)
{
    const qint16 type = p.type();
    // Packets on a closing connection and unknown types are dropped without an acknowledgement.
    if (c->isClosing() || !isKnownMessage(type))
        return;
    // Acknowledgements never reach the route table, so they skip the login, member and rate
    // checks.
    if (type == Msg::Ack) {
        c->ackReceived(p.sequence());
        // A private letter counts as delivered once its client has acknowledged it.
        m_mail.acknowledged(c, p.sequence());
        return;
    }
    // The acknowledgement rule holds both ways, though a conforming client never asks.
    if (p.sequence() <= 0)
        c->sendAck(p.sequence(), c->member());

    const RouteTable::Route* route = m_routes.find(type);
    if (!route)
        return; // activities this server does not offer
    // In this table only Prihlas and Regist carry BeforeLogin; every other route needs a member
    // number of 0 or more.
    if (!(route->flags & RouteTable::BeforeLogin) && c->member() < 0)
        return;
    // For routes flagged CarriesMember, a packet naming any member other than the connection's own
    // is dropped silently.
    if ((route->flags & RouteTable::CarriesMember) && p.member() != c->member())
        return;
    if (route->limit) {
        // The bucket is charged before the handler runs, so a request that the handler later
        // rejects still uses up its token.
        if (const std::optional<Kind> kind = route->limit(c, p); kind && !rateAllows(c, *kind))
            return;
    }
    // Results of a turn share one transaction; anything else may open its own.
    if (m_context.batchOpen() && type != Msg::Datel && type != Msg::Mind && type != Msg::Papkacik && type != Msg::Chat &&
        type != Msg::ICQ && type != Msg::Matboj)
        m_context.commitWrites();
    route->handle(c, p);
}

bool LocalServer::rateAllows(ServerConnection* c, RateLimits::Kind kind)
{
    // Rates are taken against both the member number and the address key, as the header describes.
    const RateLimits::Verdict verdict = m_context.rates().take(c->member(), c->addressKey(), kind);
    if (verdict == RateLimits::Verdict::Allowed)
        return true;
    // Dropped refusals return quietly, so the member is logged and told only for the other refusal
    // verdict.
    if (verdict == RateLimits::Verdict::Dropped)
        return false;
    m_context.security().note("limit", c->peerAddress(), c->nick(), QString::fromLatin1(RateLimits::name(kind)));
    if (kind == RateLimits::Chat) {
        // Told where the member is typing, as the server's private line.
        const QByteArray notice = MemberStore::serverNick() + "->" + c->nick() + ": " +
                                  toCp1250(QStringLiteral("Píšeš priveľa správ naraz. Chvíľu počkaj a potom pokračuj."));
        c->send(Msg::ICQ, c->member(),
                PayloadWriter().WriteStr(notice).WriteDateTime(QDateTime::currentDateTime()).WriteInt16(0).take());
    } else {
        m_context.sendMessageBox(c, refusalText(kind));
    }
    return false;
}

} // namespace zorvan::server
