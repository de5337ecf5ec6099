// The local server on real bytes over loopback: members are plain sockets speaking the client's protocol.

#include "member_client.h"
#include "payloads.h"
#include "server/local_server.h"
#include "test_database.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/session.h"
#include "tests/support/test_peer.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

using namespace zorvan;
using namespace zorvan::server;
using zorvan::test::MemberClient;
using zorvan::test::sk;
using zorvan::test::str;

namespace {

// Fields of one match-start (Ini) line in the order parseIni reads them; a line shorter than six
// bytes leaves every field at its default, so number stays 0.
struct Ini
{
    quint8 variant = 0;
    qint16 number = 0;
    qint16 opponentPicture = 0;
    bool first = false;
    QByteArray opponent;
};

// Reads the line as one variant byte, a little-endian 16-bit match number at bytes 1–2 and the
// opponent's picture at bytes 3–4, then a flag byte where 'x' means this member moves first, and
// the opponent's nick as the rest. A five-byte line returns the defaults, which the tests' number
// > 0 checks then reject.
Ini parseIni(const Packet& p)
{
    const QByteArray s = MemberClient::lineText(p);
    Ini ini;
    if (s.size() < 6)
        return ini;
    ini.variant = quint8(s[0]);
    ini.number = qFromLittleEndian<qint16>(s.constData() + 1);
    ini.opponentPicture = qFromLittleEndian<qint16>(s.constData() + 3);
    ini.first = s[5] == 'x';
    ini.opponent = s.mid(6);
    return ini;
}

// One entry of a Suboje board list; nick2 is filled only for a running match, and the defaulted ==
// lets QCOMPARE compare whole lists.
struct MatchLine
{
    quint8 state, kind, variant;
    QByteArray nick1, nick2;
    friend bool operator==(const MatchLine&, const MatchLine&) = default;
};

// Reads entries until the reader is exhausted and stops at the first incomplete one, dropping it,
// so a truncated payload gives a shorter list. An empty payload gives an empty list, which the
// tests read as "no boards in use".
QList<MatchLine> parseMatches(const Packet& p)
{
    QList<MatchLine> out;
    PayloadReader r(p.payload);
    while (!r.atEnd()) {
        MatchLine m{};
        if (!r.ReadByte(m.state) || !r.ReadByte(m.kind) || !r.ReadByte(m.variant) || !r.ReadStr(m.nick1))
            break;
        // A waiting board (state 0) carries one nick and a running match carries two; reading
        // nick2 regardless would shift every later entry.
        if (m.state != 0 && !r.ReadStr(m.nick2))
            break;
        out.append(m);
    }
    return out;
}

} // namespace

