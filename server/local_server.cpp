#include "local_server.h"

#include "database_schema.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QtEndian>
#include <algorithm>

namespace zorvan::server {

namespace {

const QByteArray kFreeBoard = QByteArrayLiteral("----------");
constexpr char kChannelSeparator = 5;
constexpr qint32 kBoardListRequest = 4;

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
        if (text == w || text.endsWith(": " + w))
            return true;
    }
    return false;
}

QByteArray int16Bytes(qint16 value)
{
    QByteArray out(2, '\0');
    qToLittleEndian<qint16>(value, out.data());
    return out;
}

} // namespace

LocalServer::LocalServer(ServerOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_members(m_options.passwordIterations),
      m_boards(m_options.coin)
{
    m_holds.setGraceSeconds(m_options.matchGraceSeconds);
    m_holds.expired = [this](qint16 number, qint32 loser) { matchExpired(number, loser); };
    connect(&m_server, &QTcpServer::newConnection, this, &LocalServer::onNewConnection);
    connect(&m_dbWorker, &DatabaseWorker::built, this, &LocalServer::tableBuilt);
    m_boards.setMaxMatchesPerMember(m_options.limits.maxMatchesPerMember);
    m_grandPrixTimer.setInterval(1000);
    connect(&m_grandPrixTimer, &QTimer::timeout, this, &LocalServer::grandPrixTick);
    m_rounds.setLand({[this](qint32 member) { return online(member); },
                      [this](QByteArrayView nick) { return findByNick(nick); },
                      [this] { return m_online.values(); }});
    m_results.setExtraRecords([this](const auto& holder) { return m_solo.records(holder); });
    m_quiz.attach([this] { return m_online.values(); }, [this](QByteArrayView nick) { return findByNick(nick); });
    buildRoutes();
    m_gate.setBurstReport([this](const QByteArray& name, const QString& address, int failures) {
        m_security.note("failed-logins", QHostAddress(address), name, QStringLiteral("%1_in_a_row").arg(failures));
    });
    QString error;
    if (!m_security.open(m_options.securityLog, &error))
        qWarning("security log %s: %s", qPrintable(m_options.securityLog), qPrintable(error));
}

LocalServer::~LocalServer()
{
    close();
}

bool LocalServer::openDatabase(const QString& path, QString* error)
{
    if (!m_members.open(path, error))
        return false;
    const QString connection = m_members.connectionName();
    if (!m_mail.open(connection, error) || !m_results.open(connection, error) || !m_solo.open(connection, error) ||
        !m_news.open(connection, error) || !m_rounds.open(connection, error) || !m_polls.open(connection, error))
        return false;
    if (!m_puzzles.open(connection, m_options.seedSamples, error))
        return false;
    if (!m_quiz.open(connection, error))
        return false;
    if (!DatabaseSchema::upgrade(connection, error))
        return false;
    if (m_options.seedSamples && !(seedLand(error) && m_quiz.seedSamples(error)))
        return false;
    m_dbWorker.start(path);
    return true;
}

quint16 LocalServer::listen(const QHostAddress& address, quint16 port)
{
    if (m_server.isListening())
        m_server.close();
    return m_server.listen(address, port) ? m_server.serverPort() : 0;
}

void LocalServer::close()
{
    m_server.close();
    commitWrites();
    m_dbWorker.stop();
    const QList<ServerConnection*> all = m_connections;
    m_connections.clear();
    m_online.clear();
    for (ServerConnection* c : all) {
        disconnect(c, nullptr, this, nullptr);
        delete c;
    }
}

int LocalServer::awaitingAcks() const
{
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [](const ServerConnection* c) { return c->awaitsAck(); }));
}

void LocalServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* c = new ServerConnection(socket, this);
        c->setMaxBacklog(m_options.maxBacklog);
        c->setCoalescing(m_options.coalesceWrites);
        if (!m_guard.admit(c, int(m_connections.size()) + 1)) {
            m_security.note("refused-connection", c->peerAddress(), {});
            delete c;
            continue;
        }
        connect(c, &ServerConnection::packetReceived, this, &LocalServer::dispatch);
        connect(c, &ServerConnection::closed, this, &LocalServer::onClosed);
        m_connections.append(c);
    }
}

