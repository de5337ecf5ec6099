/*
 * Tests the portal window Twww that Navigation opens in the main form, and PortalAddress, which
 * resolves addresses against a configured base and builds a site caption. Each Client passes its
 * own base: a temporary folder of written pages when a load must succeed, or a local port with
 * nothing listening when it must fail. The tests check the address rules, button tags and section
 * paths, and that the engine library loads only with the first page. They also check reuse and
 * raising of the single portal, the engine's error page, and the ZVN and Web remote commands sent
 * through the Dispatcher.
 */
#include "remote_packet.h"

#include "shell/navigation/navigation.h"
#include "shell/navigation/portal_address.h"
#include "shell/navigation/t_www.h"
#include "shell/navigation/web_view.h"

#include "shell/activity_registry.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "tests/support/client_fixture.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;

namespace {

// A port on which nothing listens: the page cannot load.
quint16 refusedPort()
{
    // Port 0 lets the system pick a free port. The server closes when it goes out of scope on
    // return, so the port is left without a listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

struct Client : test::ClientFixture
{
    Navigation* nav = nullptr;

    explicit Client(const QString& portalBase)
        : test::ClientFixture(
              Options{{1280, 1024}, 0, portalBase, {}, [](TMainForm& f) { Navigation::install(f); }})
    {
        nav = Navigation::of(*form);
        prompts.clear();
    }
    Twww* portal() { return form->context().activities().windowAs<Twww>(ActivityId::Portal); }
};

void writePage(const QString& path, const QString& title)
{
    // Creates the page's folder first so nested paths such as zeveen/clanok.htm can be written;
    // the title text is also the page body.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><head><title>%1</title></head><body>%1</body></html>").arg(title).toUtf8());
}

// Whether the browser engine's library is in this process.
bool engineMapped()
{
    // Reads this process's memory map from /proc and looks for the engine's core library. Where
    // /proc cannot be opened, the result is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

bool waitLoaded(Twww* portal, bool expectOk)
{
    QSignalSpy spy(portal->web(), &WebView::loadFinished);
    // Each pass waits up to 20 s for another loadFinished and returns true as soon as the latest
    // one carries expectOk. i holds the number of signals seen, so at most 4 are looked at, and a
    // wait that times out ends the loop. Signals sent before the spy existed are not counted.
    for (int i = 0; i < 4 && spy.wait(20000);) {
        if (spy.last().at(0).toBool() == expectOk)
            return true;
        i = int(spy.size());
    }
    return false;
}

} // namespace

class TstPortal : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void siteCaption();
    void engineStartsWithTheFirstPage();
    void buttonsByTag();
    void secondRequestBringsUpAndNavigates();
    void unreachablePageShowsErrorPage();
    void zvnAndRemoteCommand();
};

void TstPortal::addresses_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    // Relative addresses are joined to the base, and a base with no trailing slash is treated as a
    // folder. http, https and about:blank addresses pass through unchanged, while javascript: and
    // file: addresses, and any address with no base, resolve to an empty URL.
    QTest::newRow("home") << "http://zorvan.test/"
                          << ""
                          << "http://zorvan.test/";
    QTest::newRow("section") << "http://zorvan.test/"
                             << "zeveen/"
                             << "http://zorvan.test/zeveen/";
    QTest::newRow("base without slash") << "http://zorvan.test/portal"
                                        << "mapa.htm"
                                        << "http://zorvan.test/portal/mapa.htm";
    QTest::newRow("server's own page") << "http://zorvan.test/"
                                       << "https://other.test/a?b=1"
                                       << "https://other.test/a?b=1";
    QTest::newRow("blank") << "http://zorvan.test/"
                           << "about:blank"
                           << "about:blank";
    QTest::newRow("script refused") << "http://zorvan.test/"
                                    << "javascript:alert(1)"
                                    << "";
    QTest::newRow("local file refused") << "http://zorvan.test/"
                                        << "file:///etc/passwd"
                                        << "";
    QTest::newRow("no base") << ""
                             << "mapa.htm"
                             << "";
}

