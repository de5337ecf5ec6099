// The teacher's pages on real bytes over loopback: who gets in, the member list, a class imported
// from CSV (and one refused whole), a password reset, a ban and a mute the game port honours at
// once, the results as CSV, and forms posted without their token.

#include "admin_http.h"
#include "server_fixture.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "server/admin_csv.h"
#include "server/admin_site.h"
#include "server/portal_server.h"

#include <QDateTime>
#include <QTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Basic credentials as "login:password" for the teacher who gets rights level 2 in init; the login
// there is the uppercase LUCITEL, while every request here sends LUcitel.
const QByteArray kModerator = "LUcitel:hesloUcitel";
// The same boundary goes into the Content-Type header and into multipart(), which builds the body,
// so the server can split the body into its token part and its file part.
const QByteArray kBoundary = "----zorvanTest7";

// Builds a semicolon-separated class list: a header row, then count pupils, each line ending in
// CRLF. Odd rows give the school year "5" and even rows "6.ročník ZŠ". For i = 7 the row is
// ZIAK07;tajne07;"Žiak, 07. v zozname";Žiak07;5, so the quoted name also tests a comma inside a
// quoted cell.
QByteArray classCsv(int count)
{
    QByteArray csv = "login;heslo;meno;nick;ročník\r\n";
    for (int i = 1; i <= count; ++i) {
        // Pads to two digits, so 1 becomes "01". The login loop in importsAClassWhoCanThenLogIn
        // rebuilds the logins and passwords the same way.
        const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
        csv += "ZIAK" + n + ";tajne" + n + ";\"Žiak, " + n + ". v zozname\";Žiak" + n + ";" +
               (i % 2 ? "5" : "6.ročník ZŠ") + "\r\n";
    }
    return csv;
}

} // namespace

// Adds an admin web portal on a loopback port to the game server fixture, along with a connected
// pupil, Jano. Each slot then drives the portal through real HTTP and checks the effect on the
// stored members and on the game clients.
class TestAdminPages : public ServerFixture
{
    Q_OBJECT

    std::unique_ptr<server::PortalServer> m_web;
    // Stays 0 if listen fails, which init checks.
    quint16 m_webPort = 0;
    // Points into the fixture's m_clients. restart deletes those clients and sets this back to
    // null, so tests that run after a restart look Jano up by nick instead.
    MemberClient* m_jano = nullptr;

    // A GET as the moderator. A status other than 200 only logs a warning, so an error page's text
    // comes back, and formToken on it yields an empty token that the callers check.
    QString get(const QByteArray& path)
    {
        const HttpAnswer a = httpRequest(m_webPort, "GET", path, kModerator);
        if (a.status != 200)
            qWarning("GET %s: %d", path.constData(), a.status);
        return a.text();
    }

    // Posts an url-encoded form as the moderator and returns the whole answer, so callers can
    // check the status as well as the page.
    HttpAnswer postForm(const QByteArray& path, const QByteArray& body)
    {
        return httpRequest(m_webPort, "POST", path, kModerator, "application/x-www-form-urlencoded", body);
    }

    // Posts the import form as multipart, with the token as one part and the CSV as the file.
    // refusesAFormWithoutItsToken passes an empty token here.
    HttpAnswer upload(const QByteArray& csv, const QByteArray& token)
    {
        return httpRequest(m_webPort, "POST", "/admin/import", kModerator,
                           "multipart/form-data; boundary=" + kBoundary, multipart(kBoundary, token, csv));
    }

    // After init this is 2: the teacher and Jano.
    int memberCount() { return int(m_server->members().allMembers().size()); }

