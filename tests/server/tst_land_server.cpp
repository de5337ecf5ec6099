// The land's lasting parts on the local server, on real bytes over loopback: mail (public folders,
// private letters on line and off line, a restart), match and contest results in the tables,
// the Grand Prix, the sample content and the web site. Answers are read back with the client's own
// readers (mail store, results tables, Grand Prix board), so both sides agree byte for byte.

#include "http_get.h"
#include "member_client.h"
#include "test_database.h"

#include "community/mail_store.h"
#include "community/prispevok.h"
#include "contests/grand_prix_board.h"
#include "contests/results_table.h"
#include "common/typing_texts.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "server/local_server.h"
#include "server/portal_pages.h"
#include "server/portal_server.h"
#include "tests/support/test_peer.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;
using zorvan::test::MemberClient;

namespace {

// All text on the wire is cp1250. The tests build and compare their expected strings through this.
QByteArray cp(const QString& text)
{
    return toCp1250(text);
}

// A typing result as the client sends it: the variant's own items, turns that add up to the total
// (0: a game given up, without turns).
QByteArray typingResult(int variant, int totalMs)
{
    // The total time comes first, then the variant. Both are always present, even for a game that
    // was given up.
    PayloadWriter w;
    w.WriteInt32(totalMs).WriteByte(quint8(variant));
    // A given-up game is sent as the total 0 and the variant with no turns, as in
    // contestResultsAndRecords.
    if (totalMs == 0)
        return w.take();
    for (int t = 0; t < zorvan::typing::kTurns; ++t) {
        // Word variants send the variant's word for turn t+1. The other variants send sentence
        // titles, starting at kFirstSentence.
        const QString item = zorvan::typing::usesWords(variant)
                                 ? zorvan::typing::word(variant, t + 1, 0)
                                 : zorvan::typing::sentence(variant, zorvan::typing::kFirstSentence + t).title;
        // The total is split evenly over the turns, and the first turn takes the remainder so the
        // turns add up exactly. For example, were there 3 turns, 10000 ms would give 3334, 3333
        // and 3333.
        const int ms = totalMs / zorvan::typing::kTurns + (t == 0 ? totalMs % zorvan::typing::kTurns : 0);
        // Each turn time is written in seconds with three decimals and a comma separator, so 4900
        // ms becomes "4,900".
        w.WriteStr(toCp1250(item)).WriteStr(QString::number(ms / 1000.0, 'f', 3).replace('.', ',').toLatin1());
    }
    return w.take();
}

// A letter as the contribution dialog builds it.
QByteArray letter(char folder, const QByteArray& recipient, const QByteArray& nick, const QString& subject,
                  const QStringList& body)
{
    QList<QByteArray> lines;
    for (const QString& line : body)
        lines.append(cp(line));
    // The "    7" field becomes the face the reader's store shows; publicLettersReachEveryReader
    // checks that item.face is 7. The date is the current time, and the subject and body are
    // cp1250.
    const QByteArray header = Prispevok::header(folder, recipient, nick, "    7",
                                                Prispevok::timeText(QDateTime::currentDateTime()), cp(subject));
    return Prispevok::payload(Prispevok::message(header, lines));
}

// Two raw bytes. The tests use this for a table request (kind, group) and for Mind results.
QByteArray bytes2(int a, int b)
{
    QByteArray out;
    out.append(char(a)).append(char(b));
    return out;
}

// Two int32 values. The tests use it for the mail request: the store's size word and its checksum.
QByteArray intPair(qint32 a, qint32 b)
{
    return PayloadWriter().WriteInt32(a).WriteInt32(b).take();
}

// The first int32 of a Posta answer is the stream offset at which that piece's lines start. It is
// -1 if the payload is too short to hold it.
qint32 heldCount(const Packet& posta)
{
    PayloadReader r(posta.payload);
    qint32 n = -1;
    r.ReadInt32(n);
    return n;
}

// Skips the leading offset, then reads strings until the payload ends or a read fails.
QList<QByteArray> postaLines(const Packet& posta)
{
    QList<QByteArray> out;
    PayloadReader r(posta.payload);
    qint32 n = 0;
    r.ReadInt32(n);
    QByteArray line;
    while (!r.atEnd() && r.ReadStr(line))
        out.append(line);
    return out;
}

// A client's mail files in a folder of their own.
struct Mailbox
{
    // Removed with the Mailbox, so each client's mail files live only as long as the test needs
    // them.
    QTemporaryDir dir;
    std::unique_ptr<MailStore> store;
    // The three files are in a new empty directory, so load() starts from an empty store.
    explicit Mailbox(const QByteArray& nick)
    {
        store = std::make_unique<MailStore>(nick, dir.filePath(QStringLiteral("postic.dat")),
                                            dir.filePath(QStringLiteral("postc.dat")),
                                            dir.filePath(QStringLiteral("temp.dat")));
        store->load();
    }
    // Asks for the news as the client does and feeds every answer into the store; the answer is
    // complete when its pieces reach the end of the land's stream.
    bool update(MemberClient& c, qint64 streamSize)
    {
        // Clearing first means only this answer's pieces are counted and fed to the store.
        c.clear();
        // The server compares the size word and checksum with its own stream and decides from
        // which offset to send.
        c.send(Msg::Posta, intPair(store->sizeWord(), store->checksum()));
        // The answer is complete when the last piece's start offset, plus each of its lines and
        // two bytes per line, equals the stream size. For example, a last piece at offset 100 with
        // lines of 10 and 0 bytes ends at 114.
        const bool whole = test::waitUntil([&] {
            const QList<Packet> pieces = c.ofType(Msg::Posta);
            if (pieces.isEmpty())
                return false;
            qint64 end = heldCount(pieces.last());
            for (const QByteArray& line : postaLines(pieces.last()))
                end += line.size() + 2;
            return end == streamSize;
        });
        if (!whole)
            return false;
        // Pieces are fed in arrival order, then UzavriSpravu closes the update.
        for (const Packet& p : c.ofType(Msg::Posta)) {
            PayloadReader r(p.payload);
            store->PrijmiZmeny(r);
        }
        store->UzavriSpravu();
        return true;
    }
    // Sorted, so tests can compare the subjects regardless of the order in which the store keeps
    // them.
    QStringList subjects(int folder) const
    {
        QStringList out;
        for (const MailItem& item : store->folder(folder).items)
            out << fromCp1250(item.subject);
        out.sort();
        return out;
    }
};

// The start string of a match: variant, int16 number, picture, side, opponent.
qint16 matchNumber(const Packet& ini)
{
    PayloadReader r(ini.payload);
    QByteArray s;
    // Bytes 1 and 2 of the start string are the match number, low byte first, so bytes 0x05 and
    // 0x01 give 261. A string that is too short gives 0, which the callers treat as failure.
    if (!r.ReadStr(s) || s.size() < 3)
        return 0;
    return qint16(quint8(s[1]) | (quint8(s[2]) << 8));
}

// Finds a column by its caption, returning -1 when no column has that caption.
int column(const ResultsTable& t, const QString& caption)
{
    for (int i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].caption == caption)
            return i;
    return -1;
}

