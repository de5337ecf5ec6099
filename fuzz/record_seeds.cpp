// Writes the fuzz targets' starting corpora from real bytes: the local server on a fresh sample
// land, two members who chat, write letters, start a match on every board, ask for the tables,
// the quiz, the poll and the puzzle tasks; every packet the server sends them is kept. Remote
// commands, which only an operator's server sends, are built here for every window they open.
//
//   fuzz_record_seeds <seeds folder>   (writes <folder>/dispatcher, mail_cache and naboj_tasks)

#include "member_client.h"

#include "community/mail_store.h"
#include "community/prispevok.h"
#include "contests/naboj/naboj_files.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "protocol/wire.h"
#include "server/local_server.h"
#include "shell/activity_registry.h"
#include "shell/remote_command.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorvan;
using zorvan::test::MemberClient;

namespace {

// The member field of an Ini that asks for the board list.
constexpr qint32 kBoardListRequest = 4;

// The number of the match a member's last Ini of this type started; 0 without one.
qint32 matchNumber(const MemberClient& c, qint16 iniType)
{
    const QList<Packet> inis = c.ofType(iniType);
    for (qsizetype i = inis.size() - 1; i >= 0; --i) {
        PayloadReader r(inis.at(i).payload);
        QByteArray start;
        // Variant, int16 number, picture, side, opponent.
        if (r.ReadStr(start) && start.size() >= 3)
            return qint16(quint8(start[1]) | (quint8(start[2]) << 8));
    }
    return 0;
}

// libFuzzer's -max_len in scripts/fuzz; a longer seed would be cut.
constexpr qsizetype kMaxSeed = 16384;

void settle(int ms = 150)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray str(const QByteArray& text)
{
    return PayloadWriter().WriteStr(text).take();
}

QByteArray remote(qint16 command, const QByteArray& text, qint16 seconds, const QByteArray& extra = {})
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr(text, 255).WriteInt16(seconds);
    w.WriteInt32(10).WriteInt32(10).WriteInt32(60).WriteInt32(70).WriteInt32(qint32(extra.size()));
    return w.take() + extra;
}

// The packets a member received, as they arrived, one file per message type, each behind the
// packet that logged the member in (windows that need a member open only then).
void writeDispatcherSeeds(const QString& dir, const MemberClient& c, const QString& who)
{
    QByteArray login;
    QMap<qint16, QByteArray> byType;
    QByteArray whole;
    for (const Packet& p : c.received()) {
        const QByteArray bytes = p.toBytes();
        if (login.isEmpty() && (p.type() == Msg::RegistOK || p.type() == Msg::PrihlasOk))
            login = bytes;
        QByteArray& seed = byType[p.type()];
        if (login.size() + seed.size() + bytes.size() <= kMaxSeed)
            seed += bytes;
        if (whole.size() + bytes.size() <= kMaxSeed)
            whole += bytes;
    }
    for (auto it = byType.cbegin(); it != byType.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        const QByteArray seed = (it.key() == Msg::RegistOK || it.key() == Msg::PrihlasOk) ? it.value() : login + it.value();
        write(QDir(dir).filePath(QStringLiteral("%1-%2-%3").arg(who).arg(it.key(), 2, 10, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(MessageName(it.key())))),
              seed);
    }
    write(QDir(dir).filePath(who + QStringLiteral("-session")), whole);
}

