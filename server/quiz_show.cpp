/*
 * Routes the four quiz packet types from members to the question bank and back. A plain request
 * draws fifteen records for the asker. A moderator's request draws one game and sends the same
 * payload to one named player or to every other logged-in member, recording each pairing in
 * m_given so that only those players' progress reports reach the moderator. New questions and
 * categories are stored only for members with the author right, and the category tree is sent back
 * after each category packet. Until attach has been called, moderated games find no players and no
 * reports are relayed.
 */
#include "quiz_show.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/wire.h"
#include "server_connection.h"

#include <QRandomGenerator>

namespace zorvan::server {

namespace {

// Panel value for a game played alone: no moderator nick follows it in the game payload, and a
// moderated request that names it is ignored.
constexpr quint8 kAlone = 255;

} // namespace

void QuizShow::attach(std::function<QList<ServerConnection*>()> online,
                      std::function<ServerConnection*(QByteArrayView)> byNick)
{
    m_online = std::move(online);
    m_byNick = std::move(byNick);
}

void QuizShow::handle(ServerConnection* c, const Packet& p)
{
    switch (p.type()) {
    case Msg::Milionar:
        request(c, p);
        break;
    case Msg::MilionRun:
        progress(c, p);
        break;
    case Msg::MilionUlohy:
        newQuestion(c, p);
        break;
    case Msg::MilionIni:
        categories(c, p);
        break;
    default:
        break;
    }
}

void QuizShow::sendTree(ServerConnection* c)
{
    PayloadWriter w;
    for (const QByteArray& line : m_bank.categoryLines())
        w.WriteStr(line);
    c->send(Msg::MilionIni, c->member(), w.take());
}

// An empty payload only asks for the tree. A refused or unreadable new category sends nothing
// back, not even the tree.
void QuizShow::categories(ServerConnection* c, const Packet& p)
{
    if (!p.payload.isEmpty()) {
        PayloadReader r(p.payload);
        QByteArray line;
        if (!r.ReadStr(line) || !(c->record().rights() & kAuthorRight) || !m_bank.addCategory(line))
            return;
    }
    sendTree(c);
}

QByteArray QuizShow::gamePayload(ServerConnection* asker, quint8 panel, const QByteArray& moderator, int sources,
                                 int level, const QSet<QByteArray>& categories)
{
    // A generator set through setRandom takes precedence, so a test can fix the draw. The default
    // never passes a bound below 1.
    auto random = m_random ? m_random : [](int bound) { return int(QRandomGenerator::global()->bounded(qMax(1, bound))); };
    PayloadWriter w;
    w.WriteByte(panel);
    if (panel != kAlone)
        w.WriteStr(moderator);
    const auto game = m_bank.drawGame(asker->member(), sources, level, categories, random);
    if (!game) {
        // When fewer than fifteen questions qualify, the whole answer is one empty string after
        // the panel (and the moderator).
        w.WriteStr(QByteArray()); // the client says there are not fifteen questions
        return w.take();
    }
    for (const QByteArray& record : *game)
        w.WriteStr(record);
    return w.take();
}

void QuizShow::request(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    quint8 flags = 0;
    if (!r.ReadByte(flags))
        return;
    // The first byte packs the request: bits 0-1 are the choice (0 play alone, 1 moderate, 2 list
    // questions), bits 2-5 the sources, bits 6-7 the level capped at 2. Example: 109 gives choice
    // 1, sources 4+8+32 = 44 and level 1.
    const int choice = flags & 3;
    const int sources = flags & 60;
    const int level = qMin(flags >> 6, 2);
    const bool author = c->record().rights() & kAuthorRight;
    quint8 panel = kAlone;
    QByteArray player;
    if (choice == 1 && (!r.ReadByte(panel) || !r.ReadStr(player) || panel == kAlone))
        return;
    QSet<QByteArray> categories;
    QByteArray path;
    // Every remaining string in the payload is read as one category path.
    while (!r.atEnd() && r.ReadStr(path))
        categories.insert(path);
    if (choice != 0 && !author)
        return; // moderating and the question list need the author's right

    if (choice == 0) {
        c->send(Msg::Milionar, c->member(), gamePayload(c, kAlone, {}, sources, level, categories));
    } else if (choice == 1) {
        QList<ServerConnection*> players;
        if (!player.isEmpty()) {
            // A named player must be online and must not be the moderator, otherwise the request
            // ends silently. An empty nick means every other connection with a member id of 0 or
            // more.
            if (ServerConnection* one = m_byNick ? m_byNick(player) : nullptr; one && one != c)
                players.append(one);
        } else if (m_online) {
            for (ServerConnection* other : m_online())
                if (other != c && other->member() >= 0)
                    players.append(other);
        }
        if (players.isEmpty()) {
            if (player.isEmpty()) {
                PayloadWriter w;
                w.WriteStr(toCp1250(QStringLiteral("Varizarera teraz nemá kto hrať: nikto iný nie je pripojený.")));
                c->send(Msg::Message, c->member(), w.take());
            }
            return;
        }
        // The moderator's own questions are the moderator's, whoever plays them.
        const QByteArray game = gamePayload(c, panel, c->nick(), sources, level, categories);
        for (ServerConnection* one : players) {
            // The pairing is recorded before the game is sent, so the player's first MilionRun
            // report already finds its moderator and panel.
            m_given[one->member()].insert({c->member(), panel});
            one->send(Msg::Milionar, one->member(), game);
        }
    } else if (choice == 2) {
        PayloadWriter w;
        w.WriteByte(1);
        const QList<QuizBank::Question> list = m_bank.questions(c->member(), sources, categories);
        // Only the last kMaxListed questions of the list are sent. With 300 questions the loop
        // starts at index 60.
        for (qsizetype i = qMax<qsizetype>(0, list.size() - kMaxListed); i < list.size(); ++i)
            w.WriteStr(QuizBank::listLine(list.at(i)));
        c->send(Msg::MilionUlohy, c->member(), w.take());
    }
}

void QuizShow::progress(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    quint8 panel = 0;
    QByteArray moderator, player;
    // A report must hold the panel, both nicks and at least one more byte. The whole payload is
    // forwarded unchanged.
    if (!r.ReadByte(panel) || !r.ReadStr(moderator) || !r.ReadStr(player) || r.atEnd())
        return;
    // Only the player speaks for the player, and only to the moderator who gave the game.
    if (player != c->nick() || !m_byNick)
        return;
    ServerConnection* mod = m_byNick(moderator);
    if (!mod || !m_given.value(c->member()).contains({mod->member(), panel}))
        return;
    mod->send(Msg::MilionRun, mod->member(), p.payload);
}

void QuizShow::newQuestion(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray line;
    if (!r.ReadStr(line) || !(c->record().rights() & kAuthorRight))
        return;
    auto q = QuizBank::parseNewQuestion(line);
    // The author nick in the line must be the sender's own, and the category must already exist.
    // The stored author id is then taken from the connection, not from the line.
    if (!q || q->authorNick != c->nick() || !m_bank.hasCategory(q->category))
        return;
    if (q->verified && !(c->record().rights() & kVerifierRight))
        return;
    q->author = c->member();
    m_bank.addQuestion(*q);
}

} // namespace zorvan::server
