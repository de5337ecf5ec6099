// The teacher's pages in a real browser: headless Chromium, driven over its DevTools protocol,
// answers the pages' Basic challenge with a moderator's login, uploads a class list through the
// import form, confirms it and takes a screenshot of the result. Without Chromium the test fails
// and says how to get it.

#include "http_get.h"
#include "server_fixture.h"

#include "server/portal_server.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWebSocket>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// ZORVAN_CHROMIUM wins whenever it is set, even if it names nothing runnable. Otherwise the result
// is the first of the three names found on PATH, or empty, which the test turns into a failure.
QString chromiumProgram()
{
    const QString chosen = qEnvironmentVariable("ZORVAN_CHROMIUM");
    if (!chosen.isEmpty())
        return chosen;
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"})
        if (const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name)); !path.isEmpty())
            return path;
    return {};
}

// A DevTools session with one page: commands and their results, page loads counted, every request
// let through and the pages' Basic challenge answered with the given login.
class DevTools : public QObject
{
public:
    DevTools(QByteArray user, QByteArray password) : m_user(std::move(user)), m_password(std::move(password))
    {
        // Every text message from the browser goes through received(), command results and events
        // alike.
        connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) { received(text); });
    }

    QString error() const { return m_socket.errorString(); }

    bool open(const QUrl& url)
    {
        QNetworkRequest request(url);
        // The Origin header must match the --remote-allow-origins value Chromium is started with,
        // or the browser refuses the socket.
        request.setRawHeader("Origin", "http://127.0.0.1");
        m_socket.open(request);
        // open only starts the handshake. Success means the socket reached ConnectedState within
        // 10 seconds.
        return waitUntil([&] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 10000);
    }

    QJsonObject call(const QString& method, const QJsonObject& params = {}, int timeoutMs = 15000)
    {
        // Results are matched by id, so events and other results arriving in between do not
        // disturb the wait. On timeout the returned object carries an "error" key, which is what
        // the test's checks look for.
        const int id = send(method, params);
        if (!waitUntil([&] { return m_results.contains(id); }, timeoutMs))
            return QJsonObject{{QStringLiteral("error"), QStringLiteral("no answer to ") + method}};
        return m_results.take(id);
    }

    // Runs script in the page; its value.
    QJsonValue evaluate(const QString& script)
    {
        // returnByValue asks for the value itself rather than a remote handle. The value sits at
        // result.result.value, and a missing level gives an undefined QJsonValue, which reads as
        // empty text or 0.
        const QJsonObject r = call(QStringLiteral("Runtime.evaluate"),
                                   {{QStringLiteral("expression"), script}, {QStringLiteral("returnByValue"), true}});
        return r.value(QStringLiteral("result")).toObject().value(QStringLiteral("result")).toObject().value(
            QStringLiteral("value"));
    }

    // Runs script (a navigation, a click) and waits until the page it leads to has loaded.
    bool andWaitForLoad(const std::function<void()>& action)
    {
        // The load count is read before the action runs, so a load fired while the action's own
        // call is waiting still counts. Any later load satisfies the wait, not only the one the
        // action caused.
        const int before = m_loads;
        action();
        return waitUntil([&] { return m_loads > before; }, 20000);
    }

    int challenges() const { return m_challenges; }

