/*
 * Gathers the land's pastimes behind one handler: solo contests, news, the Grand Prix, moderated
 * rounds, hangman, polls, puzzle tasks and the quiz. The constructor gives rounds and the quiz
 * their member lookups through the shared ServerContext, and lets solo records join the results
 * tables. Contest results are validated, checked for plausibility and written inside the turn's
 * batched transaction before results listeners are told. The Grand Prix runs on a one-second timer
 * started by announceGrandPrix. Each tick checks whether the contest is over and, once it is,
 * sends final standings and a chat line naming the winner. Finished matches add points for both
 * players.
 */
#include "land_handler.h"
#include "result_checks.h"

#include "common/date_formats.h"
#include "common/kinds.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

namespace zorvan::server {

namespace {

// Text sent to clients is converted to the cp1250 encoding they expect.
QByteArray slovak(const QString& text)
{
    return toCp1250(text);
}

} // namespace

LandHandler::LandHandler(ServerContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    // Once a second is how often a running Grand Prix is checked for its end.
    m_grandPrixTimer.setInterval(1000);
    connect(&m_grandPrixTimer, &QTimer::timeout, this, &LandHandler::grandPrixTick);
    // The lookups capture this, so they must not be called once this handler is destroyed.
    m_rounds.setLand({[this](qint32 member) { return m_context.online(member); },
                      [this](QByteArrayView nick) { return m_context.findByNick(nick); },
                      [this] { return m_context.onlineList(); }});
    // Results tables may include the solo contests' own records.
    m_context.results().setExtraRecords([this](const auto& holder) { return m_solo.records(holder); });
    m_quiz.attach([this] { return m_context.onlineList(); },
                  [this](QByteArrayView nick) { return m_context.findByNick(nick); });
}

void LandHandler::handleContest(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    ResultsStore::ContestResult result;
    result.member = c->member();
    result.nick = c->nick();
    quint8 variant = 0;
    // Mind takes a try count of 1 to 25, or exactly 50, and variant 1 to 3. A count of 26 or 0 is
    // refused.
    if (p.type() == Msg::Mind) {
        quint8 tries = 0;
        if (!r.ReadByte(tries) || !r.ReadByte(variant) || variant < 1 || variant > 3 ||
            !((tries >= 1 && tries <= 25) || tries == 50))
            return;
        result.kind = ContestKind::Mind;
        result.value = tries;
    } else {
        qint32 ms = 0;
        // The typing test has five variants, Zezurudo three.
        const int variants = p.type() == Msg::Datel ? 5 : 3;
        // Negative times are refused, as are variants outside 1..variants: variant 4 is allowed
        // for Datel but refused for Papkacik.
        if (!r.ReadInt32(ms) || !r.ReadByte(variant) || ms < 0 || variant < 1 || variant > variants)
            return;
        result.kind = p.type() == Msg::Datel ? ContestKind::Datlotest : ContestKind::Zezurudo;
        result.value = ms;
    }
    result.variant = variant;
    // A non-empty string is the reason a result is implausible. Datel is checked against its whole
    // payload and Papkacik against the time and variant; Mind has no plausibility check.
    const QString implausible = p.type() == Msg::Datel      ? ResultChecks::typing(p.payload)
                                : p.type() == Msg::Papkacik ? ResultChecks::zezurudo(result.value, variant)
                                                            : QString();
    // Refused results are only written to the security log; the sender gets no answer and nothing
    // is stored.
    if (!implausible.isEmpty()) {
        m_context.security().note("refused-result", c->peerAddress(), c->nick(), implausible);
        return;
    }
    // Opening the turn's transaction first makes the insert part of the same batch as the turn's
    // other writes.
    m_context.batchWrites();
    m_context.results().addContest(result);
    // Typing results also go to the solo contests together with the raw payload.
    if (p.type() == Msg::Datel)
        m_solo.addTyping(result.member, result.nick, p.payload);
    m_context.resultsChanged();
}

void LandHandler::puzzleClaim(ServerConnection* c, const Packet& p)
{
    m_puzzles.handle(c, p);
    // Results listeners are told after every claim, whatever the puzzle handler decided.
    m_context.resultsChanged();
}

// --- Grand Prix ----------------------------------------------------------------------------------

void LandHandler::matchRecorded(const GameBoards::Match& m, const ResultsStore::MatchResult& r)
{
    const QDateTime now = QDateTime::currentDateTime();
    bool changed = false;
    for (const qint32 side : {m.first, m.second})
        changed = m_grandPrix.recordMatch(side, ResultsStore::matchPoints(r, side), now) || changed;
    if (changed)
        sendGrandPrixStandings();
}

void LandHandler::announceGrandPrix(const QDateTime& start, int minutes)
{
    m_grandPrix.announce(start, minutes);
    // Starting the timer lets grandPrixTick notice the end without any client asking.
    m_grandPrixTimer.start();
    const QString when = start.toString(QLatin1String(kDateMinuteFormat));
    m_news.add(QStringLiteral("Grand Prix"),
               QStringLiteral("Grand Prix sa začína %1 a trvá %2 minút. Prihlás sa v menu Grand Prix a "
                              "vyhrávaj zápasy: za výhru sú 3 body, za remízu 1 bod.")
                   .arg(when)
                   .arg(minutes));
    // The announcement goes to everyone as a chat line from the server's nick, stamped with the
    // current time, followed by a zero 16-bit field.
    const QByteArray line = MemberStore::serverNick() + ": " +
                            slovak(QStringLiteral("Grand Prix sa začína %1. Prihlás sa v menu Grand Prix!").arg(when));
    PayloadWriter w;
    w.WriteStr(line).WriteDateTime(QDateTime::currentDateTime()).WriteInt16(0);
    m_context.broadcast(Msg::Chat, w.take());
}

void LandHandler::sendGrandPrixStandings()
{
    const QByteArray payload = m_grandPrix.standingsPayload(QDateTime::currentDateTime());
    for (const qint32 member : m_grandPrix.members())
        if (ServerConnection* c = m_context.online(member))
            c->send(Msg::GrandPrixI, member, payload);
}

void LandHandler::handleGrandPrix(ServerConnection* c)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Ticking first finishes a contest whose time is already up, so join cannot add a player to
    // it.
    grandPrixTick();
    if (m_grandPrix.join(c->member(), c->nick(), now)) {
        // Everyone in it sees the new player.
        sendGrandPrixStandings();
        return;
    }
    QString text = QStringLiteral("Teraz neprebieha žiadna Grand Prix. Kedy bude ďalšia, sa dočítaš v "
                                  "ZeVeeN novinách.");
    // The winner named is the first player in the standings. The plain "none running" text is kept
    // when no one took part.
    if (m_grandPrix.isFinished() && !m_grandPrix.standings().isEmpty())
        text = QStringLiteral("Grand Prix sa už skončila, zvíťazil %1. Kedy bude ďalšia, sa dočítaš v "
                              "ZeVeeN novinách.")
                   .arg(fromCp1250(m_grandPrix.standings().first().nick));
    // A member who cannot join gets a closing payload carrying the explanation instead of
    // standings.
    c->send(Msg::GrandPrixI, c->member(), GrandPrixContest::closingPayload(slovak(text)));
}

void LandHandler::grandPrixTick()
{
    // Only when finishIfOver returns true is the timer stopped and the result announced.
    if (!m_grandPrix.finishIfOver(QDateTime::currentDateTime()))
        return;
    m_grandPrixTimer.stop();
    // Final standings go to every participant who is online, before the chat announcement to all.
    sendGrandPrixStandings();
    const QList<GrandPrixContest::Player> standings = m_grandPrix.standings();
    QString text = QStringLiteral("Grand Prix sa skončila.");
    if (!standings.isEmpty())
        text += QStringLiteral(" Zvíťazil %1 s %2 bodmi.")
                    .arg(fromCp1250(standings.first().nick))
                    .arg(standings.first().points);
    PayloadWriter w;
    w.WriteStr(MemberStore::serverNick() + ": " + slovak(text)).WriteDateTime(QDateTime::currentDateTime()).WriteInt16(0);
    m_context.broadcast(Msg::Chat, w.take());
}

} // namespace zorvan::server