// Rows are matched on their first cell. When no row matches, an empty row is returned, which
// contestResultsAndRecords uses to check that a member is absent.
ResultsRow rowOf(const QList<ResultsRow>& rows, const QString& caption)
{
    for (const ResultsRow& r : rows)
        if (r.value(0) == caption)
            return r;
    return {};
}

} // namespace

class TestLandServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<LocalServer> m_server;
    quint16 m_port = 0;

    // Each test starts its own server. Tests that restart call this again with the same database
    // file to reopen what was stored.
    void start(const QString& db = QStringLiteral(":memory:"), bool samples = false)
    {
        ServerOptions options;
        options.passwordIterations = 1000;
        options.limits.mail = {}; // long streams of letters are posted here at once
        // The server's coin callback always returns true, so any choice it decides comes out the
        // same on every run.
        options.coin = [] { return true; };
        options.seedSamples = samples;
        options.matchGraceSeconds = 0; // a player who drops leaves the match at once
        m_server = std::make_unique<LocalServer>(options);
        QVERIFY(m_server->openDatabase(test::testDatabase(db)));
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }

    // Every member shares the password "heslo". Later logins with loginAs rely on it.
    void join(MemberClient& c, const QByteArray& login, const QByteArray& nick)
    {
        QVERIFY(c.connectTo(m_port));
        QVERIFY(c.registerAs(login, "heslo", nick));
    }

    // A gomoku match between a (first) and b; returns its number.
    qint16 playMatch(MemberClient& a, MemberClient& b, quint8 variant = 1)
    {
        // Both sides are cleared, so the first PiskvorIni each holds belongs to this match.
        a.clear();
        b.clear();
        a.sendWithMember(Msg::PiskvorIni, 1, QByteArray(1, char(variant)));
        // Waiting until a is seated at seat(0, 1) before b asks makes a the first player, which
        // the results tables then show.
        test::waitUntil([&] { return m_server->boards().seat(0, 1).member == a.member; });
        b.sendWithMember(Msg::PiskvorIni, 1, QByteArray(1, char(variant)));
        if (!a.waitFor(Msg::PiskvorIni) || !b.waitFor(Msg::PiskvorIni))
            return 0;
        // Returns 0 if either side never got the start message, and callers check that the number
        // is positive.
        return matchNumber(a.ofType(Msg::PiskvorIni).first());
    }

    // Sends a results-table request (kind, group) and parses the first answer with the client's
    // own reader. With no answer it returns an empty table, which callers can reject through its
    // valid flag.
    ResultsTable table(MemberClient& c, quint8 kind, quint8 group)
    {
        c.clear();
        c.send(Msg::Tabul, bytes2(kind, group));
        if (!c.waitFor(Msg::Tabul))
            return {};
        return ResultsTable::readTabul(c.ofType(Msg::Tabul).first().payload);
    }