private:
    // Ids start at 1 and grow by one per command. This includes the answers to Fetch events, whose
    // results are stored in m_results and never taken.
    int send(const QString& method, const QJsonObject& params)
    {
        const int id = m_next++;
        m_socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("method"), method},
                                      {QStringLiteral("params"), params}})
                .toJson(QJsonDocument::Compact)));
        return id;
    }

    void received(const QString& text)
    {
        // Messages with an id are command results; all others are events.
        const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
        if (m.contains(QStringLiteral("id"))) {
            m_results.insert(m.value(QStringLiteral("id")).toInt(), m);
            return;
        }
        const QString method = m.value(QStringLiteral("method")).toString();
        const QJsonObject params = m.value(QStringLiteral("params")).toObject();
        const QJsonValue request = params.value(QStringLiteral("requestId"));
        // With Fetch enabled, every request pauses until it is continued. Each one is let through
        // unchanged; without this no page would finish loading.
        if (method == QLatin1String("Fetch.requestPaused")) {
            send(QStringLiteral("Fetch.continueRequest"), {{QStringLiteral("requestId"), request}});
        } else if (method == QLatin1String("Fetch.authRequired")) {
            // The count lets the test prove that a challenge really reached the browser and was
            // answered with the stored login.
            ++m_challenges;
            send(QStringLiteral("Fetch.continueWithAuth"),
                 {{QStringLiteral("requestId"), request},
                  {QStringLiteral("authChallengeResponse"),
                   QJsonObject{{QStringLiteral("response"), QStringLiteral("ProvideCredentials")},
                               {QStringLiteral("username"), QString::fromUtf8(m_user)},
                               {QStringLiteral("password"), QString::fromUtf8(m_password)}}}});
        } else if (method == QLatin1String("Page.loadEventFired")) {
            ++m_loads;
        }
    }

    QWebSocket m_socket;
    QByteArray m_user;
    QByteArray m_password;
    int m_next = 1;
    int m_loads = 0;
    int m_challenges = 0;
    // Results waiting for call() to take them, keyed by command id.
    QHash<int, QJsonObject> m_results;
};

// A picture worth looking at: the expected width, and more than a blank page's colours.
bool looksDrawn(const QImage& image, int width)
{
    // Every seventh pixel is sampled in both directions. A blank page gives very few distinct
    // colours, while rendered text and tables give well over 8.
    if (image.isNull() || image.width() != width || image.height() < 200)
        return false;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return colours.size() > 8;
}

} // namespace

// Runs the game server, the web portal on top of it and a headless Chromium driven over a DevTools
// web socket, all on loopback.
class TestAdminBrowser : public ServerFixture
{
    Q_OBJECT

    std::unique_ptr<server::PortalServer> m_web;
    // The browser and its profile are members, so cleanup() can stop the browser even when a check
    // fails halfway. The profile folder holds DevToolsActivePort and, by default, the screenshots.
    QProcess m_chromium;
    QTemporaryDir m_profile;

    // Decodes the base64 PNG from the screenshot result into image for looksDrawn, and writes the
    // same PNG bytes to a file.
    void saveShot(DevTools& tools, const QString& name, QImage& image)
    {
        const QJsonObject shot =
            tools.call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}});
        const QByteArray png = QByteArray::fromBase64(
            shot.value(QStringLiteral("result")).toObject().value(QStringLiteral("data")).toString().toLatin1());
        image = QImage::fromData(png, "PNG");
        // Into ZORVAN_SCREENSHOTS when it names a folder (scripts/screenshots), else beside the profile.
        const QString folder = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
        QFile file(folder.isEmpty() ? m_profile.filePath(name) : QDir(folder).filePath(name));
        // The folder is created first so that the open can succeed. If the open still fails, no
        // file is written, but image is already filled.
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (file.open(QIODevice::WriteOnly))
            file.write(png);
    }