// Each test function gets its own LocalServer on a fresh temporary database and a free loopback
// port from init, and cleanup tears down the clients, then the server, then the directory. Helpers
// register members under a fixed naming scheme, and barrier() orders checks for packets that must
// not arrive.
class TestLocalServer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalServer> m_server;
    // Every client made by connectClient, kept so cleanup can delete them all before the server
    // goes.
    QList<MemberClient*> m_clients;
    quint16 m_port = 0;
    // Running count that makes each barrier line unique for the whole test function.
    int m_barrier = 0;

    // The database file sits inside m_dir, so it is removed with the directory.
    QString dbPath() const { return test::testDatabase(m_dir->filePath(QStringLiteral("members.db"))); }

    // A failed connection only warns; the registration or login that follows is what fails the
    // test.
    MemberClient* connectClient()
    {
        auto* c = new MemberClient(this);
        m_clients.append(c);
        if (!c->connectTo(m_port))
            qWarning("cannot connect");
        return c;
    }

    // Registers login "L"+nick with password "heslo"+nick; later logins such as ("LJano",
    // "hesloJano") and grantRights("LJANO") depend on this scheme, the latter on login names being
    // upper-cased as registrationLogsInWithBlankPassword shows.
    MemberClient* member(const QByteArray& nick, qint16 picture = 7)
    {
        MemberClient* c = connectClient();
        const bool ok = c->registerAs("L" + nick, "heslo" + nick, nick, picture);
        if (!ok)
            qWarning("registration of %s failed", nick.constData());
        return c;
    }

    // The sender's public line reaches the observer after everything the sender sent before it.
    bool barrier(MemberClient* from, MemberClient* observer)
    {
        // The counter keeps an earlier barrier line from ending this wait too soon.
        const QByteArray line = from->nick + ": barrier " + QByteArray::number(++m_barrier);
        from->send(Msg::Chat, str(line));
        // Tests call this before checking that something did not arrive: once the observer sees
        // the marker, the sender's earlier packets have been handled, so an absence is a real
        // refusal and not a delay.
        return test::waitUntil([&] { return observer->lines(Msg::Chat).contains(line); });
    }

    // The two players of a started match, with first and second arranged by the first-move flag in
    // a's Ini.
    struct Started
    {
        MemberClient* a;
        MemberClient* b;
        qint16 number;
        MemberClient* first;
        MemberClient* second;
    };

    // Both members ask for board 1 with the same variant, so whichever arrives second sits down at
    // the first one's board. Waiting for both Ini packets makes sure each side has the match
    // number before the caller goes on.
    Started startGomoku(MemberClient* a, MemberClient* b, quint8 variant = 1)
    {
        a->sendWithMember(Msg::PiskvorIni, 1, QByteArray(1, char(variant)));
        b->sendWithMember(Msg::PiskvorIni, 1, QByteArray(1, char(variant)));
        a->waitFor(Msg::PiskvorIni);
        b->waitFor(Msg::PiskvorIni);
        const Ini ia = parseIni(a->ofType(Msg::PiskvorIni).last());
        // Only a's Ini is read; boardListAndGomokuMatch checks that the two sides get opposite
        // first flags and the same number.
        return {a, b, ia.number, ia.first ? a : b, ia.first ? b : a};
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        ServerOptions options;
        options.passwordIterations = 1000; // the stored format is tested, not the cost
        options.limits.chat = {};          // floods of lines are the point of some tests here
        options.limits.boardTakes = {};    // and forty matches in a row
        options.matchGraceSeconds = 0;     // a lost connection ends its matches at once, as a logout does
        // The server gets these options before it opens the database and listens.
        m_server = std::make_unique<LocalServer>(options);
        QVERIFY(m_server->openDatabase(dbPath()));
        // Port 0 lets the system pick a free port; listen returns the chosen one, and 0 means it
        // failed.
        m_port = m_server->listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_port != 0);
    }

    // Clients are deleted first so their sockets close while the server still exists, and the
    // server goes before the directory that holds its database file.
    void cleanup()
    {
        qDeleteAll(m_clients);
        m_clients.clear();
        m_server.reset();
        m_dir.reset();
    }

    // Registration also logs the member in and returns its record with the server's view of the
    // fields.
    void registrationLogsInWithBlankPassword()
    {
        MemberClient* jano = connectClient();
        QVERIFY(jano->registerAs("jano", "tajne123", "Jano", 12));
        QVERIFY(jano->member > 0);
        QCOMPARE(jano->record.text(MemberRecord::Nick), QByteArray("Jano"));
        // The login name comes back upper-cased although it was typed as "jano".
        QCOMPARE(jano->record.text(MemberRecord::LoginName), QByteArray("JANO"));
        QCOMPARE(jano->record.picture(), qint16(12));
        // The password field travels back blank: no length and no leftover bytes.
        QCOMPARE(jano->record.bytes().mid(MemberRecord::Password, 11), QByteArray(11, '\0'));
        QCOMPARE(jano->record.rights(), quint8(0));
        QVERIFY(jano->record.mayComplain());
        // The login answer asks for an acknowledgement.
        QVERIFY(jano->ofType(Msg::RegistOK).first().sequence() <= 0);
    }

    // The password is registered as "tajne12345xyz", so the stored one is "TAJNE12345"; the rows
    // probe that ten-character cut, letter case, a shorter prefix, an empty password and an
    // unknown name.
    void login_data()
    {
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << QByteArray("JANO") << QByteArray("TAJNE12345") << true;
        QTest::newRow("lower case, as typed") << QByteArray("jano") << QByteArray("tajne12345") << true;
        QTest::newRow("wrong password") << QByteArray("JANO") << QByteArray("TAJNE12346") << false;
        QTest::newRow("first nine only") << QByteArray("JANO") << QByteArray("TAJNE1234") << false;
        QTest::newRow("empty password") << QByteArray("JANO") << QByteArray() << false;
        QTest::newRow("unknown name") << QByteArray("FERO") << QByteArray("TAJNE12345") << false;
    }

    // The first session logs out and the test waits for zero members online, so the second login
    // never meets a live session of the same member.
    void login()
    {
        QFETCH(QByteArray, login);
        QFETCH(QByteArray, password);
        QFETCH(bool, accepted);
        // Typed longer than ten: the form stores and sends only the first ten.
        MemberClient* first = connectClient();
        QVERIFY(first->registerAs("jano", "tajne12345xyz", "Jano"));
        first->send(Msg::Odhlas);
        QVERIFY(test::waitUntil([&] { return m_server->onlineCount() == 0; }));
        MemberClient* c = connectClient();
        const bool ok = c->loginAs(login, password);
        QCOMPARE(ok, accepted);
        if (ok) {
            QCOMPARE(c->member, first->member);
            QCOMPARE(c->record.bytes().mid(MemberRecord::Password, 11), QByteArray(11, '\0'));
        } else {
            // A refused login gets exactly one PrihlasFail and leaves nobody online.
            QCOMPARE(c->countOf(Msg::PrihlasFail), 1);
            QCOMPARE(m_server->onlineCount(), 0);
        }
    }

    // Jano is registered first in every row, so the rows test clashes with an existing member as
    // well as bad input.
    void duplicatesAndBadNicksRefused_data()
    {
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QByteArray>("nick");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("answer");
        QTest::newRow("login name taken")
            << QByteArray("jano") << QByteArray("Iny") << QByteArray("heslo") << int(Msg::RegistFailName);
        QTest::newRow("nick taken, other case")
            << QByteArray("fero") << QByteArray("JANO") << QByteArray("heslo") << int(Msg::RegistFailNick);
        QTest::newRow("nick with colon")
            << QByteArray("fero") << QByteArray("Fe:ro") << QByteArray("heslo") << int(Msg::RegistFailNick);
        QTest::newRow("nick of the server")
            << QByteArray("fero") << QByteArray("zorvan") << QByteArray("heslo") << int(Msg::RegistFailNick);
        // An empty login name is refused with the name answer, not the nick answer.
        QTest::newRow("empty login name")
            << QByteArray() << QByteArray("Fero") << QByteArray("heslo") << int(Msg::RegistFailName);
        // A three-letter password is refused with a plain Message rather than one of the
        // RegistFail answers.
        QTest::newRow("short password")
            << QByteArray("fero") << QByteArray("Fero") << QByteArray("abc") << int(Msg::Message);
        QTest::newRow("accepted") << QByteArray("fero") << QByteArray("Fero") << QByteArray("heslo")
                                  << int(Msg::RegistOK);
    }

    // The expected answer must arrive exactly once, and RegistOK only in the accepted row.
    void duplicatesAndBadNicksRefused()
    {
        QFETCH(QByteArray, login);
        QFETCH(QByteArray, nick);
        QFETCH(QByteArray, password);
        QFETCH(int, answer);
        QVERIFY(connectClient()->registerAs("jano", "heslo", "Jano"));
        MemberClient* c = connectClient();
        QCOMPARE(c->registerAs(login, password, nick), answer == Msg::RegistOK);
        QCOMPARE(c->countOf(qint16(answer)), 1);
        QCOMPARE(c->countOf(Msg::RegistOK), answer == Msg::RegistOK ? 1 : 0);
    }

    // Two members with the same password let the test compare salts and hashes between rows.
    void passwordStoredOnlyAsSaltedHash()
    {
        QVERIFY(connectClient()->registerAs("jano", "zlatymesec", "Jano"));
        QVERIFY(connectClient()->registerAs("fero", "zlatymesec", "Fero"));
        // A second connection under its own name "inspect" reads the same file while the server
        // keeps its own.
        QVERIFY(test::openTestDatabase(QStringLiteral("inspect"), dbPath()));
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("inspect"), false);
        {
            QSqlQuery all(db);
            QVERIFY(all.exec(QStringLiteral("SELECT * FROM members")));
            QList<QByteArray> hashes;
            QList<QByteArray> salts;
            int rows = 0;
            while (all.next()) {
                ++rows;
                for (int i = 0; i < all.record().count(); ++i) {
                    const QByteArray value = all.value(i).toByteArray();
                    // Every column of every row is checked for the password in either case, with
                    // the column name as the failure message.
                    QVERIFY2(!value.contains("ZLATYMESEC") && !value.contains("zlatymesec"),
                             qPrintable(all.record().fieldName(i)));
                }
                hashes.append(all.value(QStringLiteral("hash")).toByteArray());
                salts.append(all.value(QStringLiteral("salt")).toByteArray());
                // The iterations column holds the passwordIterations option from init.
                QCOMPARE(all.value(QStringLiteral("iterations")).toInt(), 1000);
            }
            QCOMPARE(rows, 2);
            // Hashes are 32 bytes and salts 16 bytes long.
            QCOMPARE(hashes[0].size(), 32);
            QCOMPARE(salts[0].size(), 16);
            // The same password under two salts gives two hashes.
            QVERIFY(hashes[0] != hashes[1]);
            QVERIFY(salts[0] != salts[1]);
        }
        // The query's scope has ended and db is emptied before removeDatabase, so no handle to the
        // connection is left when it is removed.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    }

    // Checks the default iteration count and how verify behaves, without going through the server.
    void defaultCostIsCurrent()
    {
        QVERIFY(PasswordHash::kDefaultIterations >= 600000);
        const PasswordHash h = PasswordHash::make("HESLO", 1000);
        QVERIFY(h.verify("HESLO"));
        // One trailing blank is enough to fail, so verify compares the whole password.
        QVERIFY(!h.verify("HESLO "));
        // A default-constructed hash accepts nothing, not even an empty password.
        QVERIFY(!PasswordHash().verify(""));
    }

    // Two logins, then a logout, watched through member lists, presence lines and the login
    // history.
    void presenceListsAndLines()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        // Everyone on line gets the new list on every login.
        QVERIFY(jano->waitFor(Msg::Klienti, 2));
        // Both lists name Fero before Jano, even though Jano logged in first.
        QCOMPARE(MemberClient::strings(jano->ofType(Msg::Klienti).last()),
                 (QList<QByteArray>{"Fero", "Jano"}));
        QCOMPARE(MemberClient::strings(fero->ofType(Msg::Klienti).last()),
                 (QList<QByteArray>{"Fero", "Jano"}));
        QVERIFY(jano->lines(Msg::Chat).contains(sk("Fero: Prihlásenie")));
        // The history a new member gets already holds both logins, in order.
        QVERIFY(fero->waitFor(Msg::HistPrihlas));
        const QList<QByteArray> history = MemberClient::strings(fero->ofType(Msg::HistPrihlas).last());
        QCOMPARE(history.size(), 2);
        QVERIFY(history[0].endsWith(sk("  Jano: Prihlásenie")));
        QVERIFY(history[1].endsWith(sk("  Fero: Prihlásenie")));
        // Each history entry starts with a 19-character timestamp in this format, followed by two
        // blanks and the presence line.
        QVERIFY(QDateTime::fromString(QString::fromLatin1(history[0].left(19)),
                                      QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                    .isValid());
        // The HistPrihlas comes after the presence line, so the client's list is not doubled.
        const QList<Packet>& got = fero->received();
        // Indexes of the last HistPrihlas and of the last "Fero: Prihlásenie" line in the order
        // Fero received them.
        int histAt = -1, lineAt = -1;
        for (int i = 0; i < got.size(); ++i) {
            if (got[i].type() == Msg::HistPrihlas)
                histAt = i;
            if (got[i].type() == Msg::Chat && MemberClient::lineText(got[i]) == sk("Fero: Prihlásenie"))
                lineAt = i;
        }
        QVERIFY(lineAt >= 0 && histAt > lineAt);

        // A logout sends a third list without Fero, a logout line, and drops the online count to
        // one.
        fero->send(Msg::Odhlas);
        QVERIFY(jano->waitFor(Msg::Klienti, 3));
        QCOMPARE(MemberClient::strings(jano->ofType(Msg::Klienti).last()), QList<QByteArray>{"Jano"});
        QVERIFY(test::waitUntil([&] { return jano->lines(Msg::Chat).contains(sk("Fero: Odhlásenie")); }));
        QCOMPARE(m_server->onlineCount(), 1);
    }

    // A public line reaches all three members, including the sender, with a timestamp and the
    // sender's picture attached.
    void publicChatReachesEveryoneWithTimeAndFace()
    {
        MemberClient* jano = member("Jano", 21);
        MemberClient* fero = member("Fero");
        MemberClient* zuza = member("Zuza");
        // The accepted time window is one second wide on each side of the send.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        jano->send(Msg::Chat, str("Jano: ahoj všetci"));
        for (MemberClient* c : {jano, fero, zuza}) {
            QVERIFY(test::waitUntil([&] { return c->lines(Msg::Chat).contains("Jano: ahoj všetci"); }));
            for (const Packet& p : c->ofType(Msg::Chat)) {
                if (MemberClient::lineText(p) != "Jano: ahoj všetci")
                    continue;
                PayloadReader r(p.payload);
                QByteArray line;
                double when = 0;
                qint16 face = 0;
                // The payload is exactly the line, a day-number double and the 16-bit face, with
                // nothing after them.
                QVERIFY(r.ReadStr(line) && r.ReadDouble(when) && r.ReadInt16(face) && r.atEnd());
                // The face is the picture Jano registered with (21).
                QCOMPARE(face, qint16(21));
                QVERIFY(fromDayNumber(when) >= before);
                QVERIFY(fromDayNumber(when) <= QDateTime::currentDateTime().addSecs(1));
            }
        }
    }

    // Each row is a line Jano must not be able to send; memberField 1 puts Fero's member number in
    // the header instead of Jano's.
    void chatLinesSpeakOnlyForTheSender_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint32>("memberField");
        QTest::newRow("another nick") << QByteArray("Fero: ja som Fero") << 0;
        QTest::newRow("no colon") << QByteArray("Jano ahoj") << 0;
        // A line may not start with a presence notice for someone else, even behind the sender's
        // own nick.
        QTest::newRow("fake login notice") << sk("Jano: Fero: Prihlásenie") << 0;
        QTest::newRow("fake logout notice") << sk("Jano: Fero: Odhlásenie") << 0;
        QTest::newRow("another member's number") << QByteArray("Jano: ahoj") << 1;
        QTest::newRow("group the sender is not in") << QByteArray("Tajna\x05Jano: ahoj") << 0;
    }

    void chatLinesSpeakOnlyForTheSender()
    {
        QFETCH(QByteArray, line);
        QFETCH(qint32, memberField);
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        // This makes Fero a member of group Tajna, which Jano has not joined; waiting for the
        // answer makes sure the group exists before Jano's line.
        fero->send(Msg::ICQChannel, str("\x02Tajna"));
        QVERIFY(fero->waitFor(Msg::ICQChannel));
        jano->sendWithMember(Msg::Chat, memberField ? fero->member : jano->member, str(line));
        QVERIFY(barrier(jano, fero));
        QVERIFY(!fero->lines(Msg::Chat).contains(line));
        // Both the plain form and the group-prefixed form must be absent from Fero's lines.
        QVERIFY(!fero->lines(Msg::Chat).contains(QByteArray("Tajna\x05") + line));
    }

    // A "sender->target:" line goes to the target and back to the sender, and to no one else.
    void privateLineToTheNamedMemberAndBack()
    {
        MemberClient* jano = member("Jano", 3);
        MemberClient* fero = member("Fero");
        MemberClient* zuza = member("Zuza");
        const QByteArray line = "Jano->Fero:  tajomstvo";
        jano->send(Msg::ICQ, str(line));
        QVERIFY(fero->waitFor(Msg::ICQ));
        QVERIFY(jano->waitFor(Msg::ICQ));
        QCOMPARE(fero->lines(Msg::ICQ), QList<QByteArray>{line});
        QCOMPARE(jano->lines(Msg::ICQ), QList<QByteArray>{line});
        QVERIFY(barrier(jano, zuza));
        // Zuza is neither sender nor target, so after the barrier she must have no ICQ line at
        // all.
        QCOMPARE(zuza->countOf(Msg::ICQ), 0);

        // Sent in another's name: refused.
        zuza->send(Msg::ICQ, str("Jano->Fero: podvrh"));
        QVERIFY(barrier(zuza, fero));
        // Fero's count stays at the one real line, so Zuza's forged one was dropped.
        QCOMPARE(fero->countOf(Msg::ICQ), 1);

        // To someone not on line: the sender is told.
        jano->send(Msg::ICQ, str("Jano->Duch: haló"));
        // The answer for a member who is not online is the sender's second ICQ line.
        QVERIFY(jano->waitFor(Msg::ICQ, 2));
        QVERIFY(jano->lines(Msg::ICQ).last().startsWith("Zorvan->Jano: Duch "));
    }

    // Covers public groups, private talks between two members, and leaving a group, checking each
    // time who gets a line.
    void groupsAndPrivateTalks()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        MemberClient* zuza = member("Zuza");
        jano->send(Msg::ICQChannel, str("\x01Moja Skupina"));
        QVERIFY(jano->waitFor(Msg::ICQChannel));
        // The group's creator gets its caption back with the same leading byte.
        QCOMPARE(jano->lines(Msg::ICQChannel), QList<QByteArray>{"\x01Moja Skupina"});
        // A public group is announced in the main room.
        QVERIFY(test::waitUntil([&] {
            return zuza->lines(Msg::Chat).contains("Zorvan: Vznikla verejn\xe1 skupina Moja Skupina");
        }));
        // Joined by its name with other blanks and letter case: the tab gets the group's caption.
        fero->send(Msg::ICQChannel, str("\x01mojaskupina"));
        QVERIFY(fero->waitFor(Msg::ICQChannel));
        // The caption comes back as it was first written, not as Fero typed it.
        QCOMPARE(fero->lines(Msg::ICQChannel), QList<QByteArray>{"\x01Moja Skupina"});
        // Joining twice opens no second tab.
        fero->send(Msg::ICQChannel, str("\x01Moja Skupina"));

        // The literal is split because a hex escape takes in the hex digits after it, and "\x05F"
        // would swallow the F of Fero.
        const QByteArray groupLine = "Moja Skupina\x05"
                                     "Fero: v skupine";
        fero->send(Msg::Chat, str(groupLine));
        QVERIFY(test::waitUntil([&] { return jano->lines(Msg::Chat).contains(groupLine); }));
        QVERIFY(test::waitUntil([&] { return fero->lines(Msg::Chat).contains(groupLine); }));
        // Zuza has not joined the group, so she must not get its line.
        QVERIFY(barrier(fero, zuza));
        QVERIFY(!zuza->lines(Msg::Chat).contains(groupLine));
        QCOMPARE(fero->countOf(Msg::ICQChannel), 1);

        // A private talk: both get the same caption, opener first.
        zuza->send(Msg::ICQChannel, str("\x03Jano"));
        // The caption of a private talk is both nicks with the opener first, separated by \x06;
        // group lines put the caption before a \x05.
        const QByteArray talk = "Zuza\x06Jano";
        QVERIFY(test::waitUntil([&] { return jano->lines(Msg::ICQChannel).contains("\x03" + talk); }));
        QVERIFY(test::waitUntil([&] { return zuza->lines(Msg::ICQChannel).contains("\x03" + talk); }));
        const QByteArray talkLine = talk + "\x05"
                                           "Jano: len pre teba";
        jano->send(Msg::Chat, str(talkLine));
        QVERIFY(test::waitUntil([&] { return zuza->lines(Msg::Chat).contains(talkLine); }));
        QVERIFY(barrier(jano, fero));
        QVERIFY(!fero->lines(Msg::Chat).contains(talkLine));

        // Switched off: no more lines of that group.
        fero->send(Msg::ICQChannel, str("\x04Moja Skupina"));
        QVERIFY(barrier(fero, jano));
        const QByteArray after = "Moja Skupina\x05"
                                 "Jano: uz nie si tu";
        jano->send(Msg::Chat, str(after));
        QVERIFY(test::waitUntil([&] { return jano->lines(Msg::Chat).contains(after); }));
        QVERIFY(barrier(jano, fero));
        QVERIFY(!fero->lines(Msg::Chat).contains(after));
    }

    // Only a member with moderator rights may send a Message; the text before \x05 names the
    // recipient, and an empty name means everyone.
    void importantMessageOnlyFromModerator()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        jano->send(Msg::Message, str("\x05Pozor"));
        // Jano has no rights yet, so nothing may reach Fero.
        QVERIFY(barrier(jano, fero));
        QCOMPARE(fero->countOf(Msg::Message), 0);

        // Rights are granted through the server's member store by the upper-cased login name; a
        // fresh login then reads them back in its record.
        QVERIFY(m_server->members().grantRights("LJANO", 2));
        MemberClient* moderator = connectClient();
        QVERIFY(moderator->loginAs("LJano", "hesloJano"));
        QVERIFY(moderator->record.canModerate());
        moderator->send(Msg::Message, str("\x05Pozor, všetci"));
        QVERIFY(fero->waitFor(Msg::Message));
        // Recipients get only the text after the \x05.
        QCOMPARE(fero->lines(Msg::Message), QList<QByteArray>{"Pozor, všetci"});
        moderator->send(Msg::Message, str("Fero\x05Len tebe"));
        QVERIFY(fero->waitFor(Msg::Message, 2));
        QCOMPARE(fero->lines(Msg::Message).last(), QByteArray("Len tebe"));
        QVERIFY(barrier(moderator, moderator));
        // The moderator gets its own broadcast but not the line sent to Fero alone.
        QCOMPARE(moderator->lines(Msg::Message), QList<QByteArray>{"Pozor, všetci"});
        // A moderator may speak into a group without sitting in it.
        fero->send(Msg::ICQChannel, str("\x02Kruzok"));
        QVERIFY(fero->waitFor(Msg::ICQChannel));
        moderator->send(Msg::Chat, str("Kruzok\x05Jano: oznam"));
        QVERIFY(test::waitUntil([&] { return fero->lines(Msg::Chat).contains("Kruzok\x05Jano: oznam"); }));
        // ... but not into a private talk of others.
        MemberClient* zuza = member("Zuza");
        fero->send(Msg::ICQChannel, str("\x03Zuza"));
        QVERIFY(zuza->waitFor(Msg::ICQChannel));
        // A line into the private talk of Fero and Zuza, which the moderator is not part of, must
        // not reach Zuza.
        moderator->send(Msg::Chat, str("Fero\x06Zuza\x05Jano: pocuvam"));
        QVERIFY(barrier(moderator, zuza));
        QVERIFY(!zuza->lines(Msg::Chat).contains("Fero\x06Zuza\x05Jano: pocuvam"));
    }

    // Logging in the same member again ends the older connection's session.
    void secondLoginEndsTheFirst()
    {
        MemberClient* first = member("Jano");
        MemberClient* watcher = member("Fero");
        MemberClient* second = connectClient();
        QVERIFY(second->loginAs("LJano", "hesloJano"));
        QVERIFY(first->waitFor(Msg::Odhlas));
        // Two online: Fero and the new Jano connection; the old one no longer counts.
        QCOMPARE(m_server->onlineCount(), 2);
        // Lines now reach the new connection only.
        watcher->send(Msg::Chat, str("Fero: kto si?"));
        QVERIFY(test::waitUntil([&] { return second->lines(Msg::Chat).contains("Fero: kto si?"); }));
        QVERIFY(!first->lines(Msg::Chat).contains("Fero: kto si?"));
        // The old connection no longer speaks for the member.
        first->sendWithMember(Msg::Chat, first->member, str("Jano: duch"), -5);
        QVERIFY(first->waitFor(Msg::Ack)); // handled by now
        QVERIFY(barrier(watcher, watcher));
        QVERIFY(!watcher->lines(Msg::Chat).contains("Jano: duch"));
    }

    // A member sends a Regist while logged in to change its record; the server takes the nick and
    // password from it but keeps its own fields.
    void reRegistrationKeepsServerFields()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        MemberRecord changed = jano->record;
        changed.setText(MemberRecord::Nick, "Janko");
        changed.setText(MemberRecord::Password, "NOVEHESLO");
        changed.setText(MemberRecord::Team, "Moj tim");
        QByteArray raw = changed.bytes();
        // The rights byte is set to all ones in the raw record, past what setText would allow.
        raw[MemberRecord::Rights] = char(0xFF); // no member grants itself rights
        jano->send(Msg::Regist, raw);
        // The count 2 skips the RegistOK from the original registration.
        QVERIFY(jano->waitFor(Msg::RegistOK, 2));
        const MemberRecord back = MemberRecord::fromBytes(jano->ofType(Msg::RegistOK).last().payload);
        QCOMPARE(jano->ofType(Msg::RegistOK).last().member(), jano->member);
        QCOMPARE(back.text(MemberRecord::Nick), QByteArray("Janko"));
        QCOMPARE(back.rights(), quint8(0));
        // The team the member sent is not kept; it comes back empty.
        QCOMPARE(back.text(MemberRecord::Team), QByteArray());
        QCOMPARE(back.text(MemberRecord::Password), QByteArray());
        // The new nick reaches the other members through a fresh Klienti list.
        QVERIFY(test::waitUntil([&] {
            return !fero->ofType(Msg::Klienti).isEmpty() &&
                   MemberClient::strings(fero->ofType(Msg::Klienti).last()).contains("Janko");
        }));
        MemberClient* again = connectClient();
        // The changed password works, typed in lower case like the login rows.
        QVERIFY(again->loginAs("LJano", "noveheslo"));
    }

    // Goes through the board list, waiting on a board, being paired, relaying a move and ending
    // the match, with Zuza watching the lists.
    void boardListAndGomokuMatch()
    {
        MemberClient* jano = member("Jano", 11);
        MemberClient* fero = member("Fero", 22);
        MemberClient* zuza = member("Zuza");
        // With member field 4 the Ini asks for the board list, which comes back as PiskvorSel;
        // "----------" marks a free board, and three of them are free here.
        jano->sendWithMember(Msg::PiskvorIni, 4, str("Jano"));
        QVERIFY(jano->waitFor(Msg::PiskvorSel));
        QCOMPARE(MemberClient::strings(jano->ofType(Msg::PiskvorSel).last()),
                 (QList<QByteArray>{"----------", "----------", "----------"}));

        // Jano waits at board 2 with variant 3; Zuza's list then shows one entry with state 0
        // (waiting), kind 0, variant 3 and nick Jano.
        jano->sendWithMember(Msg::PiskvorIni, 2, QByteArray(1, '\x03'));
        QVERIFY(zuza->waitFor(Msg::Suboje, 2));
        QCOMPARE(parseMatches(zuza->ofType(Msg::Suboje).last()), (QList<MatchLine>{{0, 0, 3, "Jano", {}}}));

        fero->sendWithMember(Msg::PiskvorIni, 4, str("Fero"));
        QVERIFY(fero->waitFor(Msg::PiskvorSel));
        // An occupied board shows the waiting nick followed by its variant byte, while a free one
        // is only the dash string, so the payload is compared whole instead of through strings().
        QCOMPARE(fero->ofType(Msg::PiskvorSel).last().payload, PayloadWriter()
                                                                   .WriteStr("----------")
                                                                   .WriteStr("Jano")
                                                                   .WriteByte(3)
                                                                   .WriteStr("----------")
                                                                   .take());

        // Fero asks for the same board with the same variant, so the match starts.
        fero->sendWithMember(Msg::PiskvorIni, 2, QByteArray(1, '\x03'));
        QVERIFY(jano->waitFor(Msg::PiskvorIni));
        QVERIFY(fero->waitFor(Msg::PiskvorIni));
        const Ini forJano = parseIni(jano->ofType(Msg::PiskvorIni).last());
        const Ini forFero = parseIni(fero->ofType(Msg::PiskvorIni).last());
        QVERIFY(forJano.number > 0);
        QCOMPARE(forJano.number, forFero.number);
        QCOMPARE(forJano.variant, quint8(3));
        QCOMPARE(forFero.variant, quint8(3));
        QCOMPARE(forJano.opponent, QByteArray("Fero"));
        QCOMPARE(forFero.opponent, QByteArray("Jano"));
        QCOMPARE(forJano.opponentPicture, qint16(22));
        QCOMPARE(forFero.opponentPicture, qint16(11));
        // Exactly one of the two is marked to move first.
        QVERIFY(forJano.first != forFero.first);
        QVERIFY(test::waitUntil([&] {
            const QList<MatchLine> list = parseMatches(zuza->ofType(Msg::Suboje).last());
            return list.size() == 1 && list[0].state == 1;
        }));
        const MatchLine running = parseMatches(zuza->ofType(Msg::Suboje).last()).first();
        // In a running entry nick1 is the member who moves first.
        QCOMPARE(running.nick1, forJano.first ? QByteArray("Jano") : QByteArray("Fero"));
        QCOMPARE(running.nick2, forJano.first ? QByteArray("Fero") : QByteArray("Jano"));
        // The board is free again.
        zuza->sendWithMember(Msg::PiskvorIni, 4, str("Zuza"));
        QVERIFY(zuza->waitFor(Msg::PiskvorSel));
        QCOMPARE(MemberClient::strings(zuza->ofType(Msg::PiskvorSel).last()),
                 (QList<QByteArray>{"----------", "----------", "----------"}));

        // A move goes to the opponent only, with the match number in front.
        const qint16 number = forJano.number;
        // The move begins with the sender's nick; the bytes after it are passed on and not read by
        // the server checks here.
        const QByteArray move = QByteArray("Jano") + char(33) + char(5) + char(0) + "297";
        jano->sendWithMember(Msg::Matboj, number, str(move));
        QVERIFY(fero->waitFor(Msg::Matboj));
        // The opponent receives the match number as two little-endian bytes in front of the move.
        QByteArray expected(2, '\0');
        qToLittleEndian<qint16>(number, expected.data());
        QCOMPARE(MemberClient::lineText(fero->ofType(Msg::Matboj).last()), expected + move);
        QVERIFY(barrier(jano, jano));
        // The mover gets no copy of its own move.
        QCOMPARE(jano->countOf(Msg::Matboj), 0);

        // The loser reports; the winner is told and the list empties.
        fero->send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(0).take());
        QVERIFY(jano->waitFor(Msg::KoniecMatboj));
        QCOMPARE(jano->ofType(Msg::KoniecMatboj).last().payload,
                 PayloadWriter().WriteInt32(number).WriteByte(0).WriteByte(0).take());
        QVERIFY(test::waitUntil([&] { return zuza->ofType(Msg::Suboje).last().payload.isEmpty(); }));
        QCOMPARE(fero->countOf(Msg::KoniecMatboj), 0);
    }

    // With 40 rounds the test accepts 6 to 34 first moves for Jano, which fails only a heavily
    // lopsided choice.
    void firstSideIsFair()
    {
        // Over many matches the waiting member moves first about half of the time.
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        int janoFirst = 0;
        const int rounds = 40;
        for (int i = 0; i < rounds; ++i) {
            // Clearing the received packets makes waitFor and ofType see only this round's
            // packets.
            jano->clear();
            fero->clear();
            const Started s = startGomoku(jano, fero);
            QVERIFY(s.number > 0);
            janoFirst += s.first == jano ? 1 : 0;
            s.first->send(Msg::KoniecMatboj,
                          PayloadWriter().WriteInt32(s.number).WriteByte(0).WriteByte(0).take());
            // Waiting for the other side's end notice means the match is over before the next
            // round starts.
            QVERIFY(s.second->waitFor(Msg::KoniecMatboj));
        }
        QVERIFY2(janoFirst > 5 && janoFirst < rounds - 5, qPrintable(QString::number(janoFirst)));
    }

    // Moves and match messages from anyone but the real players, or for a match that does not
    // exist, must reach no one and must leave the match running.
    void movesOnlyFromTheMatchPlayers()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        MemberClient* zuza = member("Zuza");
        const Started s = startGomoku(jano, fero);
        const QByteArray zuzaMove = QByteArray("Zuza") + char(1) + char(1) + char(0) + "300";
        zuza->sendWithMember(Msg::Matboj, s.number, str(zuzaMove));
        // Posing as a player: the nick inside the move is not the sender's.
        const QByteArray forged = QByteArray("Fero") + char(2) + char(2) + char(0) + "300";
        // Jano does play in the match, but the move carries Fero's nick.
        jano->sendWithMember(Msg::Matboj, s.number, str(forged));
        // A match that does not exist.
        jano->sendWithMember(Msg::Matboj, s.number + 1,
                             str(QByteArray("Jano") + char(3) + char(3) + char(0) + "300"));
        // Zuza, not a player, tries to end the match, offer a draw and complain.
        zuza->send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(s.number).WriteByte(0).WriteByte(0).take());
        zuza->send(Msg::Remiza, PayloadWriter().WriteInt32(s.number).take());
        zuza->send(Msg::MatbojStazuj, PayloadWriter().WriteInt32(s.number).WriteStr("x").take());
        // One barrier per sender and player, so every junk packet has been handled before the
        // counts are read.
        QVERIFY(barrier(zuza, fero));
        QVERIFY(barrier(jano, fero));
        QVERIFY(barrier(zuza, jano));
        for (MemberClient* c : {jano, fero}) {
            QCOMPARE(c->countOf(Msg::Matboj), 0);
            QCOMPARE(c->countOf(Msg::KoniecMatboj), 0);
            QCOMPARE(c->countOf(Msg::Remiza), 0);
            QCOMPARE(c->countOf(Msg::MatbojStazuj), 0);
        }
        // The match is still in the server's table, so none of the junk ended it.
        QVERIFY(m_server->boards().matches().count(s.number));
    }

    // A draw offer is passed to the opponent, and a complaint ends the match and is stored.
    void drawOfferAndComplaint()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        const Started s = startGomoku(jano, fero);
        // The offer is sent with a 32-bit number but arrives as a two-byte little-endian one.
        jano->send(Msg::Remiza, PayloadWriter().WriteInt32(s.number).take());
        QVERIFY(fero->waitFor(Msg::Remiza));
        QByteArray number16(2, '\0');
        qToLittleEndian<qint16>(s.number, number16.data());
        QCOMPARE(fero->ofType(Msg::Remiza).last().payload, number16);

        const QByteArray complaint =
            PayloadWriter().WriteInt32(s.number).WriteStr("%SJano").WriteStr("nehra").take();
        fero->send(Msg::MatbojStazuj, complaint);
        QVERIFY(jano->waitFor(Msg::MatbojStazuj));
        QVERIFY(fero->waitFor(Msg::MatbojStazuj));
        // The accused member gets only the match number, and the match leaves the table.
        QCOMPARE(jano->ofType(Msg::MatbojStazuj).last().payload, PayloadWriter().WriteInt32(s.number).take());
        QVERIFY(!m_server->boards().matches().count(s.number));
        // Kept for a person to judge.
        QVERIFY(test::openTestDatabase(QStringLiteral("complaints"), dbPath()));
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("complaints"), false);
        {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT member, opponent, match, body FROM complaints")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), fero->member);
            QCOMPARE(q.value(1).toInt(), jano->member);
            QCOMPARE(q.value(2).toInt(), int(s.number));
            // The stored body is the payload after its first four bytes.
            QCOMPARE(q.value(3).toByteArray(), complaint.mid(4));
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("complaints"));
    }

    // Joining a waiting board needs its variant; each member gets at most one waiting board per
    // kind; an unknown variant is refused.
    void joiningNeedsTheWaitingVariant()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        // Jano waits at board 3 with variant 2.
        jano->sendWithMember(Msg::SachIni, 3, QByteArray(1, '\x02'));
        QVERIFY(fero->waitFor(Msg::Suboje, 2));
        // Same board but variant 1: no match starts.
        fero->sendWithMember(Msg::SachIni, 3, QByteArray(1, '\x01'));
        // Refused: the member sees the boards as they are now.
        QVERIFY(fero->waitFor(Msg::SachSel));
        QCOMPARE(MemberClient::strings(fero->ofType(Msg::SachSel).last()).at(2), QByteArray("Jano"));
        // One waiting board per kind and member; a variant the game does not have is refused too.
        jano->sendWithMember(Msg::SachIni, 1, QByteArray(1, '\x02'));
        QVERIFY(jano->waitFor(Msg::SachSel));
        fero->sendWithMember(Msg::TraxIni, 1, QByteArray(1, '\x03'));
        QVERIFY(fero->waitFor(Msg::TraxSel));
        // No SachIni means neither request started a match.
        QCOMPARE(jano->countOf(Msg::SachIni), 0);
        QCOMPARE(fero->countOf(Msg::SachIni), 0);
        // Withdrawn by closing the waiting window.
        jano->send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(0).WriteByte(2).WriteByte(0).take());
        QVERIFY(test::waitUntil([&] { return fero->ofType(Msg::Suboje).last().payload.isEmpty(); }));
    }

    // One row per game kind, named after its Ini message.
    void everyKindPairsOnItsOwnMessages_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind < kGameKinds; ++kind)
            QTest::newRow(MessageName(gameIniMessage(kind)).constData()) << kind;
    }

    // For each kind: board list, a pairing at board 1 with variant 2, the same number for both
    // sides, and the kind in the match list.
    void everyKindPairsOnItsOwnMessages()
    {
        QFETCH(int, kind);
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        const qint16 ini = gameIniMessage(kind);
        jano->sendWithMember(ini, 4, str("Jano"));
        QVERIFY(jano->waitFor(gameSelMessage(kind)));
        jano->sendWithMember(ini, 1, QByteArray(1, '\x02'));
        fero->sendWithMember(ini, 1, QByteArray(1, '\x02'));
        QVERIFY(jano->waitFor(ini));
        QVERIFY(fero->waitFor(ini));
        QCOMPARE(parseIni(jano->ofType(ini).last()).number, parseIni(fero->ofType(ini).last()).number);
        // value(0) gives an empty MatchLine if the list is empty, so a missing entry fails the
        // kind check instead of crashing.
        const MatchLine line = parseMatches(fero->ofType(Msg::Suboje).last()).value(0);
        QCOMPARE(int(line.kind), kind);
    }

    // A FormulIni board shows as kind 4 in the list, yet the withdraw with kind byte 0 takes it
    // back.
    void formuleWindowWithdrawsWithTheGomokuKind()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        jano->sendWithMember(Msg::FormulIni, 280, QByteArray(1, '\x01'));
        QVERIFY(fero->waitFor(Msg::Suboje, 2));
        QCOMPARE(parseMatches(fero->ofType(Msg::Suboje).last()).value(0).kind, quint8(4));
        jano->send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(0).WriteByte(0).WriteByte(0).take());
        QVERIFY(test::waitUntil([&] { return fero->ofType(Msg::Suboje).last().payload.isEmpty(); }));
    }

    // startGomoku has already paired them, so Jano's withdraw with number 0 meets a running match
    // and ends it.
    void closingWhileTheOpponentSatDownEndsThatMatch()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        const Started s = startGomoku(jano, fero);
        // Jano's waiting window closed before the Ini arrived: it withdraws with number 0.
        jano->send(Msg::KoniecMatboj, PayloadWriter().WriteInt32(0).WriteByte(0).WriteByte(0).take());
        QVERIFY(fero->waitFor(Msg::KoniecMatboj));
        // Fero gets the real match number although Jano sent 0.
        QCOMPARE(fero->ofType(Msg::KoniecMatboj).last().payload,
                 PayloadWriter().WriteInt32(s.number).WriteByte(0).WriteByte(0).take());
    }

    // A dropped connection ends the member's running match, withdraws its waiting board and logs
    // it out.
    void disconnectEndsTheMatchForTheOpponent()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        // Variant 2, so the waiting board below uses a different variant.
        const Started s = startGomoku(jano, fero, 2);
        jano->sendWithMember(Msg::PiskvorIni, 3, QByteArray(1, '\x01')); // and waits on another board
        // Lists are gathered per turn: wait for the one that shows both.
        QVERIFY(test::waitUntil([&] {
            return !fero->ofType(Msg::Suboje).isEmpty() && parseMatches(fero->ofType(Msg::Suboje).last()).size() == 2;
        }));
        // With matchGraceSeconds at 0 the server ends the match as soon as it sees the socket
        // close.
        jano->disconnectNow();
        QVERIFY(fero->waitFor(Msg::KoniecMatboj));
        QCOMPARE(fero->ofType(Msg::KoniecMatboj).last().payload,
                 PayloadWriter().WriteInt32(s.number).WriteByte(0).WriteByte(0).take());
        // The list goes empty, so the waiting board at 3 is gone as well.
        QVERIFY(test::waitUntil([&] { return fero->ofType(Msg::Suboje).last().payload.isEmpty(); }));
        QVERIFY(test::waitUntil([&] { return fero->lines(Msg::Chat).contains(sk("Jano: Odhlásenie")); }));
        QCOMPARE(MemberClient::strings(fero->ofType(Msg::Klienti).last()), QList<QByteArray>{"Fero"});
        // The server has also released the dropped socket, leaving only Fero's.
        QVERIFY(test::waitUntil([&] { return m_server->connectionCount() == 1; }));
    }

    // Rules for sequence numbers: which packets ask for an Ack, how an Ack is numbered, and that a
    // stray Ack changes nothing.
    void acknowledgements()
    {
        MemberClient* jano = member("Jano");
        const Packet ok = jano->ofType(Msg::RegistOK).last();
        QVERIFY(ok.sequence() <= 0);
        // The server's count of packets still waiting for an Ack goes back to zero, so the
        // RegistOK's Ack must have reached it.
        QTRY_COMPARE(m_server->awaitingAcks(), 0);
        // A stray Ack changes nothing.
        jano->sendWithMember(Msg::Ack, jano->member, {}, -77);
        // A packet from the client that asks for an Ack gets one with the same number.
        jano->sendWithMember(Msg::Chat, jano->member, str(sk("Jano: potvrď")), -3);
        QVERIFY(jano->waitFor(Msg::Ack));
        // The Ack carries the same number the client used.
        QCOMPARE(jano->ofType(Msg::Ack).last().sequence(), qint16(-3));
        QVERIFY(test::waitUntil([&] { return jano->lines(Msg::Chat).contains(sk("Jano: potvrď")); }));
        // Everything else the server sends carries a positive number.
        for (const Packet& p : jano->received())
            if (p.type() != Msg::RegistOK && p.type() != Msg::Ack)
                QVERIFY(p.sequence() > 0);
        QVERIFY(jano->isConnected());
    }

    // Drives the client's own TSession, not MemberClient, against the server.
    void clientSessionLogsInAndAcknowledges()
    {
        QVERIFY(connectClient()->registerAs("jano", "heslo", "Jano"));
        QTRY_COMPARE(m_server->awaitingAcks(), 0);
        TSession session;
        ServerEndpoint endpoint;
        endpoint.port = m_port;
        session.setEndpoint(endpoint);
        QList<Packet> got;
        qint32 memberNumber = -1;
        // Every received packet is acknowledged through the session, and PrihlasOk supplies the
        // member number used for later packets.
        connect(&session, &TSession::packetReceived, this, [&](const Packet& p) {
            session.acknowledge(p, memberNumber);
            if (p.type() == Msg::PrihlasOk)
                memberNumber = p.member();
            got.append(p);
        });
        session.activate();
        // The session must be up before a packet is queued.
        QVERIFY(test::waitUntil([&] { return session.hasSession(); }));
        session.QueuePacket(Msg::Prihlas, -1, 0, 2, MemberClient::loginPayload("jano", "heslo"));
        // The window's timer drives the session; call its handler instead of waiting for it.
        QVERIFY(test::waitUntil([&] {
            session.tick();
            return memberNumber > 0;
        }));
        // Right after login the server waits for exactly one Ack, for its login answer; the next
        // ticks send it.
        QCOMPARE(m_server->awaitingAcks(), 1);
        QVERIFY(test::waitUntil([&] {
            session.tick();
            return m_server->awaitingAcks() == 0;
        }));
        QCOMPARE(m_server->onlineCount(), 1);
        // A chat line queued through the session comes back among the received packets.
        session.QueuePacket(Msg::Chat, memberNumber, 0, 3, str("Jano: cez relaciu"));
        QVERIFY(test::waitUntil([&] {
            session.tick();
            for (const Packet& p : got)
                if (MemberClient::lineText(p) == "Jano: cez relaciu")
                    return true;
            return false;
        }));
    }

    // Rows of bad input; dropped says whether the server must close the connection or keep serving
    // it.
    void badStreamsDropOnlyTheirConnection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("dropped");
        // Four bytes at offset 8 of a valid frame are overwritten so that it claims a payload
        // length past the limit, as the row name says.
        QTest::newRow("length over 65000")
            << makePacket(Msg::Chat, 1, 2, {}).toBytes().replace(8, 4, QByteArray("\x00\x00\x01\x00", 4))
            << true;
        QTest::newRow("negative length")
            << QByteArray("\x07\x00\x00\x00\x01\x00\x00\x00\xff\xff\xff\xff\x02\x00", 14) << true;
        // Unknown and negative types are ignored without closing the connection.
        QTest::newRow("unknown type") << makePacket(500, 1, 2, "abc").toBytes() << false;
        QTest::newRow("negative type") << makePacket(-1, 1, 2, "abc").toBytes() << false;
        QTest::newRow("short login") << makePacket(Msg::Prihlas, -1, 2,
                                                   "\x03"
                                                   "ab")
                                            .toBytes()
                                     << false;
        QTest::newRow("short registration")
            << makePacket(Msg::Regist, -1, 2, QByteArray(100, 'x')).toBytes() << false;
        QTest::newRow("string past the end") << makePacket(Msg::Chat, -1, 2,
                                                           "\xff"
                                                           "abc")
                                                    .toBytes()
                                             << false;
        // Five bytes, fewer than a full header.
        QTest::newRow("half a header") << QByteArray("\x07\x00\x00\x00\x01", 5) << false;
    }

    // Jano stays connected in every row and must still be served whatever the bad connection did.
    void badStreamsDropOnlyTheirConnection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, dropped);
        MemberClient* jano = member("Jano");
        MemberClient* bad = connectClient();
        bad->sendRaw(bytes);
        if (dropped) {
            QVERIFY(bad->waitForDisconnect());
        } else {
            // Still served: a login works on the same connection after the junk.
            if (bytes.size() < kHeaderSize)
                bad->sendRaw(QByteArray(kHeaderSize - bytes.size(), '\0')); // completes the frame
            QVERIFY(bad->registerAs("fero", "heslo", "Fero"));
        }
        jano->send(Msg::Chat, str(sk("Jano: stále tu")));
        // Jano's own line coming back shows the server still works.
        QVERIFY(test::waitUntil([&] { return jano->lines(Msg::Chat).contains(sk("Jano: stále tu")); }));
    }

    // Three thousand random packets from a logged-in member must neither get it dropped nor
    // disturb a match between others.
    void randomTrafficNeverBreaksTheServer()
    {
        MemberClient* jano = member("Jano");
        MemberClient* fero = member("Fero");
        const Started s = startGomoku(jano, fero);
        // The fixed seed makes every run send the same traffic.
        QRandomGenerator rng(1978);
        MemberClient* noisy = member("Hluk");
        for (int i = 0; i < 3000; ++i) {
            const qint16 type = qint16(rng.bounded(Msg::Count));
            // Every tenth payload may be up to 599 bytes long, the others up to 39, all filled
            // with random bytes.
            QByteArray payload(rng.bounded(i % 10 == 0 ? 600 : 40), Qt::Uninitialized);
            for (char& ch : payload)
                ch = char(rng.bounded(256));
            // The payload is drawn before the skip, so skipped types still use up the same random
            // numbers.
            if (type == Msg::Odhlas || type == Msg::Prihlas || type == Msg::Regist)
                continue; // keep the noisy member logged in
            // About a third of the packets carry the match number, the rest either the member's
            // own number or one from 0 to 7.
            const qint32 field =
                rng.bounded(3) == 0 ? s.number : (rng.bounded(2) ? noisy->member : qint32(rng.bounded(8)));
            noisy->sendWithMember(type, field, payload);
        }
        // After the barrier all 3000 packets have been handled.
        QVERIFY(barrier(noisy, jano));
        QVERIFY(noisy->isConnected());
        // The match of the others is untouched and still relays.
        const QByteArray move = s.first->nick + char(1) + char(1) + char(0) + "300";
        s.first->sendWithMember(Msg::Matboj, s.number, str(move));
        QVERIFY(s.second->waitFor(Msg::Matboj));
        QCOMPARE(s.second->countOf(Msg::Matboj), 1);
        QCOMPARE(s.first->countOf(Msg::Matboj), 0);
    }

    // A server of its own with a 64 KiB limit on unsent data per connection, and a member whose
    // socket never reads, which the flood must get dropped.
    void clientThatDoesNotReadIsDropped()
    {
        ServerOptions options;
        options.passwordIterations = 1000;
        options.maxBacklog = 64 * 1024;
        options.limits.chat = {};
        LocalServer small(options);
        // An in-memory database is enough, since nothing is read back.
        QVERIFY(small.openDatabase(test::testDatabase(QStringLiteral(":memory:"))));
        const quint16 port = small.listen(QHostAddress::LocalHost, 0);
        MemberClient talker;
        QVERIFY(talker.connectTo(port));
        QVERIFY(talker.registerAs("jano", "heslo", "Jano"));
        // A raw socket that logs in and then never reads.
        QTcpSocket deaf;
        // A one-byte read buffer stops Qt from taking data off the socket, so unread data piles up
        // toward the server.
        deaf.setReadBufferSize(1);
        deaf.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(deaf.waitForConnected(5000));
        // Registers with one raw Regist frame and never reads the answer.
        deaf.write(
            makePacket(Msg::Regist, -1, 2, MemberClient::registration("fero", "heslo", "Fero", 1).bytes())
                .toBytes());
        QVERIFY(test::waitUntil([&] { return small.onlineCount() == 2; }));
        // Lines of 246 bytes; the loop ends once the deaf member is dropped or after 100000 sends.
        const QByteArray line = "Jano: " + QByteArray(240, 'x');
        for (int i = 0; i < 100000 && small.onlineCount() == 2; ++i) {
            talker.send(Msg::Chat, str(line));
            if (i % 50 == 0)
                QCoreApplication::processEvents();
        }
        // Up to 20 seconds for the drop, and the talker must still be connected afterwards.
        QVERIFY(test::waitUntil([&] { return small.onlineCount() == 1; }, 20000));
        QVERIFY(talker.isConnected());
    }
};

// Runs the tests on a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestLocalServer)
#include "tst_local_server.moc"