    // The server again on the same database, with these options; the clients are gone.
    void restart(const server::ServerOptions& options)
    {
        // The portal was built from *m_server, so it goes before the server it was made from.
        m_web.reset();
        // The clients are deleted and the list is cleared, so the fixture's cleanup does not
        // delete them a second time.
        qDeleteAll(m_clients);
        m_clients.clear();
        m_jano = nullptr;
        m_server.reset();
        start(options);
        m_web = std::make_unique<server::PortalServer>(*m_server);
        // Port 0 lets the system pick a free port. Tests read m_webPort again after a restart,
        // because it changes.
        m_webPort = m_web->listen(QHostAddress::LocalHost, 0);
    }

private Q_SLOTS:
    // The teacher is registered, given rights and then disconnected, so each test starts with two
    // members and only Jano on line. listsTheMembersForAModerator counts on exactly that.
    void init()
    {
        initServer();
        start(quiet());
        m_web = std::make_unique<server::PortalServer>(*m_server);
        m_webPort = m_web->listen(QHostAddress::LocalHost, 0);
        QVERIFY(m_webPort != 0);
        MemberClient* teacher = member("Ucitel");
        QVERIFY(m_server->members().grantRights("LUCITEL", 2));
        teacher->disconnectNow();
        m_jano = member("Jano");
        // Later tests build member URLs and form ids from this number.
        QVERIFY(m_jano->member >= 0);
    }

    void cleanup()
    {
        // The portal goes first, in the same order as in restart.
        m_web.reset();
        cleanupServer();
    }

    // Each row must be refused with 401: no header, a valid pupil's login, a wrong password, an
    // unknown name, a scheme other than Basic, and Basic with undecodable data.
    void refusesAnyoneButAModerator_data()
    {
        QTest::addColumn<QByteArray>("credentials");
        QTest::newRow("no credentials") << QByteArray();
        QTest::newRow("a pupil's") << QByteArray("LJano:hesloJano");
        QTest::newRow("a moderator's name, wrong password") << QByteArray("LUcitel:zleheslo");
        QTest::newRow("an unknown name") << QByteArray("NIKTO:hesloNikto");
        QTest::newRow("not Basic") << QByteArray("Bearer LUcitel");
        QTest::newRow("broken Basic") << QByteArray("Basic %%%%");
    }

    void refusesAnyoneButAModerator()
    {
        QFETCH(QByteArray, credentials);
        // Both the HTML list and the CSV export are checked. A refusal must carry a Basic
        // challenge and must show no member's nick.
        for (const QByteArray& path : {QByteArray("/admin/"), QByteArray("/admin/vysledky.csv")}) {
            const HttpAnswer a = httpRequest(m_webPort, "GET", path, credentials);
            QCOMPARE(a.status, 401);
            QVERIFY(a.header("WWW-Authenticate").startsWith("Basic realm="));
            QVERIFY(!a.text().contains(QStringLiteral("Jano")));
        }
        // A post is refused before its form is looked at.
        const HttpAnswer post = httpRequest(m_webPort, "POST", "/admin/sankcia", credentials,
                                            "application/x-www-form-urlencoded", "id=2&druh=zablokovat&dlzka=60");
        // bannedUntil staying 0 shows the refused ban had no effect.
        QCOMPARE(post.status, 401);
        QCOMPARE(m_server->members().status(m_jano->member).bannedUntil, 0);
    }