void TstPortal::addresses()
{
    QFETCH(QString, base);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    // Compares string forms, so a refused address shows up as the empty string of an empty QUrl.
    QCOMPARE(PortalAddress::resolve(PortalAddress::base(base), address).toString(), expected);
}

void TstPortal::siteCaption()
{
    // The caption drops the scheme and a trailing slash but keeps any path after the host.
    QCOMPARE(PortalAddress::siteCaption(QStringLiteral("http://www.zorvan.test/")),
             QStringLiteral("www.zorvan.test"));
    QCOMPARE(PortalAddress::siteCaption(QStringLiteral("https://zorvan.test/portal")),
             QStringLiteral("zorvan.test/portal"));
}

void TstPortal::engineStartsWithTheFirstPage()
{
    QTemporaryDir site;
    writePage(site.filePath(QStringLiteral("mapa.htm")), QStringLiteral("Mapa"));
    // The base is a file URL for the temporary folder, so pages load with no network.
    Client c(QUrl::fromLocalFile(site.path()).toString());
    // The frame, its menu and the places are up; the engine is not loaded yet.
    QVERIFY(!WebView::engineLoaded());
    QVERIFY(!engineMapped());

    // Triggering the Prirucka menu action opens the portal on mapa.htm, the Manual section's path.
    c.nav->menu().action(MainMenu::Prirucka)->trigger();
    Twww* portal = c.portal();
    QVERIFY(portal);
    // Both the flag and the memory map must now show the engine, which loads with this first page
    // and not at startup.
    QVERIFY(WebView::engineLoaded());
    QVERIFY(engineMapped());
    QVERIFY(portal->web()->engine());
    QVERIFY(portal->web()->engine()->inherits("QWebEngineView"));
    QVERIFY(waitLoaded(portal, true));
    QCOMPARE(portal->web()->title(), QStringLiteral("Mapa"));
    // Resizes the window and waits briefly so the screenshot shows the painted page at a fixed
    // size.
    portal->resize(640, 420);
    QTest::qWait(300);
    QVERIFY(test::saveScreenshot(portal, QStringLiteral("portal.png")));
}

void TstPortal::buttonsByTag()
{
    Client c(QStringLiteral("http://127.0.0.1:9/"));
    // about:blank passes through unchanged, so no page is fetched from the base here.
    Twww* portal = c.nav->ShowPage(QStringLiteral("about:blank"));
    QVERIFY(portal);
    QCOMPARE(portal->windowTitle(), QStringLiteral("Portál Zorvanu"));
    const QStringList hints{"Prerušiť otváranie dokumentu", "Predošlá stránka", "Nasledujúca stránka",
                            "Obnoviť dokument"};
    const QStringList captions{"Zorvan",    "Ze Ve eN",     "Dozozur", "Deraviraz",
                               "RoreZizaz", "Letné tábory", "Príručka"};
    // Tags 0 to 3 are the navigation buttons, checked by tooltip. The remaining tags carry section
    // captions, checked by text at index tag - 4.
    for (int tag = 0; tag < Twww::kButtonCount; ++tag) {
        QAbstractButton* b = portal->button(tag);
        QVERIFY(b);
        QCOMPARE(b->property("tag").toInt(), tag);
        if (tag < 4)
            QCOMPARE(b->toolTip(), hints.at(tag));
        else
            QCOMPARE(b->text(), captions.at(tag - 4));
    }
    const QStringList paths{"", "zeveen/", "kominar/", "caroskola/", "rubyskola/", "tabory.php", "mapa.htm"};
    // sectionPath maps Home through Manual onto the list in order; Home's empty path opens the
    // base itself.
    for (int tag = Twww::Home; tag <= Twww::Manual; ++tag)
        QCOMPARE(Twww::sectionPath(tag), paths.at(tag - Twww::Home));
}