void LocalServer::onClosed(ServerConnection* c)
{
    if (c->dropReason())
        m_security.note("dropped", c->peerAddress(), c->nick(), QString::fromLatin1(c->dropReason()));
    logOut(c, true);
    m_guard.forget(c);
    m_mailInFlight.remove(c);
    m_tableAsks.remove(c);
    m_connections.removeOne(c);
    c->deleteLater();
}

ServerConnection* LocalServer::online(qint32 member) const
{
    return m_online.value(member, nullptr);
}

ServerConnection* LocalServer::findByNick(QByteArrayView nick) const
{
    if (nick.isEmpty())
        return nullptr;
    for (ServerConnection* c : m_online)
        if (c->nick() == nick)
            return c;
    const QByteArray key = MemberStore::nameKey(nick);
    for (ServerConnection* c : m_online)
        if (MemberStore::nameKey(c->nick()) == key)
            return c;
    return nullptr;
}

QByteArray LocalServer::nickOf(qint32 member) const
{
    const ServerConnection* c = online(member);
    return c ? c->nick() : QByteArray();
}

qint16 LocalServer::pictureOf(qint32 member) const
{
    const ServerConnection* c = online(member);
    return c ? c->picture() : qint16(-1);
}

// --- members -------------------------------------------------------------------------------------

void LocalServer::handleLogin(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray name;
    QByteArray password;
    if (c->member() >= 0)
        logOut(c);
    const int room = MemberRecord::capacity(MemberRecord::LoginName);
    if (!r.ReadFixedStr(room, name) || !r.ReadFixedStr(room, password)) {
        c->send(Msg::PrihlasFail, -1);
        return;
    }
    // Hashed on a worker; the packets after the login wait until its answer is out.
    const std::optional<MemberStore::Credentials> known = m_members.credentials(name);
    c->hold();
    m_gate.verify(c, MemberStore::nameKey(name), c->peerAddress(), known ? &known->hash : nullptr,
                  MemberStore::normalizedPassword(password), m_members.iterations(),
                  [this, c, id = known ? known->id : -1](bool ok) { finishLogin(c, ok ? id : -1); });
}

void LocalServer::handleRegist(ServerConnection* c, const Packet& p)
{
    if (p.payload.size() != MemberRecord::kSize)
        return;
    const MemberRecord sent = MemberRecord::fromBytes(p.payload);
    const bool update = c->member() >= 0;
    if (update && p.member() != c->member())
        return;
    const qint32 self = c->member();
    if (const MemberStore::Outcome checked = m_members.checkForm(sent, self); checked != MemberStore::Outcome::Ok) {
        if (checked == MemberStore::Outcome::NameTaken && !update) {
            // "Name taken" tells a guesser which login names exist: it costs what a failed
            // login costs (a hash, the same backoff) and counts as one.
            c->hold();
            m_gate.verify(c, MemberStore::nameKey(sent.text(MemberRecord::LoginName)), c->peerAddress(), nullptr,
                          {}, m_members.iterations(), [this, c, self](bool) {
                              c->release();
                              if (!c->isClosing() && c->member() == self)
                                  answerRegist(c, MemberStore::Outcome::NameTaken, self, false);
                          });
            return;
        }
        answerRegist(c, checked, self, update);
        return;
    }
    c->hold();
    m_gate.hash(c, c->peerAddress(), MemberStore::normalizedPassword(sent.text(MemberRecord::Password)), m_members.iterations(),
                [this, c, sent, self](const PasswordHash& hash) { finishRegist(c, sent, self, hash); });
}