private Q_SLOTS:
    // Only the server is kept as a member. The clients are locals of each test and disconnect when
    // they go out of scope.
    void cleanup() { m_server.reset(); }

    void publicLettersReachEveryReader()
    {
        start();
        MemberClient anka, boris;
        join(anka, "anka", "Anka");
        join(boris, "boris", "Boris");
        Mailbox borisMail("Boris");

        // An empty land: the answer holds nothing, and Boris is now a reader.
        QVERIFY(borisMail.update(boris, m_server->mail().streamSize()));
        QCOMPARE(heldCount(boris.ofType(Msg::Posta).first()), 0);
        QVERIFY(postaLines(boris.ofType(Msg::Posta).first()).isEmpty());

        // Boris became a reader by asking for his mail, so he gets a NovaPosta notice for the new
        // 'F' letter.
        anka.send(Msg::SetOdkaz, letter('F', {}, "Anka", QStringLiteral("Kto si dá šach?"),
                                        {QStringLiteral("Hľadám súpera."), QStringLiteral("Anka")}));
        QVERIFY(boris.waitFor(Msg::NovaPosta));
        // Anka never asked for her mail in this login: no notice for her.
        QTest::qWait(100);
        QCOMPARE(anka.countOf(Msg::NovaPosta), 0);

        // Folder 2 holds the 'F' letters, and folder 0 the 'P' letters, as the checks below show.
        QVERIFY(borisMail.update(boris, m_server->mail().streamSize()));
        QCOMPARE(borisMail.subjects(2), QStringList{QStringLiteral("Kto si dá šach?")});
        const MailItem& item = borisMail.store->folder(2).items.first();
        QCOMPARE(item.sender, QByteArray("Anka"));
        QCOMPARE(item.face, 7);

        // What he holds matches the land: the next answer brings nothing and names his size.
        QVERIFY(borisMail.update(boris, m_server->mail().streamSize()));
        const Packet nothing = boris.ofType(Msg::Posta).first();
        // The low 24 bits of the size word are the bytes held, and the server names that offset in
        // an answer with no lines.
        QCOMPARE(heldCount(nothing), borisMail.store->sizeWord() & 0xFFFFFF);
        QVERIFY(postaLines(nothing).isEmpty());

        // A second letter: only it comes, after what he has.
        anka.send(Msg::SetOdkaz, letter('P', {}, "Anka", QStringLiteral("Viac hier"), {}));
        QVERIFY(boris.waitFor(Msg::NovaPosta));
        const qint32 before = borisMail.store->sizeWord() & 0xFFFFFF;
        QVERIFY(borisMail.update(boris, m_server->mail().streamSize()));
        QCOMPARE(heldCount(boris.ofType(Msg::Posta).first()), before);
        QCOMPARE(postaLines(boris.ofType(Msg::Posta).first()).size(), 2); // header and the blank line
        QCOMPARE(borisMail.subjects(0), QStringList{QStringLiteral("Viac hier")});

        // A cache that does not match (another checksum) gets the whole stream from 0 and is
        // rebuilt without doubling anything.
        boris.clear();
        // Adding 1 to the checksum makes the cache mismatch. The whole stream then comes from
        // offset 0, and the small stream fits in one piece.
        boris.send(Msg::Posta, intPair(borisMail.store->sizeWord(), borisMail.store->checksum() + 1));
        QVERIFY(boris.waitFor(Msg::Posta));
        QCOMPARE(heldCount(boris.ofType(Msg::Posta).first()), 0);
        PayloadReader r(boris.ofType(Msg::Posta).first().payload);
        borisMail.store->PrijmiZmeny(r);
        borisMail.store->UzavriSpravu();
        // Each subject appears once, so rebuilding from 0 did not add the old letters a second
        // time.
        QCOMPARE(borisMail.subjects(2), QStringList{QStringLiteral("Kto si dá šach?")});
        QCOMPARE(borisMail.subjects(0), QStringList{QStringLiteral("Viac hier")});
        // The version in the top byte does not matter.
        QVERIFY(borisMail.update(boris, m_server->mail().streamSize()));
        QVERIFY(postaLines(boris.ofType(Msg::Posta).first()).isEmpty());
    }

    void lettersThatCannotStandAreRefusedOrMended()
    {
        start();
        MemberClient anka, boris;
        join(anka, "anka", "Anka");
        join(boris, "boris", "Boris");
        // Written in Boris's name: refused.
        anka.send(Msg::SetOdkaz, letter('F', {}, "Boris", QStringLiteral("Podvrh"), {QStringLiteral("x")}));
        // No folder that exists: refused.
        anka.send(Msg::SetOdkaz, letter('X', {}, "Anka", QStringLiteral("Zlé"), {QStringLiteral("x")}));
        // An empty payload is the third refused letter. The fourth is accepted after mending.
        anka.send(Msg::SetOdkaz, QByteArray());
        // A body line that would read as another message, and a line with a line break.
        anka.send(Msg::SetOdkaz, letter('F', {}, "Anka", QStringLiteral("Pravý"),
                                        {QStringLiteral("%FBoris     0"), QStringLiteral("a\r\nb")}));
        // The only accepted letter holds three public lines: its header and two body lines. The
        // extra wait makes sure no refused letter lands later.
        QVERIFY(test::waitUntil([&] { return m_server->mail().publicLineCount() == 3; }));
        QTest::qWait(100);
        QCOMPARE(m_server->mail().publicLineCount(), 3);

        Mailbox mail("Boris");
        QVERIFY(mail.update(boris, m_server->mail().streamSize()));
        QCOMPARE(mail.subjects(2), QStringList{QStringLiteral("Pravý")});
        // A body line starting with % gets a leading space. The CR and LF are each replaced by a
        // space, so "a\r\nb" becomes "a  b".
        QCOMPARE(mail.store->folder(2).lines, (QList<QByteArray>{" %FBoris     0", "a  b"}));
    }

    void privateLettersOnLineAndOffLine()
    {
        start();
        MemberClient anka, boris;
        join(anka, "anka", "Anka");
        join(boris, "boris", "Boris");

        // On line: the letter comes at once, without the recipient field, asking for an Ack.
        anka.send(Msg::SetOdkaz,
                  letter('I', "boris", "Anka", QStringLiteral("Ahoj"), {QStringLiteral("Zahráme si?")}));
        QVERIFY(boris.waitFor(Msg::PostaSukr));
        const Packet sukr = boris.ofType(Msg::PostaSukr).first();
        QVERIFY(sukr.sequence() <= 0);
        // The recipient field is dropped from the delivered header. The store accepts the
        // delivered lines as they are.
        const QList<QByteArray> lines = MailStore::serverLines(sukr.payload);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("%IAnka\x01"));
        QCOMPARE(lines[1], QByteArray("Zahr\xe1me si?"));
        Mailbox borisMail("Boris");
        QVERIFY(borisMail.store->UlozSukromnu(lines, true));
        QCOMPARE(borisMail.subjects(3), QStringList{QStringLiteral("Ahoj")});
        QCOMPARE(borisMail.store->folder(3).items.first().sender, QByteArray("Anka"));
        // Undelivered mail empties only after the client acknowledges the letter, which
        // MemberClient does unless answerAcks is false.
        QVERIFY(test::waitUntil([&] { return m_server->mail().undelivered(boris.member).isEmpty(); }));

        // Off line: kept until the next login, then delivered after the login answer.
        const qint32 borisId = boris.member;
        boris.disconnectNow();
        // Once Boris is offline, private letters to him are kept on the server instead of being
        // sent.
        QVERIFY(test::waitUntil([&] { return m_server->onlineCount() == 1; }));
        anka.send(Msg::SetOdkaz, letter('I', "Boris", "Anka", QStringLiteral("Prvý"), {}));
        anka.send(Msg::SetOdkaz, letter('I', "Boris", "Anka", QStringLiteral("Druhý"), {}));
        QVERIFY(test::waitUntil([&] { return m_server->mail().undelivered(borisId).size() == 2; }));

        // A client that vanishes before acknowledging them gets them again next time.
        {
            MemberClient lost;
            lost.answerAcks = false;
            QVERIFY(lost.connectTo(m_port));
            QVERIFY(lost.loginAs("boris", "heslo"));
            QVERIFY(lost.waitFor(Msg::PostaSukr, 2));
            QCOMPARE(m_server->mail().undelivered(borisId).size(), 2);
        }
        QVERIFY(test::waitUntil([&] { return m_server->onlineCount() == 1; }));
        MemberClient back;
        QVERIFY(back.connectTo(m_port));
        QVERIFY(back.loginAs("boris", "heslo"));
        QVERIFY(back.waitFor(Msg::PostaSukr, 2));
        int login = -1;
        int firstLetter = -1;
        // The login answer must come before the first kept letter.
        for (int i = 0; i < back.received().size(); ++i) {
            if (back.received()[i].type() == Msg::PrihlasOk && login < 0)
                login = i;
            if (back.received()[i].type() == Msg::PostaSukr && firstLetter < 0)
                firstLetter = i;
        }
        QVERIFY(login >= 0 && login < firstLetter);
        QStringList subjects;
        // Both re-sent letters go into the same store as "Ahoj", so folder 3 then holds three
        // subjects.
        for (const Packet& p : back.ofType(Msg::PostaSukr)) {
            QVERIFY(borisMail.store->UlozSukromnu(MailStore::serverLines(p.payload), true));
        }
        QCOMPARE(borisMail.subjects(3), (QStringList{QStringLiteral("Ahoj"), QStringLiteral("Druhý"),
                                                     QStringLiteral("Prvý")}));
        QVERIFY(test::waitUntil([&] { return m_server->mail().undelivered(borisId).isEmpty(); }));

        // Nobody of that nick: the sender is told, nothing is stored.
        anka.clear();
        anka.send(Msg::SetOdkaz, letter('I', "Cyril", "Anka", QStringLiteral("Haló"), {}));
        QVERIFY(anka.waitFor(Msg::Message));
        QCOMPARE(MemberClient::lineText(anka.ofType(Msg::Message).first()),
                 cp(QStringLiteral("Správa nebola doručená: v Zorvane nie je nikto s nickom Cyril.")));
    }

    void mailSurvivesARestart()
    {
        // The database is a file in a temporary directory, so reopening it keeps what was stored.
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("land.db"));
        start(db);
        {
            MemberClient anka, boris;
            join(anka, "anka", "Anka");
            join(boris, "boris", "Boris");
            boris.disconnectNow();
            QVERIFY(test::waitUntil([&] { return m_server->onlineCount() == 1; }));
            anka.send(Msg::SetOdkaz, letter('F', {}, "Anka", QStringLiteral("Fórum žije"), {}));
            anka.send(Msg::SetOdkaz, letter('I', "Boris", "Anka", QStringLiteral("Pre teba"), {}));
            // The forum letter has no body and counts two public lines. The private letter does
            // not count here, and the short wait lets it be stored too.
            QVERIFY(test::waitUntil([&] { return m_server->mail().publicLineCount() == 2; }));
            QTest::qWait(100);
        }
        // Resetting closes the first server, and start(db) opens a new one on the same file.
        m_server.reset();
        start(db);
        QCOMPARE(m_server->mail().publicLineCount(), 2);
        MemberClient boris;
        QVERIFY(boris.connectTo(m_port));
        QVERIFY(boris.loginAs("boris", "heslo"));
        // The private letter kept from before the restart is delivered at Boris's login.
        QVERIFY(boris.waitFor(Msg::PostaSukr));
        Mailbox mail("Boris");
        QVERIFY(mail.update(boris, m_server->mail().streamSize()));
        QCOMPARE(mail.subjects(2), QStringList{QStringLiteral("Fórum žije")});
    }

    void aLongStreamComesInPieces()
    {
        start();
        MemberClient anka;
        join(anka, "anka", "Anka");
        // There are 300 letters with a 240-character body each. Each letter adds a header and one
        // body line, so the land reaches 600 public lines. The longer timeout gives the server
        // time to take all of them.
        const QString body(240, QLatin1Char('z'));
        for (int i = 0; i < 300; ++i)
            anka.send(Msg::SetOdkaz, letter('F', {}, "Anka", QStringLiteral("List %1").arg(i), {body}));
        QVERIFY(test::waitUntil([&] { return m_server->mail().publicLineCount() == 600; }, 20000));
        Mailbox mail("Anka");
        QVERIFY(mail.update(anka, m_server->mail().streamSize()));
        const QList<Packet> pieces = anka.ofType(Msg::Posta);
        QVERIFY(pieces.size() >= 2);
        qint64 held = 0;
        for (const Packet& p : pieces) {
            // Every piece fits in one payload, and each piece starts exactly where the lines of
            // the earlier pieces ended, counting two bytes per line.
            QVERIFY(p.payload.size() <= kMaxPayload);
            QCOMPARE(heldCount(p), held);
            for (const QByteArray& line : postaLines(p))
                held += line.size() + 2;
        }
        QCOMPARE(mail.store->folder(2).items.size(), 300);
        // A second update on a full cache brings one piece with no lines.
        QVERIFY(mail.update(anka, m_server->mail().streamSize()));
        QCOMPARE(anka.countOf(Msg::Posta), 1);
        QVERIFY(postaLines(anka.ofType(Msg::Posta).first()).isEmpty());
    }

    void matchesFillTheTables()
    {
        start();
        MemberClient anka, boris;
        join(anka, "anka", "Anka");
        join(boris, "boris", "Boris");

        // Boris loses and reports it, as a losing client does.
        qint16 number = playMatch(anka, boris);
        QVERIFY(number > 0);
        // Anka sends one move, which the result list later shows as one move.
        anka.sendWithMember(Msg::Matboj, number, PayloadWriter().WriteStr("Anka\x05\x05x").take());
        // The final two bytes 0, 0 report the sender's own loss. Later, Anka's 0, 1 after a draw
        // offer ends a match drawn.
        boris.send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(0).take());
        QVERIFY(anka.waitFor(Msg::KoniecMatboj));

        ResultsTable t = table(anka, 0, 6);
        QVERIFY(t.valid);
        QCOMPARE(t.columnCount, 7);
        QCOMPARE(t.columns.last().caption, QStringLiteral("Body"));
        QVERIFY(t.columns[0].text && !t.columns.last().text);
        ResultsRow row = rowOf(t.rows, QStringLiteral("Anka"));
        QCOMPARE(row.value(column(t, QStringLiteral("Výhry"))), QStringLiteral("1"));
        // A win gives 3 points and a loss 0. Anka's later total of 4 after a win, a draw and a
        // complained-about match shows a draw gives 1.
        QCOMPARE(row.value(column(t, QStringLiteral("Body"))), QStringLiteral("3"));
        QCOMPARE(rowOf(t.rows, QStringLiteral("Boris")).value(column(t, QStringLiteral("Body"))), QStringLiteral("0"));
        // Best first.
        QCOMPARE(t.rows.first().value(0), QStringLiteral("Anka"));
        QVERIFY(t.hasResultList);
        QCOMPARE(t.resultRows.size(), 1);
        QCOMPARE(t.resultColumns[2].caption, QStringLiteral("Víťaz"));
        QCOMPARE(t.resultRows[0].value(1), QStringLiteral("Anka - Boris"));
        QCOMPARE(t.resultRows[0].value(2), QStringLiteral("Anka"));
        QCOMPARE(t.resultRows[0].value(4), QStringLiteral("1")); // one move

        // A draw, then a complaint.
        number = playMatch(anka, boris, 2);
        QVERIFY(number > 0);
        // A draw needs an offer: Boris offers, Anka accepts.
        boris.send(Msg::Remiza, PayloadWriter().WriteInt32(number).take());
        QVERIFY(anka.waitFor(Msg::Remiza));
        anka.send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(1).take());
        QVERIFY(boris.waitFor(Msg::KoniecMatboj));
        number = playMatch(anka, boris);
        QVERIFY(number > 0);
        boris.send(Msg::MatbojStazuj, PayloadWriter().WriteInt32(number).WriteStr("Anka podvadza").take());
        QVERIFY(anka.waitFor(Msg::MatbojStazuj));

        // Kind 255 lists results across games, newest first, each prefixed with the game's name.
        // The complaint is first and the draw second.
        t = table(boris, 255, 6);
        row = rowOf(t.rows, QStringLiteral("Anka"));
        QCOMPARE(row.value(column(t, QStringLiteral("Zápasy"))), QStringLiteral("3"));
        QCOMPARE(row.value(column(t, QStringLiteral("Remízy"))), QStringLiteral("1"));
        QCOMPARE(row.value(column(t, QStringLiteral("Body"))), QStringLiteral("4"));
        QCOMPARE(t.resultRows.size(), 3);
        QCOMPARE(t.resultRows[0].value(2), QStringLiteral("sťažnosť"));
        QCOMPARE(t.resultRows[1].value(2), QStringLiteral("remíza"));
        QCOMPARE(t.resultRows[0].value(1), QStringLiteral("Piškvorky: Anka - Boris"));

        // Teams: members without a team stand together.
        t = table(anka, 0, 0);
        QCOMPARE(t.columns[0].caption, QStringLiteral("Tím"));
        row = rowOf(t.rows, QStringLiteral("Bez tímu"));
        QCOMPARE(row.value(1), QStringLiteral("Anka"));
        QCOMPARE(row.value(2), QStringLiteral("Anka, Boris"));
        // An age group nobody of them is in.
        t = table(anka, 0, 1);
        QVERIFY(t.valid);
        QVERIFY(t.rows.isEmpty());

        // The season table.
        anka.clear();
        // The season table is requested with the group byte 6. Its last column, "Spolu", carries
        // Anka's 4 points.
        anka.send(Msg::ZorBoj, QByteArray(1, char(6)));
        QVERIFY(anka.waitFor(Msg::ZorBoj));
        const ResultsTable season = ResultsTable::readZorBoj(anka.ofType(Msg::ZorBoj).first().payload);
        QCOMPARE(season.columnCount, 8);
        QCOMPARE(season.columns.last().caption, QStringLiteral("Spolu"));
        QCOMPARE(rowOf(season.rows, QStringLiteral("Anka")).last(), QStringLiteral("4"));
        QCOMPARE(rowOf(season.rows, QStringLiteral("Anka")).value(4), QStringLiteral("Piškvorky"));

        // A player who leaves a running match loses it.
        number = playMatch(anka, boris);
        QVERIFY(number > 0);
        // With matchGraceSeconds at 0, Boris leaving ends the match at once as his loss, so Anka's
        // wins go to 2.
        boris.disconnectNow();
        QVERIFY(anka.waitFor(Msg::KoniecMatboj));
        t = table(anka, 0, 6);
        QCOMPARE(rowOf(t.rows, QStringLiteral("Anka")).value(column(t, QStringLiteral("Výhry"))), QStringLiteral("2"));
    }

    void contestResultsAndRecords()
    {
        start();
        MemberClient anka, boris;
        join(anka, "anka", "Anka");
        join(boris, "boris", "Boris");
        // Builds a typing result with exactly five items and five times taken from the lists
        // given.
        auto typed = [](qint32 total, quint8 variant, const QList<QByteArray>& items, const QList<QByteArray>& times) {
            PayloadWriter w;
            w.WriteInt32(total).WriteByte(variant);
            for (int i = 0; i < 5; ++i)
                w.WriteStr(items.at(i)).WriteStr(times.at(i));
            return w.take();
        };
        anka.send(Msg::Datel, typed(24500, 1, {"PES", "VODA", "BLESK", "OPILEC", "KRKAVEC"},
                                    {"4,000", "4,500", "5,000", "5,000", "6,000"}));
        anka.send(Msg::Datel, PayloadWriter().WriteInt32(0).WriteByte(1).take()); // given up
        boris.send(Msg::Datel, typed(20000, 2, {"BIT", "BYTE", "IMAGE", "SEARCH", "SESSION"},
                                     {"3,000", "3,500", "4,000", "4,500", "5,000"}));
        // Mind with 6 tries is stored. 30 tries is not a valid count and is ignored, so Anka has
        // one Mind game.
        anka.send(Msg::Mind, bytes2(6, 1));
        anka.send(Msg::Mind, bytes2(30, 1)); // no such number of tries: ignored
        boris.send(Msg::Papkacik, PayloadWriter().WriteInt32(90000).WriteByte(1).take());
        // Zezurudo has three variants; others are ignored.
        for (const quint8 variant : {0, 4, 5})
            anka.send(Msg::Papkacik, PayloadWriter().WriteInt32(50000).WriteByte(variant).take());
        // A round trip on each connection: every result above has been taken in.
        QVERIFY(table(boris, 22, 6).valid);
        QVERIFY(table(anka, 22, 6).valid);

        ResultsTable t = table(anka, 20, 6);
        QCOMPARE(t.columns[4].caption, QStringLiteral("Započítaný čas"));
        ResultsRow row = rowOf(t.rows, QStringLiteral("Anka"));
        QCOMPARE(row.value(3), QStringLiteral("2"));       // games
        QCOMPARE(row.value(4), QStringLiteral("24,50"));   // best
        // The points are 20 s divided by the counted time: 20/24.5 gives 81.6, shown as 82.
        QCOMPARE(row.value(6), QStringLiteral("82"));      // 20 s / 24.5 s of full marks
        QCOMPARE(rowOf(t.rows, QStringLiteral("Boris")).value(6), QStringLiteral("100"));
        QCOMPARE(t.rows.first().value(0), QStringLiteral("Boris"));
        // Three results are listed: Anka's two, including the one she gave up, and Boris's one.
        QCOMPARE(t.resultRows.size(), 3);

        t = table(anka, 21, 6);
        QCOMPARE(rowOf(t.rows, QStringLiteral("Anka")).value(3), QStringLiteral("1"));
        t = table(anka, 22, 6);
        QVERIFY(!rowOf(t.rows, QStringLiteral("Boris")).isEmpty());
        QVERIFY(rowOf(t.rows, QStringLiteral("Anka")).isEmpty());

        t = table(anka, 254, 6);
        row = rowOf(t.rows, QStringLiteral("Anka"));
        // Kind 254 sums each contest's points: 82 for typing plus 80 for Mind gives 162.
        QCOMPARE(row.value(column(t, QStringLiteral("Ďatľotest"))), QStringLiteral("82"));
        QCOMPARE(row.value(column(t, QStringLiteral("Mind"))), QStringLiteral("80"));
        QCOMPARE(row.value(column(t, QStringLiteral("Body"))), QStringLiteral("162"));

        // Kind 253 is the records table, with a row per record naming the holder and the value.
        t = table(anka, 253, 6);
        QCOMPARE(t.columnCount, 5);
        row = rowOf(t.rows, QStringLiteral("Ďatľotest: najlepší čas"));
        QCOMPARE(row.value(1), QStringLiteral("Boris"));
        QCOMPARE(row.value(3), QStringLiteral("20,00"));
        QCOMPARE(rowOf(t.rows, QStringLiteral("Mind: najmenej pokusov")).value(3), QStringLiteral("6"));

        // A kind no table has gets no answer.
        anka.clear();
        // Neither an unknown kind nor an unknown group gets an answer. The 200 ms wait gives one
        // time to come.
        anka.send(Msg::Tabul, bytes2(99, 6));
        anka.send(Msg::Tabul, bytes2(0, 9));
        QTest::qWait(200);
        QCOMPARE(anka.countOf(Msg::Tabul), 0);
    }

    // Each typing variant counts what its rules window promises: the last result, or the
    // average of all; the season table counts the same.
    void typingStandingsFollowTheRules_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QList<int>>("times"); // oldest first; 0 is a game given up
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("points");
        // Every row fits points = 20 s divided by the counted time, rounded. 40 s gives 50, 25 s
        // gives 80 and 30 s gives 67. A given-up game adds to the game count but not to the time.
        QTest::newRow("Blesk: the last") << 1 << QList<int>{20000, 40000} << QStringLiteral("40,00") << QStringLiteral("50");
        QTest::newRow("Blesk: a give-up is no result") << 1 << QList<int>{40000, 20000, 0} << QStringLiteral("20,00")
                                                      << QStringLiteral("100");
        QTest::newRow("Stabil: the average") << 2 << QList<int>{20000, 40000, 0} << QStringLiteral("30,00")
                                            << QStringLiteral("67");
        QTest::newRow("Clean: the average") << 3 << QList<int>{40000, 20000} << QStringLiteral("30,00")
                                           << QStringLiteral("67");
        QTest::newRow("Schránka: the last") << 4 << QList<int>{20000, 25000} << QStringLiteral("25,00")
                                           << QStringLiteral("80");
        QTest::newRow("Frázy: the last") << 5 << QList<int>{25000, 40000} << QStringLiteral("40,00")
                                        << QStringLiteral("50");
    }

    void typingStandingsFollowTheRules()
    {
        QFETCH(int, variant);
        QFETCH(QList<int>, times);
        QFETCH(QString, counted);
        QFETCH(QString, points);
        // Each data row runs on a fresh server, so only this row's results are counted.
        start();
        MemberClient anka;
        join(anka, "anka", "Anka");
        for (int ms : times)
            anka.send(Msg::Datel, typingResult(variant, ms));
        ResultsTable t = table(anka, 20, 6);
        ResultsRow row = rowOf(t.rows, QStringLiteral("Anka"));
        // The game count includes given-up games, which is why it equals the number sent.
        QCOMPARE(row.value(column(t, QStringLiteral("Hier"))), QString::number(times.size()));
        QCOMPARE(row.value(column(t, QStringLiteral("Započítaný čas"))), counted);
        QCOMPARE(row.value(column(t, QStringLiteral("Body"))), points);
        // The overall table (kind 254) and the season table must carry the same points as the
        // typing table.
        t = table(anka, 254, 6);
        QCOMPARE(rowOf(t.rows, QStringLiteral("Anka")).value(column(t, QStringLiteral("Ďatľotest"))), points);
        anka.clear();
        anka.send(Msg::ZorBoj, QByteArray(1, char(6)));
        QVERIFY(anka.waitFor(Msg::ZorBoj));
        const ResultsTable season = ResultsTable::readZorBoj(anka.ofType(Msg::ZorBoj).first().payload);
        QCOMPARE(rowOf(season.rows, QStringLiteral("Anka")).last(), points);
    }

    void grandPrixFromAnnouncementToEnd()
    {
        start();
        MemberClient anka, boris;
        join(anka, "anka", "Anka");
        join(boris, "boris", "Boris");

        // None announced: the window is told so and closes.
        anka.send(Msg::GrandPrixI);
        QVERIFY(anka.waitFor(Msg::GrandPrixI));
        QCOMPARE(anka.ofType(Msg::GrandPrixI).first().payload.at(0), '\0');

        // Asking for the board after the announcement adds the asker as a player, so Anka is the
        // only one listed.
        m_server->announceGrandPrix(QDateTime::currentDateTime().addSecs(-1), 30);
        anka.clear();
        anka.send(Msg::GrandPrixI);
        QVERIFY(anka.waitFor(Msg::GrandPrixI));
        GrandPrixBoard board;
        QVERIFY(board.ApplyStandings(anka.ofType(Msg::GrandPrixI).last().payload));
        QCOMPARE(board.clockState(), GrandPrixBoard::CountingDown);
        QVERIFY(board.clock() >= 0 && board.clock() < 10);
        QCOMPARE(board.players().size(), 1);
        QCOMPARE(board.players()[0].nick, QByteArray("Anka"));

        // Boris joins: both see two players.
        boris.send(Msg::GrandPrixI);
        QVERIFY(anka.waitFor(Msg::GrandPrixI, 2));
        QVERIFY(boris.waitFor(Msg::GrandPrixI));
        board.ApplyStandings(anka.ofType(Msg::GrandPrixI).last().payload);
        QCOMPARE(board.players().size(), 2);

        // A won match moves Boris to the top with 3 points and one match.
        const qint16 number = playMatch(anka, boris);
        // Anka reports her own loss, so Boris gets 3 points. Every player on the board gets new
        // standings. The row text adds his match count in brackets, so it reads "Boris(1)".
        anka.send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(0).take());
        QVERIFY(anka.waitFor(Msg::GrandPrixI));
        board.ApplyStandings(anka.ofType(Msg::GrandPrixI).last().payload);
        QCOMPARE(board.players()[0].nick, QByteArray("Boris"));
        QCOMPARE(board.players()[0].result, quint8(3));
        QCOMPARE(board.players()[0].number, quint8(1));
        QCOMPARE(board.players()[1].result, quint8(0));
        QCOMPARE(board.rows()[0].nick, QStringLiteral("Boris(1)"));
    }

    void aModeratorAnnouncesAGrandPrixFromTheChat()
    {
        start();
        MemberClient jano, mod;
        join(jano, "jano", "Jano");
        {
            // Mira registers and leaves at once, so the rights granted next are in her record when
            // she logs in again.
            MemberClient first;
            join(first, "mira", "Mira");
        }
        QVERIFY(m_server->members().grantRights("mira", 2));
        QVERIFY(mod.connectTo(m_port));
        QVERIFY(mod.loginAs("mira", "heslo"));
        QVERIFY(mod.record.canModerate());

        // From anyone else it is an ordinary line.
        jano.send(Msg::Chat, PayloadWriter().WriteStr("Jano: /grandprix 0").take());
        QVERIFY(mod.waitFor(Msg::Chat, 2));
        QVERIFY(!m_server->grandPrix().isAnnounced());

        mod.clear();
        // An argument that is not a number gets a message back and announces nothing.
        mod.send(Msg::Chat, PayloadWriter().WriteStr("Mira: /grandprix x").take());
        QVERIFY(mod.waitFor(Msg::Message));
        QVERIFY(!m_server->grandPrix().isAnnounced());
        // The first number is minutes until the start and the second is the length in minutes. So
        // the end is 45 × 60 s after the start, and the board clock reads about -600 s, ten
        // minutes before the start.
        mod.send(Msg::Chat, PayloadWriter().WriteStr("Mira: /grandprix 10 45").take());
        QVERIFY(test::waitUntil([&] { return m_server->grandPrix().isAnnounced(); }));
        QCOMPARE(m_server->grandPrix().start().secsTo(m_server->grandPrix().end()), 45 * 60);
        // Everyone is told in the main room; the command itself is not repeated.
        QVERIFY(jano.waitFor(Msg::Chat, 3));
        QVERIFY(MemberClient::lineText(jano.ofType(Msg::Chat).last()).startsWith(cp(QStringLiteral("Zorvan: Grand Prix sa začína"))));
        jano.clear();
        jano.send(Msg::GrandPrixI);
        QVERIFY(jano.waitFor(Msg::GrandPrixI));
        GrandPrixBoard board;
        QVERIFY(board.ApplyStandings(jano.ofType(Msg::GrandPrixI).first().payload));
        QVERIFY(board.clock() <= -599 && board.clock() >= -600);
        QVERIFY(board.countdownText().startsWith(QStringLiteral("Do začiatku súťaže zostáva ")));
    }

    void aNewLandHasSampleContentOnce()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("land.db"));
        // Sample content is seeded into a file database, so the second start below can check it is
        // not added again.
        start(db, true);
        const QList<MailBox::PublicMessage> forum = m_server->mail().newest('F', 10);
        QCOMPARE(forum.size(), 2);
        QCOMPARE(forum.last().subject, cp(QStringLiteral("Vitajte vo Fóre Zorvanu")));
        QCOMPARE(m_server->news().newest(10).size(), 3);
        MemberClient anka;
        join(anka, "anka", "Anka");
        const ResultsTable t = table(anka, 0, 6);
        QCOMPARE(rowOf(t.rows, QStringLiteral("Sovička")).value(1), QStringLiteral("Sovy"));
        // The sample members' nicks are taken.
        MemberClient other;
        QVERIFY(other.connectTo(m_port));
        // The sample nick is refused in lowercase too, so nicks are compared without regard to
        // case.
        QVERIFY(!other.registerAs("ina", "heslo", cp(QStringLiteral("sovička"))));
        // The sample teacher moderates rounds, writes quiz questions, files them as verified and
        // moderates the quiz, so every one of these can be tried in a fresh land.
        MemberClient teacher;
        QVERIFY(teacher.connectTo(m_port));
        QVERIFY(teacher.loginAs("ucitelka", m_server->seededModeratorPassword()));
        QCOMPARE(teacher.record.rights() & (2 | QuizShow::kAuthorRight | QuizShow::kVerifierRight),
                 2 | QuizShow::kAuthorRight | QuizShow::kVerifierRight);
        m_server.reset();
        // Reopening with seeding on leaves three news items and two forum letters, the same as
        // before.
        start(db, true);
        QCOMPARE(m_server->news().newest(10).size(), 3);
        QCOMPARE(m_server->mail().newest('F', 10).size(), 2);
    }

    void theWebSiteShowsTheLand()
    {
        start();
        MemberClient anka, boris;
        join(anka, "anka", "Anka");
        join(boris, "boris", "Boris");
        anka.send(Msg::SetOdkaz, letter('F', {}, "Anka", QStringLiteral("Výlet <na> hrad"),
                                        {QStringLiteral("Kto ide v sobotu?")}));
        const qint16 number = playMatch(anka, boris);
        boris.send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(0).take());
        QVERIFY(anka.waitFor(Msg::KoniecMatboj));
        m_server->news().add(QStringLiteral("Nová hra"), QStringLiteral("Pribudli hexamína."));

        // PortalPages renders pages straight from the server's data, with no HTTP, so status and
        // body can be checked directly.
        PortalPages pages(*m_server);
        const QString zeveen = QString::fromUtf8(pages.page(QStringLiteral("/zeveen/")).body);
        QVERIFY(zeveen.contains(QStringLiteral("ZeVeeN noviny")));
        // Member text is escaped.
        QVERIFY(zeveen.contains(QStringLiteral("Výlet &lt;na&gt; hrad")));
        QVERIFY(zeveen.contains(QStringLiteral("Kto ide v sobotu?")));
        QVERIFY(zeveen.contains(QStringLiteral("víťaz: <span class=\"vitaz\">Anka</span>")));
        QVERIFY(QString::fromUtf8(pages.page(QStringLiteral("/")).body).contains(QStringLiteral("Pribudli hexamína.")));

        // Every picture of the manual is there.
        const QString manual = QString::fromUtf8(pages.page(QStringLiteral("/mapa.htm")).body);
        QVERIFY(manual.contains(QStringLiteral("Príručka Zorvanca")));
        const QRegularExpression img(QStringLiteral("src=\"(/obrazky/[a-z0-9-]+\\.png)\""));
        int pictures = 0;
        // Every picture path the manual names must answer 200 with a body that starts with the PNG
        // signature. At least eight must be found.
        for (auto it = img.globalMatch(manual); it.hasNext(); ++pictures) {
            const QString path = it.next().captured(1);
            const PortalPages::Page p = pages.page(path);
            QVERIFY2(p.status == 200 && p.body.startsWith("\x89PNG"), qPrintable(path));
        }
        QVERIFY(pictures >= 8);

        for (const char* path : {"/kominar/", "/caroskola", "/caroskola/", "/rubyskola", "/rubyskola/", "/tabory.php",
                                 "/styl.css"})
            QCOMPARE(pages.page(QString::fromLatin1(path)).status, 200);
        QCOMPARE(pages.page(QStringLiteral("/caroskola")).body, pages.page(QStringLiteral("/caroskola/")).body);
        // An unknown path, a path that climbs out of the picture folder and an uppercase extension
        // all get 404.
        for (const char* path : {"/nic", "/obrazky/../site.qrc", "/obrazky/zem.PNG"})
            QCOMPARE(pages.page(QString::fromLatin1(path)).status, 404);

        // PortalServer serves the same pages over HTTP on its own port, with UTF-8 HTML and the
        // same escaping.
        PortalServer web(*m_server);
        const quint16 port = web.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        const QByteArray answer = test::httpGet(port, "/zeveen/");
        QVERIFY(answer.startsWith("HTTP/1.1 200"));
        QVERIFY(answer.contains("text/html; charset=utf-8"));
        QVERIFY(answer.contains(QStringLiteral("Výlet &lt;na&gt; hrad").toUtf8()));
        QVERIFY(test::httpGet(port, "/nikde").startsWith("HTTP/1.1 404"));
    }
};

QTEST_MAIN(TestLandServer)
#include "tst_land_server.moc"