void TstPortal::secondRequestBringsUpAndNavigates()
{
    QTemporaryDir site;
    writePage(site.filePath(QStringLiteral("mapa.htm")), QStringLiteral("Mapa"));
    writePage(site.filePath(QStringLiteral("zeveen/clanok.htm")), QStringLiteral("Clanok"));
    Client c(QUrl::fromLocalFile(site.path()).toString());

    c.nav->menu().action(MainMenu::Prirucka)->trigger();
    Twww* portal = c.portal();
    QVERIFY(portal);
    QVERIFY(waitLoaded(portal, true));
    QCOMPARE(portal->web()->url(), QUrl::fromLocalFile(site.filePath(QStringLiteral("mapa.htm"))));

    // Something else comes to the front and the portal is minimised...
    auto* other = new QLabel(QStringLiteral("iné"));
    QMdiSubWindow* otherWindow = c.form->mdiArea()->addSubWindow(other);
    otherWindow->show();
    portal->showMinimized();
    c.form->mdiArea()->setActiveSubWindow(otherWindow);

    // ...then a second request finds the same portal, brings it up and navigates it.
    QCOMPARE(c.nav->ShowPage(QStringLiteral("zeveen/clanok.htm")), portal);
    QVERIFY(!portal->isMinimized());
    QCOMPARE(c.form->mdiArea()->activeSubWindow(), portal);
    QVERIFY(waitLoaded(portal, true));
    QCOMPARE(portal->web()->url(), QUrl::fromLocalFile(site.filePath(QStringLiteral("zeveen/clanok.htm"))));
    QCOMPARE(portal->web()->title(), QStringLiteral("Clanok"));
    // Counts Twww subwindows to confirm that the second request did not add another portal.
    int portals = 0;
    for (QMdiSubWindow* w : c.form->mdiArea()->subWindowList())
        portals += qobject_cast<Twww*>(w) ? 1 : 0;
    QCOMPARE(portals, 1);
}

void TstPortal::unreachablePageShowsErrorPage()
{
    Client c(QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort()));
    Twww* portal = c.nav->ShowPage(QStringLiteral("zeveen/"));
    QVERIFY(portal);
    // A failed load still leaves the portal registered and raises no prompt.
    QVERIFY(waitLoaded(portal, false));
    QVERIFY(c.portal());
    QVERIFY(c.prompts.shown().isEmpty());
    // The engine's own error page is on screen: it has a title of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!portal->web()->title().isEmpty(), 20000);
}

void TstPortal::zvnAndRemoteCommand()
{
    const quint16 port = refusedPort();
    Client c(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    Dispatcher& d = c.form->context().dispatcher();
    // A ZVN packet opens the portal on about:blank; a second packet returns the same window.
    d.Dispatch(makePacket(Msg::ZVN, 0, 1));
    Twww* portal = c.portal();
    QVERIFY(portal);
    QCOMPARE(portal->web()->url(), QUrl(QStringLiteral("about:blank")));
    d.Dispatch(makePacket(Msg::ZVN, 0, 1));
    QCOMPARE(c.portal(), portal);

    const QString page = QStringLiteral("http://127.0.0.1:%1/hlasovanie.php").arg(port);
    // The rectangle holds percentages of the land area: left and top 10, width 50, height 40. That
    // puts the edges at 10 and 60 percent of the width and 10 and 50 percent of the height. On a
    // 1000-wide area the left edge is 100 and the inclusive right edge 599, hence the -1.
    d.Dispatch(test::remotePacket(Msg::Web, page, 0, QRect(10, 10, 50, 40)));
    QCOMPARE(c.portal(), portal);
    QCOMPARE(portal->web()->url(), QUrl(page));
    const QSize area = c.form->landArea()->size();
    QCOMPARE(portal->geometry(), QRect(QPoint(10 * area.width() / 100, 10 * area.height() / 100),
                                       QPoint(60 * area.width() / 100 - 1, 50 * area.height() / 100 - 1)));

    // Code -1 minimises the portal, while -5 closes it and removes it from the registry.
    d.Dispatch(test::remotePacket(Msg::Web, QString(), -1));
    QVERIFY(portal->isMinimized());
    d.Dispatch(test::remotePacket(Msg::Web, QString(), -5));
    QVERIFY(!c.portal());
}

int main(int argc, char* argv[])
{
    // As the client: nothing about the browser engine before the application starts.
    QApplication app(argc, argv);
    // qExec runs the private slots in declaration order, calling each _data function before its
    // test.
    TstPortal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portal.moc"