void LocalServer::answerRegist(ServerConnection* c, MemberStore::Outcome outcome, qint32 id, bool update)
{
    switch (outcome) {
    case MemberStore::Outcome::Ok:
        break;
    case MemberStore::Outcome::NameTaken:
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
    const std::optional<MemberRecord> record = m_members.record(id);
    if (!record)
        return;
    if (!update) {
        logIn(c, id, *record, Msg::RegistOK);
        return;
    }
    resultsChanged(); // the tables show nick, team and town
    const QByteArray oldNick = c->nick();
    c->setMember(id, *record);
    c->sendAskingAck(Msg::RegistOK, id, record->bytes());
    if (c->nick() != oldNick)
        broadcastMembers();
}

void LocalServer::logIn(ServerConnection* c, qint32 id, const MemberRecord& record, qint16 answer)
{
    // The later login wins: the earlier connection is told its login has ended.
    if (ServerConnection* earlier = online(id); earlier && earlier != c) {
        logOut(earlier, true);
        earlier->send(Msg::Odhlas, -1);
    }
    c->setMember(id, record);
    m_guard.loggedIn(c);
    m_online.insert(id, c);
    c->sendAskingAck(answer, id, record.bytes());
    broadcastMembers();
    presence(c, "Prihlásenie");
    // After the presence line, so the client's history is replaced by one that already holds it.
    c->send(Msg::HistPrihlas, id, historyPayload());
    // Matches held for this member go on: their start and moves come before the match list.
    resumeMatches(c);
    c->send(Msg::Suboje, id, matchListPayload());
    // Letters that came while the member was away.
    deliverMail(c);
}

void LocalServer::logOut(ServerConnection* c, bool holdMatches)
{
    const qint32 id = c->member();
    if (id < 0 || online(id) != c)
        return;
    const QList<GameBoards::Match> matches = m_boards.matchesOf(id);
    for (const GameBoards::Match& m : matches) {
        if (holdMatches && holdMatch(m, id))
            continue;
        m_boards.endMatch(m.number);
        endMatchFor(m, id, false);
        recordMatchEnd(m, m.opponentOf(id), ResultsStore::End::Win);
    }
    const bool boardsChanged = m_boards.leaveBoards(id) || !matches.isEmpty();
    m_channels.leaveAll(id);
    m_online.remove(id);
    m_rates.forgetMember(id);
    m_hangman.left(c, m_online.values());
    m_mailReaders.remove(id);
    m_mailInFlight.remove(c);
    presence(c, "Odhlásenie");
    c->clearMember();
    m_guard.loggedOut(c);
    broadcastMembers();
    if (boardsChanged)
        broadcastMatches();
}

void LocalServer::presence(ServerConnection* c, const char* event)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray line = c->nick() + ": " + slovak(QString::fromUtf8(event));
    m_history.append(slovak(dateTimeText(toDayNumber(now))) + "  " + line);
    while (m_history.size() > m_options.historySize)
        m_history.removeFirst();
    broadcast(Msg::Chat, linePayload(line, now, c->picture()));
}

QByteArray LocalServer::memberListPayload() const
{
    QList<QByteArray> nicks;
    for (const ServerConnection* c : m_online)
        nicks.append(c->nick());
    std::sort(nicks.begin(), nicks.end(), [](const QByteArray& a, const QByteArray& b) {
        return MemberStore::nameKey(a) < MemberStore::nameKey(b);
    });
    PayloadWriter w;
    for (const QByteArray& nick : nicks) {
        if (w.cursor() + 1 + nick.size() > kMaxPayload)
            break;
        w.WriteStr(nick);
    }
    return w.take();
}

QByteArray LocalServer::historyPayload() const
{
    PayloadWriter w;
    for (const QByteArray& line : m_history)
        w.WriteStr(line);
    return w.take();
}

void LocalServer::broadcastMembers()
{
    if (m_options.coalesceWrites)
        m_lists.mark(Msg::Klienti);
    else
        broadcast(Msg::Klienti, memberListPayload());
}

void LocalServer::broadcast(qint16 type, const QByteArray& payload)
{
    for (ServerConnection* c : std::as_const(m_online))
        c->send(type, c->member(), payload);
}

// --- chat ----------------------------------------------------------------------------------------