private Q_SLOTS:
    void init() { initServer(); }

    void cleanup()
    {
        // terminate asks the browser to quit, and kill follows only after 5 seconds without exit.
        // The final wait lets the killed process finish before the servers are torn down.
        if (m_chromium.state() != QProcess::NotRunning) {
            m_chromium.terminate();
            if (!m_chromium.waitForFinished(5000))
                m_chromium.kill();
            m_chromium.waitForFinished(5000);
        }
        // The portal was built on *m_server, so it is destroyed first, before cleanupServer
        // removes the server.
        m_web.reset();
        cleanupServer();
    }

    void logsInImportsAClassAndShowsIt()
    {
        const QString program = chromiumProgram();
        if (program.isEmpty())
            QFAIL("headless Chromium is needed for this test and was not found: install Debian's chromium package "
                  "(scripts/setup does) or name the program in ZORVAN_CHROMIUM");

        // quiet() clears every limit, including the one for pages, so the browser's many requests
        // are not held back.
        start(quiet());
        m_web = std::make_unique<server::PortalServer>(*m_server);
        const quint16 webPort = m_web->listen(QHostAddress::LocalHost, 0);
        QVERIFY(webPort != 0);
        MemberClient* teacher = member("Ucitel");
        // The rights are granted to "LUCITEL", the upper-cased form of the login "L" + nick that
        // member() registered.
        QVERIFY(m_server->members().grantRights("LUCITEL", 2));
        teacher->disconnectNow();
        // A second member, so two members exist when the admin page is first loaded.
        member("Jano");

        constexpr int kWidth = 1100;
        QVERIFY(m_profile.isValid());
        m_chromium.setProgram(program);
        // Port 0 lets Chromium choose a free DevTools port, which is read back below. The
        // temporary profile keeps each run apart.
        m_chromium.setArguments({QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                 QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                                 QStringLiteral("--no-default-browser-check"), QStringLiteral("--mute-audio"),
                                 QStringLiteral("--user-data-dir=") + m_profile.path(),
                                 QStringLiteral("--remote-debugging-address=127.0.0.1"),
                                 QStringLiteral("--remote-debugging-port=0"),
                                 // Chromium refuses a DevTools client that names no allowed origin.
                                 QStringLiteral("--remote-allow-origins=http://127.0.0.1"),
                                 QStringLiteral("--window-size=%1,1000").arg(kWidth), QStringLiteral("about:blank")});
        m_chromium.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Chromium's standard output is discarded, while its error output goes to the test's own.
        m_chromium.setStandardOutputFile(QProcess::nullDevice());
        m_chromium.start();
        QVERIFY2(m_chromium.waitForStarted(10000), qPrintable(program + QStringLiteral(" does not start")));

        // Chromium names its DevTools port in the profile once it listens.
        QFile portFile(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
        QVERIFY2(waitUntil([&] { return portFile.exists() && portFile.size() > 0; }, 30000),
                 "Chromium did not open its DevTools port");
        QVERIFY(portFile.open(QIODevice::ReadOnly));
        // The first line of the file is the port number.
        const quint16 toolsPort = quint16(portFile.readLine().trimmed().toUInt());
        QVERIFY(toolsPort != 0);
        const QByteArray list = httpGet(toolsPort, "/json/list");
        // httpGet returns the headers too, so the JSON starts after the first blank line.
        const QJsonArray targets = QJsonDocument::fromJson(list.mid(list.indexOf("\r\n\r\n") + 4)).array();
        QUrl pageSocket;
        // If several targets have type "page", the last one listed is used.
        for (const QJsonValue& t : targets)
            if (t.toObject().value(QStringLiteral("type")).toString() == QLatin1String("page"))
                pageSocket = QUrl(t.toObject().value(QStringLiteral("webSocketDebuggerUrl")).toString());
        QVERIFY2(pageSocket.isValid(), list.constData());
        // The address is built from the request's Host, which named no port.
        pageSocket.setPort(toolsPort);

        // The password is "heslo" + nick, as member() registered it.
        DevTools tools("lucitel", "hesloUcitel");
        QVERIFY2(tools.open(pageSocket), qPrintable(tools.error() + QLatin1Char(' ') + pageSocket.toString()));
        // Page events feed the load count, and Fetch with handleAuthRequests brings the paused
        // requests and the Basic challenge. An "error" key means the browser refused the command
        // or no answer came.
        QVERIFY(!tools.call(QStringLiteral("Page.enable")).contains(QStringLiteral("error")));
        QVERIFY(!tools.call(QStringLiteral("Fetch.enable"), {{QStringLiteral("handleAuthRequests"), true}})
                     .contains(QStringLiteral("error")));

        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(webPort);
        // go only sends the navigation; the waiting is done by andWaitForLoad.
        auto go = [&](const QString& path) {
            tools.call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), base + path}});
        };
        auto text = [&] { return tools.evaluate(QStringLiteral("document.body.innerText")).toString(); };

        // The browser is challenged and signs in as the moderator.
        QVERIFY(tools.andWaitForLoad([&] { go(QStringLiteral("/admin/")); }));
        QVERIFY(tools.challenges() >= 1);
        QVERIFY2(text().contains(QStringLiteral("Členov: 2")), qPrintable(text()));

        // The import form, a file given to its input as a person would pick it, the preview.
        QVERIFY(tools.andWaitForLoad([&] { go(QStringLiteral("/admin/import")); }));
        // Five rows after the header line, and the preview check below expects all five accepted.
        // The last column of the third row is written differently from the others.
        const QString csv = QStringLiteral("login;heslo;meno;nick;ročník\n"
                                           "ANKA5;slnko5;Anka Kováčová;Anka;5\n"
                                           "BORIS5;mesiac5;Boris Šťastný;Boris;5\n"
                                           "CYRIL5;hviezda5;Cyril Ďurica;Cyril;5.ročník ZŠ\n"
                                           "DANKA5;kometa5;Danka Ľubá;Danka;5\n"
                                           "EMIL5;planeta5;Emil Žitný;Emil;5\n");
        // JSON-encoding a one-element array and cutting off the brackets yields a quoted, escaped
        // JavaScript string literal: ["a\nb"] becomes "a\nb". The script wraps the text in a File,
        // puts it on the file input through a DataTransfer, clicks submit and returns the number
        // of files the input holds.
        const QString pick =
            QStringLiteral("(() => { const t = new DataTransfer();"
                           " t.items.add(new File([%1], 'trieda-5A.csv', {type: 'text/csv'}));"
                           " const input = document.querySelector('input[type=file]'); input.files = t.files;"
                           " document.querySelector('input[type=submit]').click(); return input.files.length; })()")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{csv}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
        // A mismatch in QCOMPARE returns from the lambda only. The failure is still recorded, and
        // the load wait runs anyway.
        QVERIFY(tools.andWaitForLoad([&] { QCOMPARE(tools.evaluate(pick).toInt(), 1); }));
        QVERIFY2(text().contains(QStringLiteral("Všetkých 5 riadkov je v poriadku")), qPrintable(text()));
        QImage preview;
        saveShot(tools, QStringLiteral("admin-import-preview.png"), preview);
        QVERIFY(looksDrawn(preview, kWidth));

        // Confirmed: the members' page with the class in it.
        QVERIFY(tools.andWaitForLoad([&] {
            // The confirm button is found through its form's action, so the click cannot land on
            // another form's submit button.
            tools.evaluate(QStringLiteral("document.querySelector('form[action=\"/admin/import/potvrdit\"] "
                                          "input[type=submit]').click()"));
        }));
        QVERIFY2(text().contains(QStringLiteral("pribudlo 5 žiakov")), qPrintable(text()));
        QVERIFY(text().contains(QStringLiteral("Boris Šťastný")));
        // Also checked on the server: the member store has CYRIL5, and a fresh game connection
        // logs in as DANKA5 with the password taken from the file.
        QVERIFY(m_server->members().credentials("CYRIL5").has_value());
        QImage done;
        saveShot(tools, QStringLiteral("admin-import-done.png"), done);
        QVERIFY(looksDrawn(done, kWidth));
        MemberClient* pupil = connectClient();
        QVERIFY(pupil->loginAs("DANKA5", "kometa5"));
    }
};

QTEST_GUILESS_MAIN(TestAdminBrowser)
#include "tst_admin_browser.moc"