    // A nick made of HTML special characters is registered and then disconnected. That gives three
    // members, one of them on line.
    void listsTheMembersForAModerator()
    {
        MemberClient* odd = member("a<b&c");
        QVERIFY(odd->member >= 0);
        odd->disconnectNow();
        const HttpAnswer a = httpRequest(m_webPort, "GET", "/admin/", kModerator);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.header("Cache-Control"), QByteArray("no-store"));
        const QString html = a.text();
        QVERIFY(html.contains(QStringLiteral("<a href=\"/admin/clen?id=%1\">Jano</a></td><td>LJANO</td>")
                                  .arg(m_jano->member)));
        // Jano is on line, the teacher and the odd nick are not; everyone has logged in once.
        const QString janoRow = html.section(QStringLiteral(">Jano</a>"), 1).section(QStringLiteral("</tr>"), 0, 0);
        // janoRow is the text from Jano's link to the end of his table row. "áno" marks him as on
        // line, and the absence of a "–" cell means a last login is shown.
        QVERIFY2(janoRow.contains(QStringLiteral("áno")), qPrintable(janoRow));
        QVERIFY(!janoRow.contains(QStringLiteral("<td>–</td>")));
        QVERIFY(html.contains(QStringLiteral("Členov: 3, na linke teraz: 1.")));
        // Member text is escaped.
        QVERIFY(html.contains(QStringLiteral("a&lt;b&amp;c")));
        QVERIFY(!html.contains(QStringLiteral("a<b&c")));
    }

    // The import has two steps. The upload only returns a preview with a hex id and a token for
    // the confirmation form. Posting that id and token stores the pupils, and posting them a
    // second time gets 409.
    void importsAClassWhoCanThenLogIn()
    {
        const QString form = get("/admin/import");
        const QByteArray token = formToken(form, QStringLiteral("/admin/import"));
        QVERIFY(!token.isEmpty());
        const HttpAnswer preview = upload(classCsv(30), token);
        QCOMPARE(preview.status, 200);
        QVERIFY(preview.text().contains(QStringLiteral("Všetkých 30 riadkov je v poriadku")));
        QVERIFY(preview.text().contains(QStringLiteral("Žiak, 07. v zozname")));
        QCOMPARE(memberCount(), 2); // nothing stored before the confirmation
        // Takes the preview id from the hidden input of the confirmation form.
        const QRegularExpression idRe(QStringLiteral("name=\"id\" value=\"([0-9a-f]+)\""));
        const QByteArray id = idRe.match(preview.text()).captured(1).toLatin1();
        const QByteArray confirmToken = formToken(preview.text(), QStringLiteral("/admin/import/potvrdit"));
        QVERIFY(!id.isEmpty() && !confirmToken.isEmpty());
        const HttpAnswer done = postForm("/admin/import/potvrdit", "token=" + confirmToken + "&id=" + id);
        QCOMPARE(done.status, 200);
        QVERIFY(done.text().contains(QStringLiteral("pribudlo 30 žiakov")));
        QCOMPARE(memberCount(), 32);
        // A preview is used once.
        QCOMPARE(postForm("/admin/import/potvrdit", "token=" + confirmToken + "&id=" + id).status, 409);
        QCOMPARE(memberCount(), 32);

        // Every imported pupil logs in with the credentials from the file. The nick comes back in
        // cp1250 and is decoded. Odd rows give year 5, and even rows, whose text is "6.ročník ZŠ",
        // give 6.
        for (int i = 1; i <= 30; ++i) {
            const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
            MemberClient* pupil = connectClient();
            QVERIFY2(pupil->loginAs("ZIAK" + n, "tajne" + n), n.constData());
            QCOMPARE(fromCp1250(pupil->record.text(MemberRecord::Nick)), QStringLiteral("Žiak") + QString::fromLatin1(n));
            QCOMPARE(int(pupil->record.schoolYear()), i % 2 ? 5 : 6);
            pupil->disconnectNow();
        }
        // Row 30 is even, and the list shows the year column exactly as it was written in the
        // file.
        QVERIFY(get("/admin/").contains(QStringLiteral("Žiak, 30. v zozname</td><td>6.ročník ZŠ</td>")));
    }

    // Only the first of the nine data rows is valid. The others break one rule each: a login
    // repeated within the file, a nick Jano already has (in lower case), Jano's login, a
    // 3-character password, year 42, a 13-character login, two columns, and the last row. One bad
    // row makes the whole file refused. LF line endings are accepted here, as CRLF is in classCsv.
    void refusesABadClassWhole()
    {
        const QByteArray token = formToken(get("/admin/import"), QStringLiteral("/admin/import"));
        const QByteArray csv = "login;heslo;meno;nick;ročník\n"
                               "DOBRY1;heslo1;Dobrý Žiak;Dobry;3\n"
                               "DOBRY1;heslo2;Ten istý login;Iny;3\n"
                               "NOVY2;heslo3;Nick už má Jano;jano;3\n"
                               "LJANO;heslo4;Login už má Jano;Novy4;3\n"
                               "KRATKE;abc;Krátke heslo;Kratke;3\n"
                               "ROCNIK;heslo5;Zlý ročník;Rocnik;42\n"
                               "PRIDLHYLOGIN1;heslo6;Dlhý login;Dlhy;3\n"
                               "CHYBA;heslo7\n"
                               "ZORVAN;heslo8;Meno;Zorvan;\n";
        const HttpAnswer a = upload(csv, token);
        QCOMPARE(a.status, 422);
        const QString html = a.text();
        for (const QString& error :
             {QStringLiteral("Prihlasovacie meno DOBRY1 je v súbore už na riadku 2."),
              QStringLiteral("Nick jano už v Zorvane používa iný člen."),
              QStringLiteral("Prihlasovacie meno LJANO už v Zorvane má iný člen."),
              QStringLiteral("Heslo musí mať aspoň 4 znaky"), QStringLiteral("Ročník „42“ nepoznám"),
              QStringLiteral("Prihlasovacie meno je dlhšie ako 10 znakov."),
              QStringLiteral("Riadok má 2 stĺpcov, má ich mať 5"), QStringLiteral("Nick nesmie obsahovať"),
              QStringLiteral("chybných riadkov je 8 z 9")})
            QVERIFY2(html.contains(error.toHtmlEscaped()), qPrintable(error));
        QVERIFY(html.contains(QStringLiteral("<tr><td>2</td><td>DOBRY1</td>")));
        // No confirmation form is offered, so nothing can be stored from this upload.
        QVERIFY(!html.contains(QStringLiteral("/admin/import/potvrdit")));
        QCOMPARE(memberCount(), 2);
        // Even the valid row DOBRY1 was not stored.
        QVERIFY(!m_server->members().credentials("DOBRY1"));

        // Bytes that are no class list at all.
        const HttpAnswer empty = upload(QByteArray("\n\n"), token);
        // Blank lines alone count as a file with no pupil, not as a parse error, and get 422 as
        // well.
        QCOMPARE(empty.status, 422);
        QVERIFY(empty.text().contains(QStringLiteral("Súbor neobsahuje žiadneho žiaka.")));
        QCOMPARE(memberCount(), 2);
    }

    void resetsAPassword()
    {
        const QByteArray path = "/admin/clen?id=" + QByteArray::number(m_jano->member);
        const QByteArray token = formToken(get(path), QStringLiteral("/admin/heslo"));
        QVERIFY(!token.isEmpty());
        const HttpAnswer tooShort =
            postForm("/admin/heslo", "token=" + token + "&id=" + QByteArray::number(m_jano->member) + "&heslo=ab");
        QCOMPARE(tooShort.status, 422);
        // %2B decodes to '+', so the posted password is nove+1. The login below succeeds with
        // NOVE+1, so the two cases are accepted as the same password.
        const HttpAnswer a =
            postForm("/admin/heslo", "token=" + token + "&id=" + QByteArray::number(m_jano->member) + "&heslo=nove%2B1");
        QCOMPARE(a.status, 200);
        QVERIFY(a.text().contains(QStringLiteral("Heslo je zmenené.")));
        MemberClient* old = connectClient();
        QVERIFY(!old->loginAs("LJano", "hesloJano"));
        MemberClient* fresh = connectClient();
        QVERIFY(fresh->loginAs("LJano", "NOVE+1"));
    }

    void aBanClosesTheSessionAndAMuteStopsChat()
    {
        MemberClient* fero = member("Fero");
        const QByteArray id = QByteArray::number(m_jano->member);
        const QByteArray token = formToken(get("/admin/clen?id=" + id), QStringLiteral("/admin/sankcia"));

        // Muted: his lines reach nobody, he is told why.
        QCOMPARE(postForm("/admin/sankcia", "token=" + token + "&id=" + id + "&druh=umlcat&dlzka=15").status, 200);
        // Clears the buffers so that only messages sent after the mute are counted.
        fero->clear();
        m_jano->clear();
        m_jano->send(Msg::Chat, PayloadWriter().WriteStr("Jano: ahoj").take());
        QVERIFY(m_jano->waitFor(Msg::ICQ));
        QVERIFY(fromCp1250(m_jano->lines(Msg::ICQ).constFirst()).contains(QStringLiteral("zakázal písať do chatu")));
        // A chat line that never arrives cannot be waited for, so the test waits a fixed time
        // before it checks that Fero got nothing.
        QTest::qWait(100);
        QCOMPARE(fero->countOf(Msg::Chat), 0);

        // Banned: the session ends at once, a new login is refused with the reason.
        const HttpAnswer ban = postForm("/admin/sankcia", "token=" + token + "&id=" + id + "&druh=zablokovat&dlzka=60");
        QCOMPARE(ban.status, 200);
        QVERIFY(ban.text().contains(QStringLiteral("Člen je zablokovaný do")));
        // The server sends Odhlas and then closes the connection. The last Message before that
        // holds the reason.
        QVERIFY(m_jano->waitFor(Msg::Odhlas));
        QVERIFY(m_jano->waitForDisconnect());
        QVERIFY(fromCp1250(MemberClient::strings(m_jano->ofType(Msg::Message).constLast()).value(0))
                    .contains(QStringLiteral("zablokoval prístup")));
        // Only Fero is left on line.
        QVERIFY(waitUntil([&] { return m_server->onlineCount() == 1; }));
        MemberClient* again = connectClient();
        QVERIFY(!again->loginAs("LJano", "hesloJano"));
        QVERIFY(again->countOf(Msg::Message) >= 1);
        // With dlzka=60, the ban must end more than 3000 seconds from now.
        QVERIFY(m_server->members().status(m_jano->member).bannedUntil > QDateTime::currentSecsSinceEpoch() + 3000);
        QVERIFY(get("/admin/").contains(QStringLiteral("zablokovaný do")));

        // Kept across a restart; the forms of the earlier run are void.
        const qint32 janoId = m_jano->member;
        restart(quiet());
        MemberClient* afterRestart = connectClient();
        QVERIFY(!afterRestart->loginAs("LJano", "hesloJano"));
        QVERIFY(m_server->members().status(janoId).bannedUntil > QDateTime::currentSecsSinceEpoch());
        // A token from before the restart gets 403, so form tokens do not survive a restart.
        QCOMPARE(postForm("/admin/sankcia", "token=" + token + "&id=" + id + "&druh=zrusit&dlzka=15").status, 403);

        // Lifted: he is back.
        const QByteArray fresh = formToken(get("/admin/clen?id=" + id), QStringLiteral("/admin/sankcia"));
        // A token from the new run lifts the ban with druh=zrusit, and the old password works
        // again.
        QCOMPARE(postForm("/admin/sankcia", "token=" + fresh + "&id=" + id + "&druh=zrusit&dlzka=15").status, 200);
        MemberClient* back = connectClient();
        QVERIFY(back->loginAs("LJano", "hesloJano"));
    }

    void showsTheSecurityLog()
    {
        // The restart turns on the security log file. The log page then has to show both the mute
        // and the pupil's refused attempt.
        server::ServerOptions options = quiet();
        options.securityLog = m_dir->filePath(QStringLiteral("security.log"));
        restart(options);
        // m_jano is null after the restart, so Jano's id comes from his nick, or -1 if he is not
        // found.
        const QByteArray id = QByteArray::number(m_server->members().memberByNick("Jano").value_or(-1));
        const QByteArray token = formToken(get("/admin/clen?id=" + id), QStringLiteral("/admin/sankcia"));
        QCOMPARE(postForm("/admin/sankcia", "token=" + token + "&id=" + id + "&druh=umlcat&dlzka=15").status, 200);
        // A pupil who knows his password is still no moderator.
        QCOMPARE(httpRequest(m_webPort, "GET", "/admin/", "LJano:hesloJano").status, 401);
        QTest::qWait(50); // lines are flushed once per turn
        const QString html = get("/admin/zaznam");
        // The columns are event, address, nick and detail, and the detail names the muted member's
        // id and the length.
        QVERIFY2(html.contains(QStringLiteral("<td>admin</td><td>127.0.0.1</td><td>Ucitel</td><td>mute_%1_for_15_min</td>")
                                   .arg(QString::fromLatin1(id))),
                 qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("<td>admin-refused</td><td>127.0.0.1</td><td>Jano</td><td>not-a-moderator")));
        // Newest first.
        QVERIFY(html.indexOf(QStringLiteral("not-a-moderator")) < html.indexOf(QStringLiteral("mute_")));
    }

    // A single match that Jano won against Fero is added directly to the results store. The export
    // must then be UTF-8 with a BOM, use CRLF lines and ';' cells, and defuse Fero's team, which
    // looks like a formula.
    void exportsTheResultsAsCsv()
    {
        MemberClient* fero = member("Fero");
        QVERIFY(m_server->members().setTeam(fero->member, "=1+1"));
        server::ResultsStore::MatchResult m;
        m.kind = 0;
        m.first = m_jano->member;
        m.second = fero->member;
        m.firstNick = "Jano";
        m.secondNick = "Fero";
        m.winner = m_jano->member;
        m.number = 1;
        m.moves = 9;
        m.started = QDateTime::currentDateTime().addSecs(-300);
        m.ended = QDateTime::currentDateTime();
        QVERIFY(m_server->results().addMatch(m));

        const HttpAnswer a = httpRequest(m_webPort, "GET", "/admin/vysledky.csv", kModerator);
        QCOMPARE(a.status, 200);
        QVERIFY(a.header("Content-Type").startsWith("text/csv"));
        // EF BB BF is the UTF-8 byte order mark. It is removed with mid(3) before the lines are
        // split.
        QVERIFY(a.body.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(a.body.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("Tabuľka;Poradie;Nick;Tím;Mesto;Zápasy;Výhry;Remízy;Body"));
        // One win gives 3 points. A member with no team shows "Bez tímu", and the city cell stays
        // empty.
        QCOMPARE(lines.value(1), QStringLiteral("Matboj: Piškvorky;1;Jano;Bez tímu;;1;1;0;3"));
        // A team that looks like a formula stays text.
        QCOMPARE(lines.value(2), QStringLiteral("Matboj: Piškvorky;2;Fero;'=1+1;;1;0;0;0"));
        // The page shows the same tables.
        QVERIFY(get("/admin/vysledky").contains(QStringLiteral("<h3>Matboj: Piškvorky</h3>")));
    }

    // Cells are joined by ';' and the line ends in CRLF. A cell that holds ';', '"', a comma or a
    // newline is quoted, with each inner quote doubled. A cell starting with =, +, - or @ gets a
    // leading apostrophe.
    void csvCells_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringList{"Jano", "3"} << QByteArray("Jano;3\r\n");
        QTest::newRow("separator and quote") << QStringList{"a;b", "say \"hi\""} << QByteArray("\"a;b\";\"say \"\"hi\"\"\"\r\n");
        // A comma alone forces quotes, so "2,345" stays one cell.
        QTest::newRow("decimal comma") << QStringList{"2,345"} << QByteArray("\"2,345\"\r\n");
        QTest::newRow("formulas") << QStringList{"=1+1", "+5", "-2", "@A1"} << QByteArray("'=1+1;'+5;'-2;'@A1\r\n");
        QTest::newRow("line break") << QStringList{"a\nb"} << QByteArray("\"a\nb\"\r\n");
    }

    void csvCells()
    {
        QFETCH(QStringList, cells);
        QFETCH(QByteArray, line);
        QCOMPARE(server::AdminCsv::line(cells), line);
    }

    void refusesAFormWithoutItsToken_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body"); // %T: the token of the form named in tokenOf
        QTest::addColumn<QString>("tokenOf");
        QTest::newRow("ban without a token") << QByteArray("/admin/sankcia") << QByteArray("id=%I&druh=zablokovat&dlzka=60")
                                             << QString();
        QTest::newRow("ban with a wrong token") << QByteArray("/admin/sankcia")
                                                << QByteArray("token=AAAA&id=%I&druh=zablokovat&dlzka=60") << QString();
        // A real token, but one from the password form, so a token is bound to its own form.
        QTest::newRow("ban with the password form's token")
            << QByteArray("/admin/sankcia") << QByteArray("token=%T&id=%I&druh=zablokovat&dlzka=60")
            << QStringLiteral("/admin/heslo");
        QTest::newRow("password without a token") << QByteArray("/admin/heslo") << QByteArray("id=%I&heslo=zlodej1")
                                                  << QString();
        // The import row is sent through upload with an empty token, and its body column is not
        // used.
        QTest::newRow("import without a token") << QByteArray("/admin/import") << QByteArray() << QString();
        // The import form's token must not confirm a preview, even with the id "00".
        QTest::newRow("confirmation with the import form's token")
            << QByteArray("/admin/import/potvrdit") << QByteArray("token=%T&id=00") << QStringLiteral("/admin/import");
    }

    void refusesAFormWithoutItsToken()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, tokenOf);
        // Both pages are joined so that formToken can find the token of either form named in
        // tokenOf.
        const QString page = get("/admin/clen?id=" + QByteArray::number(m_jano->member)) + get("/admin/import");
        body.replace("%I", QByteArray::number(m_jano->member));
        body.replace("%T", formToken(page, tokenOf));
        const HttpAnswer a = path == "/admin/import" ? upload(classCsv(2), QByteArray())
                                                     : postForm(path, body);
        QCOMPARE(a.status, 403);
        QVERIFY(a.text().contains(QStringLiteral("Formulár je neplatný")));
        // No ban, no new members, Jano still connected and his old password still working together
        // show the refused form had no effect.
        QCOMPARE(m_server->members().status(m_jano->member).bannedUntil, 0);
        QCOMPARE(memberCount(), 2);
        QVERIFY(m_jano->isConnected());
        MemberClient* check = connectClient();
        QVERIFY(check->loginAs("LJano", "hesloJano"));
    }

    void refusesWhatItShouldNotRead()
    {
        // A body over the limit is refused before it is read.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, m_webPort);
        QVERIFY(s.waitForConnected(5000));
        // Only the headers are sent. The 413 has to come from Content-Length alone, since no body
        // bytes follow.
        s.write("POST /admin/import HTTP/1.1\r\nHost: x\r\nAuthorization: Basic " + kModerator.toBase64() +
                "\r\nContent-Length: 99999999\r\n\r\n");
        // Waits in 50 ms steps until the answer bytes arrive.
        QVERIFY(waitUntil([&] { return s.bytesAvailable() > 0 || s.waitForReadyRead(50); }));
        QVERIFY(s.readAll().startsWith("HTTP/1.1 413"));
        // Paths never reach the file system; unknown pages are Slovak 404s.
        const HttpAnswer a = httpRequest(m_webPort, "GET", "/admin/../../etc/passwd", kModerator);
        // Either status passes, as long as no file content comes back.
        QVERIFY(a.status == 404 || a.status == 401);
        QVERIFY(!a.text().contains(QStringLiteral("root:")));
        // Only this machine, until the setting opens the pages to the network.
        server::AdminSite site(*m_server);
        QVERIFY(site.admits(QHostAddress::LocalHost));
        QVERIFY(site.admits(QHostAddress(QStringLiteral("::ffff:127.0.0.1"))));
        QVERIFY(!site.admits(QHostAddress(QStringLiteral("192.168.1.20"))));
        site.setOpenToNetwork(true);
        QVERIFY(site.admits(QHostAddress(QStringLiteral("192.168.1.20"))));
    }
};

// Runs every private slot with no GUI application, calling init before each slot and cleanup after
// it.
QTEST_GUILESS_MAIN(TestAdminPages)
#include "tst_admin_pages.moc"