void LocalServer::handleChat(ServerConnection* c, const Packet& p)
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
    // A moderator announces a Grand Prix from the main room: "/grandprix MINUTES [LENGTH]".
    if (sep < 0 && c->isModerator()) {
        const QList<QByteArray> words = text.mid(c->nick().size() + 2).simplified().split(' ');
        if (words.value(0) == "/grandprix") {
            bool okIn = false;
            bool okLength = true;
            const int in = words.value(1).toInt(&okIn);
            const int length = words.size() > 2 ? words.value(2).toInt(&okLength) : 30;
            if (okIn && okLength && in >= 0 && in <= 24 * 60 && length >= 1 && length <= 24 * 60)
                announceGrandPrix(QDateTime::currentDateTime().addSecs(qint64(in) * 60), length);
            else
                sendMessageBox(c, QStringLiteral("Grand Prix sa ohlasuje takto: /grandprix o_koľko_minút [dĺžka_v_minútach]"));
            return;
        }
        if (m_rounds.command(c, text.mid(c->nick().size() + 2), {}))
            return;
    }
    const QByteArray payload = linePayload(line, QDateTime::currentDateTime(), c->picture());
    if (sep < 0) {
        broadcast(Msg::Chat, payload);
        return;
    }
    const ChatChannels::Channel* channel = m_channels.find(caption);
    // A moderator may speak into a group without joining it; a private talk stays private.
    const bool member = channel && channel->members.contains(c->member());
    if (!channel || (!member && !(c->isModerator() && channel->kind != ChatChannels::Private)))
        return;
    for (qint32 member : channel->members)
        if (ServerConnection* to = online(member))
            to->send(Msg::Chat, member, payload);
}

void LocalServer::handleIcq(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray line;
    if (!r.ReadStr(line))
        return;
    const QByteArray prefix = c->nick() + "->";
    if (!line.startsWith(prefix))
        return;
    const qsizetype colon = line.indexOf(": ", prefix.size());
    if (colon < 0)
        return;
    const QByteArray recipient = line.mid(prefix.size(), colon - prefix.size());
    ServerConnection* to = findByNick(recipient);
    const QDateTime now = QDateTime::currentDateTime();
    if (!to) {
        const QByteArray notice = MemberStore::serverNick() + "->" + c->nick() + ": " + recipient +
                                  slovak(QStringLiteral(" teraz nie je prihlásený, správa nebola doručená."));
        c->send(Msg::ICQ, c->member(), linePayload(notice, now, 0));
        return;
    }
    // A moderator's round command to one member poses the task to that member alone.
    if (c->isModerator() && m_rounds.command(c, line.mid(colon + 2), {to}))
        return;
    const QByteArray payload = linePayload(line, now, c->picture());
    to->send(Msg::ICQ, to->member(), payload);
    if (to != c)
        c->send(Msg::ICQ, c->member(), payload);
}