void writeRemoteSeeds(const QString& dir, const QByteArray& login)
{
    const struct
    {
        int id;
        const char* text;
    } windows[] = {
        {ActivityId::Registration, ""}, {ActivityId::Chat, ""},         {ActivityId::Zorboj, ""},
        {ActivityId::Mind, ""},         {ActivityId::GuessThought, ""}, {ActivityId::TypingTest, ""},
        {ActivityId::Results, ""},      {ActivityId::Puzzles, ""},      {ActivityId::Mail, ""},
        {ActivityId::Zezurudo, ""},     {ActivityId::GrandPrix, ""},    {ActivityId::Hangman, ""},
        {ActivityId::Moderator, ""},    {ActivityId::Quiz, ""},         {ActivityId::Voting, ""},
        {ActivityId::Portal, "http://localhost/index.html"},            {ActivityId::Creator, ""},
        {ActivityId::Picture, "obrazky/mapa.png"},                      {ActivityId::Sound, "zvuky/zvonec.wav"},
    };
    for (const auto& w : windows) {
        // Open for a while, then minimise and close again: the three things a command does.
        QByteArray seed = login;
        seed += makePacket(Msg::Remote, 0, 1, remote(qint16(w.id), w.text, 30)).toBytes();
        seed += makePacket(Msg::Remote, 0, 2, remote(qint16(w.id), w.text, -1)).toBytes();
        seed += makePacket(Msg::Remote, 0, 3, remote(qint16(w.id), w.text, 0)).toBytes();
        seed += makePacket(Msg::Remote, 0, 4, remote(qint16(w.id), w.text, -2)).toBytes();
        write(QDir(dir).filePath(QStringLiteral("remote-%1").arg(w.id, 2, 10, QLatin1Char('0'))), seed);
    }
    // The board-game offers and the quiz read what follows the command's head.
    for (int kind = 0; kind < kGameKinds; ++kind) {
        const QByteArray seed =
            login + makePacket(Msg::Remote, 0, 1, remote(gameSelMessage(kind), "", 20, str("Anka"))).toBytes();
        write(QDir(dir).filePath(QStringLiteral("remote-offer-%1").arg(kind)), seed);
    }
}

// A member's mail files after the land's news reached them, the last news behind them, in
// fuzz_mail_cache's layout: private file, 0xFF 0x00 0xFF, public cache, 0xFF 0x00 0xFF, payload.
void writeMailSeeds(const QString& dir, const MemberClient& c, const QString& who)
{
    QTemporaryDir home;
    const QString privatePath = home.filePath(QStringLiteral("postic.dat"));
    const QString publicPath = home.filePath(QStringLiteral("postc.dat"));
    QByteArray last;
    {
        MailStore store(c.nick, privatePath, publicPath, home.filePath(QStringLiteral("temp.dat")));
        store.load();
        for (const Packet& p : c.received()) {
            if (p.type() == Msg::Posta) {
                PayloadReader r(p.payload);
                store.PrijmiZmeny(r);
                store.UzavriSpravu();
                last = p.payload;
            } else if (p.type() == Msg::PostaSukr) {
                store.UlozSukromnu(MailStore::serverLines(p.payload), true);
                last = p.payload;
            }
        }
    }
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray sep("\xFF\x00\xFF", 3);
    write(QDir(dir).filePath(who + QStringLiteral("-files")), read(privatePath) + sep + read(publicPath) + sep + last);
    write(QDir(dir).filePath(who + QStringLiteral("-fresh")), sep + sep + last);
}

// The task file as the client keeps it, of the first `count` lines.
QByteArray taskFile(const QList<QByteArray>& lines, qsizetype count)
{
    QByteArray out;
    for (qsizetype i = 0; i < count && i < lines.size(); ++i)
        out += ScrambleText(lines.at(i)) + "\r\n";
    return out;
}

qint32 sumOf(const QList<QByteArray>& lines, qsizetype count)
{
    qint32 sum = 0;
    for (qsizetype i = 0; i < count && i < lines.size(); ++i)
        AddTextBytes(lines.at(i), sum);
    return sum;
}

int versionOf(const QList<QByteArray>& lines, qsizetype count)
{
    NabojTasks t;
    t.clear();
    for (qsizetype i = 0; i < count && i < lines.size(); ++i)
        t.processLine(lines.at(i));
    return t.version;
}