void LocalServer::handleChannel(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray request;
    if (!r.ReadStr(request) || request.isEmpty())
        return;
    const char code = request.at(0);
    const QByteArray name = request.mid(1);
    switch (code) {
    case ChatChannels::Public:
    case ChatChannels::Secret: {
        const auto opened = m_channels.joinGroup(c->member(), name, ChatChannels::Kind(code));
        if (!opened)
            return;
        c->send(Msg::ICQChannel, c->member(),
                PayloadWriter().WriteStr(char(opened->kind) + opened->caption).take());
        // A public group is announced so others can join it by its name; a secret one is not.
        if (opened->created && opened->kind == ChatChannels::Public) {
            const QByteArray line = MemberStore::serverNick() + ": " +
                                    slovak(QStringLiteral("Vznikla verejná skupina ")) + opened->caption;
            broadcast(Msg::Chat, linePayload(line, QDateTime::currentDateTime(), 0));
        }
        return;
    }
    case ChatChannels::Private: {
        ServerConnection* partner = findByNick(name);
        if (!partner || partner == c)
            return;
        const auto opened =
            m_channels.openPrivate(c->member(), c->nick(), partner->member(), partner->nick());
        if (!opened)
            return;
        const QByteArray payload =
            PayloadWriter().WriteStr(char(ChatChannels::Private) + opened->caption).take();
        for (qint32 member : opened->added)
            if (ServerConnection* to = online(member))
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

void LocalServer::handleMessage(ServerConnection* c, const Packet& p)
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
        broadcast(Msg::Message, payload);
    } else if (ServerConnection* to = findByNick(target)) {
        to->send(Msg::Message, to->member(), payload);
    }
}

// --- board games ---------------------------------------------------------------------------------

void LocalServer::sendBoardList(ServerConnection* c, int kind)
{
    PayloadWriter w;
    for (int board = 1; board <= GameBoards::kBoards; ++board) {
        const GameBoards::Seat& seat = m_boards.seat(kind, board);
        if (seat.isFree()) {
            w.WriteStr(kFreeBoard);
        } else {
            w.WriteStr(nickOf(seat.member));
            w.WriteByte(seat.variant);
        }
    }
    c->send(gameSelMessage(kind), c->member(), w.take());
}

QByteArray LocalServer::matchListPayload() const
{
    PayloadWriter w;
    auto fits = [&w](int more) { return w.cursor() + more <= kMaxPayload; };
    for (int kind = 0; kind < kGameKinds; ++kind) {
        for (int board = 1; board <= GameBoards::kBoards; ++board) {
            const GameBoards::Seat& seat = m_boards.seat(kind, board);
            if (seat.isFree())
                continue;
            const QByteArray nick = nickOf(seat.member);
            if (!fits(4 + int(nick.size())))
                return w.take();
            w.WriteByte(0).WriteByte(quint8(kind)).WriteByte(seat.variant).WriteStr(nick);
        }
    }
    for (const auto& [number, m] : m_boards.matches()) {
        const QByteArray first = nickOf(m.first);
        const QByteArray second = nickOf(m.second);
        if (!fits(5 + int(first.size() + second.size())))
            break;
        w.WriteByte(1).WriteByte(quint8(m.kind)).WriteByte(m.variant).WriteStr(first).WriteStr(second);
    }
    return w.take();
}

void LocalServer::broadcastMatches()
{
    if (m_options.coalesceWrites)
        m_lists.mark(Msg::Suboje);
    else
        broadcast(Msg::Suboje, matchListPayload());
}

void LocalServer::handleIni(ServerConnection* c, const Packet& p, int kind)
{
    if (p.member() == kBoardListRequest || p.payload.size() != 1) {
        sendBoardList(c, kind);
        return;
    }
    // Boards 1..3 from the board list; any other number (a window the server itself offered)
    // takes the first board that suits.
    const int board = p.member() >= 1 && p.member() <= GameBoards::kBoards ? p.member() : 0;
    const GameBoards::TakeResult taken = m_boards.take(c->member(), kind, board, quint8(p.payload.at(0)));
    switch (taken.outcome) {
    case GameBoards::Outcome::Unchanged:
        return;
    case GameBoards::Outcome::Refused:
        if (taken.tooMany)
            sendMessageBox(c, QStringLiteral("Naraz sa dá hrať najviac %1 zápasov. Dohraj niektorý a potom si "
                                             "sadni k ďalšiemu.")
                                  .arg(m_options.limits.maxMatchesPerMember));
        sendBoardList(c, kind);
        return;
    case GameBoards::Outcome::Waiting:
        broadcastMatches();
        return;
    case GameBoards::Outcome::Started:
        break;
    }
    const GameBoards::Match& m = taken.match;
    m_rulesDraws.started(m);
    m_holds.started(m, nickOf(m.first), pictureOf(m.first), nickOf(m.second), pictureOf(m.second));
    for (const qint32 side : {m.first, m.second}) {
        ServerConnection* to = online(side);
        if (!to)
            continue;
        const qint32 opponent = m.opponentOf(side);
        QByteArray start;
        start.append(char(m.variant));
        start.append(int16Bytes(m.number));
        start.append(int16Bytes(pictureOf(opponent)));
        start.append(side == m.first ? 'x' : 'o');
        start.append(nickOf(opponent));
        to->send(gameIniMessage(m.kind), m.number, PayloadWriter().WriteStr(start).take());
    }
    broadcastMatches();
}

void LocalServer::handleMove(ServerConnection* c, const Packet& p)
{
    // A move names its match in MemberField; only that match's players may move in it.
    if (p.member() <= 0 || p.member() > 32767)
        return;
    GameBoards::Match* m = m_boards.match(qint16(p.member()));
    if (!m || !m->hasPlayer(c->member()) || m_holds.isHeld(m->number))
        return;
    PayloadReader r(p.payload);
    QByteArray move;
    if (!r.ReadStr(move))
        return;
    const QByteArray nick = c->nick();
    // Column, row and piece follow the mover's own nick (a pentamino draw carries two bytes
    // only); the relayed string has two bytes more.
    if (!move.startsWith(nick) || move.size() < nick.size() + 2 || move.size() > 253)
        return;
    m->moved = true;
    m->drawOfferedBy = -1; // a move answers a draw offer, as the clients see it
    ++m->moves;
    m->lastMoveMs = QDateTime::currentMSecsSinceEpoch();
    m_rulesDraws.moved(*m, c->member(), QByteArrayView(move).sliced(nick.size()));
    m_holds.moved(*m, move);
    if (ServerConnection* to = online(m->opponentOf(c->member())))
        to->send(Msg::Matboj, m->number, PayloadWriter().WriteStr(int16Bytes(m->number) + move).take());
}

void LocalServer::endMatchFor(const GameBoards::Match& m, qint32 loser, bool draw)
{
    const qint32 other = m.opponentOf(loser);
    if (ServerConnection* to = online(other)) {
        PayloadWriter w;
        w.WriteInt32(m.number).WriteByte(quint8(m.kind)).WriteByte(draw ? 1 : 0);
        to->send(Msg::KoniecMatboj, m.number, w.take());
    }
}

void LocalServer::handleEnd(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 number = 0;
    quint8 kind = 0;
    quint8 draw = 0;
    if (!r.ReadInt32(number) || !r.ReadByte(kind) || !r.ReadByte(draw))
        return;
    const qint32 id = c->member();
    if (number == 0) {
        // A waiting window closed. Formule windows report the gomoku kind.
        const int formule = 4;
        if (m_boards.withdraw(id, kind) || (kind == 0 && m_boards.withdraw(id, formule))) {
            broadcastMatches();
            return;
        }
        // The window closed while its opponent was sitting down: the match it never saw ends.
        const GameBoards::Match* newest = nullptr;
        const QList<GameBoards::Match> mine = m_boards.matchesOf(id);
        for (const GameBoards::Match& m : mine)
            if (!m.moved && (m.kind == kind || (kind == 0 && m.kind == formule)) &&
                (!newest || m.order > newest->order))
                newest = &m;
        if (!newest)
            return;
        const GameBoards::Match never = *newest;
        m_boards.endMatch(never.number);
        endMatchFor(never, id, false);
        recordMatchEnd(never, never.opponentOf(id), ResultsStore::End::Win);
        broadcastMatches();
        return;
    }
    if (number < 0 || number > 32767)
        return;
    const GameBoards::Match* m = m_boards.match(qint16(number));
    if (!m || !m->hasPlayer(id))
        return;
    // A draw needs the opponent's offer or a position the rules call a draw: a loser cannot turn a
    // loss into a draw alone.
    if (draw == 1 && m->drawOfferedBy != m->opponentOf(id) && !m_rulesDraws.isRulesDraw(m->number))
        return;
    // The loser reports; a draw is reported by the member who accepted it.
    const std::optional<GameBoards::Match> ended = m_boards.endMatch(qint16(number));
    endMatchFor(*ended, id, draw == 1);
    recordMatchEnd(*ended, draw == 1 ? -1 : ended->opponentOf(id),
                   draw == 1 ? ResultsStore::End::Draw : ResultsStore::End::Win);
    broadcastMatches();
}

void LocalServer::handleDraw(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 number = 0;
    if (!r.ReadInt32(number) || number <= 0 || number > 32767)
        return;
    GameBoards::Match* m = m_boards.match(qint16(number));
    if (!m || !m->hasPlayer(c->member()))
        return;
    m->drawOfferedBy = c->member();
    if (ServerConnection* to = online(m->opponentOf(c->member())))
        to->send(Msg::Remiza, m->number, int16Bytes(m->number));
}

void LocalServer::handleComplaint(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 number = 0;
    if (!r.ReadInt32(number) || number <= 0 || number > 32767)
        return;
    const GameBoards::Match* m = m_boards.match(qint16(number));
    if (!m || !m->hasPlayer(c->member()))
        return;
    const std::optional<GameBoards::Match> ended = m_boards.endMatch(qint16(number));
    m_members.addComplaint(c->member(), ended->opponentOf(c->member()), ended->number, ended->kind,
                           QByteArrayView(p.payload).sliced(4));
    recordMatchEnd(*ended, -1, ResultsStore::End::Complaint);
    PayloadWriter w;
    w.WriteInt32(ended->number);
    const QByteArray payload = w.take();
    for (const qint32 side : {ended->first, ended->second})
        if (ServerConnection* to = online(side))
            to->send(Msg::MatbojStazuj, ended->number, payload);
    broadcastMatches();
}

} // namespace zorvan::server