void writeNabojSeeds(const QString& dir, server::PuzzleTasks& puzzles)
{
    const QList<QByteArray> lines = puzzles.lines();
    const QByteArray sep("\xFF\x00\xFF", 3);
    const QByteArray cells = NabojFiles::cellHeader("Janko") + QByteArray(600, '\0') + QByteArray(40, '\2');
    auto answer = [&](qsizetype held) {
        const QByteArray file = taskFile(lines, held);
        const qint32 word = qint32((quint32(file.size()) & 0xFFFFFFu) | (quint32(versionOf(lines, held)) << 24));
        QByteArray out;
        for (const QByteArray& payload : puzzles.answer(word, sumOf(lines, held)))
            out += sep + payload;
        return out;
    };
    const QByteArray whole = taskFile(lines, lines.size());
    // A first fetch into an empty folder, and one without a member logged in.
    write(QDir(dir).filePath(QStringLiteral("first-fetch")), QByteArray(1, '\2') + sep + answer(0));
    write(QDir(dir).filePath(QStringLiteral("first-fetch-logged-out")), QByteArray(1, '\6') + sep + answer(0));
    // The whole file and the member's marks, nothing new.
    write(QDir(dir).filePath(QStringLiteral("whole-file")), QByteArray(1, '\0') + whole + sep + cells + answer(lines.size()));
    // Half the file: the rest comes as an increment.
    const qsizetype half = lines.size() / 2;
    write(QDir(dir).filePath(QStringLiteral("increment")), QByteArray(1, '\0') + taskFile(lines, half) + sep + cells + answer(half));
    // A copy that does not match the server's: rebuilt from offset 0, marks kept.
    QByteArray damaged = whole;
    if (!damaged.isEmpty())
        damaged[damaged.size() / 3] = 'x';
    write(QDir(dir).filePath(QStringLiteral("rebuild")), QByteArray(1, '\0') + damaged + sep + cells + answer(0));
    // The older layout of the marks, in the program folder without a header.
    write(QDir(dir).filePath(QStringLiteral("older-cells")),
          QByteArray(1, '\1') + whole + sep + QByteArray(300, '\1') + answer(lines.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
        return 2;
    }
    const QDir seeds(QString::fromLocal8Bit(argv[1]));
    const QString dispatcherDir = seeds.filePath(QStringLiteral("dispatcher"));
    const QString nabojDir = seeds.filePath(QStringLiteral("naboj_tasks"));
    const QString mailDir = seeds.filePath(QStringLiteral("mail_cache"));
    QDir().mkpath(mailDir);
    QDir().mkpath(dispatcherDir);
    QDir().mkpath(nabojDir);

    server::ServerOptions options;
    options.passwordIterations = 1000;
    options.seedSamples = true;
    options.coin = [] { return true; };
    server::LocalServer server(options);
    QString error;
    if (!server.openDatabase(QStringLiteral(":memory:"), &error)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(error));
        return 1;
    }
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    MemberClient anka;
    MemberClient boris;
    if (!port || !anka.connectTo(port) || !anka.registerAs("anka", "heslo", "Anka") || !boris.connectTo(port) ||
        !boris.registerAs("boris", "heslo", "Boris")) {
        std::fprintf(stderr, "the two members could not join the land\n");
        return 1;
    }
    settle();

    // A moderator: the right counts from the next login.
    MemberClient miraFirst;
    MemberClient mira;
    if (!miraFirst.connectTo(port) || !miraFirst.registerAs("mira", "heslo", "Mira") ||
        !server.members().grantRights("MIRA", 2)) {
        std::fprintf(stderr, "the moderator could not join the land\n");
        return 1;
    }
    miraFirst.disconnectNow();
    settle();
    if (!mira.connectTo(port) || !mira.loginAs("mira", "heslo")) {
        std::fprintf(stderr, "the moderator could not log in again\n");
        return 1;
    }
    settle();

    anka.send(Msg::Chat, str(toCp1250(QStringLiteral("Anka: ahoj všetci"))));
    anka.send(Msg::ICQ, str(toCp1250(QStringLiteral("Anka->Boris: ideš hrať?"))));
    anka.send(Msg::ICQChannel, str("\x01Kruzok"));
    mira.send(Msg::Message, str("\x05Pozor"));
    mira.send(Msg::Message, str(toCp1250(QStringLiteral("Anka\x05Príď do školy"))));
    settle();
    // Letters: one for everybody, one for Boris alone; then both ask for the news.
    auto letter = [](char folder, const QByteArray& recipient, const QString& subject) {
        const QByteArray header = Prispevok::header(folder, recipient, "Anka", "    7",
                                                    Prispevok::timeText(QDateTime::currentDateTime()), toCp1250(subject));
        return Prispevok::payload(Prispevok::message(header, {toCp1250(QStringLiteral("Príď o piatej."))}));
    };
    anka.send(Msg::SetOdkaz, letter('F', {}, QStringLiteral("Kto si dá šach?")));
    anka.send(Msg::SetOdkaz, letter('I', "Boris", QStringLiteral("Pre teba")));
    settle();
    for (MemberClient* c : {&anka, &boris})
        c->send(Msg::Posta, PayloadWriter().WriteInt32(0).WriteInt32(0).take());
    settle();

    // A match on every board: the board list, Anka sits down first, Boris joins. The gomoku match
    // gets a move, a draw offer and a complaint before it ends.
    for (int kind = 0; kind < kGameKinds; ++kind) {
        anka.sendWithMember(gameIniMessage(kind), kBoardListRequest);
        anka.sendWithMember(gameIniMessage(kind), 1, QByteArray(1, '\x01'));
        settle(60);
        boris.sendWithMember(gameIniMessage(kind), kBoardListRequest);
        boris.sendWithMember(gameIniMessage(kind), 1, QByteArray(1, '\x01'));
        settle(100);
        const qint32 number = matchNumber(anka, gameIniMessage(kind));
        if (kind == 0 && number > 0) {
            anka.sendWithMember(Msg::Matboj, number, str("Anka\x05\x05x"));
            boris.send(Msg::Remiza, PayloadWriter().WriteInt32(number).take());
            boris.send(Msg::MatbojStazuj, PayloadWriter().WriteInt32(number).WriteStr("Anka podvadza").take());
            settle(60);
        }
        anka.send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(0).take());
        boris.send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(0).take());
        settle(60);
    }
    // A hangman puzzle for everybody else, and Boris's guess reported back.
    anka.send(Msg::SibenicaIni, PayloadWriter().WriteStr("Anka:Zviera").WriteStr("PES").WriteByte(9).take());
    settle(60);
    boris.send(Msg::Sibenica, str("AnkaE"));
    settle(60);
    // Results, the contests and the land's other corners.
    anka.send(Msg::Datel, PayloadWriter().WriteInt32(24500).WriteByte(1).take());
    anka.send(Msg::Mind, QByteArray("\x06\x01", 2));
    for (int kind : {0, 1, 6, 7, 8, 23})
        anka.send(Msg::Tabul, QByteArray(1, char(kind)) + char(6));
    anka.send(Msg::ZorBoj, QByteArray(1, char(6)));
    anka.send(Msg::GrandPrixI);
    anka.send(Msg::Hlasuj, QByteArray(1, '\0'));
    anka.send(Msg::Milionar, QByteArray(1, char(0x3C)));
    anka.send(Msg::MilionIni);
    anka.send(Msg::MilionUlohy);
    anka.send(Msg::Naboj, PayloadWriter().WriteInt32(0).WriteInt32(0).take());
    anka.send(Msg::MalKriz, PayloadWriter().WriteInt16(1).take());
    settle(400);

    // A moderated round: a task for everybody, Anka's answer, the evaluation.
    mira.send(Msg::Chat, str("Mira: /uloha 1"));
    settle(200);
    mira.send(Msg::Chat, str("Mira: /riesenie"));
    settle(200);

    writeDispatcherSeeds(dispatcherDir, anka, QStringLiteral("anka"));
    writeDispatcherSeeds(dispatcherDir, boris, QStringLiteral("boris"));
    QByteArray login;
    for (const Packet& p : anka.received())
        if (p.type() == Msg::RegistOK) {
            login = p.toBytes();
            break;
        }
    writeRemoteSeeds(dispatcherDir, login);
    writeNabojSeeds(nabojDir, server.puzzles());
    writeMailSeeds(mailDir, anka, QStringLiteral("anka"));
    writeMailSeeds(mailDir, boris, QStringLiteral("boris"));
    std::printf("seeds written to %s\n", qPrintable(seeds.path()));
    return 0;
}
