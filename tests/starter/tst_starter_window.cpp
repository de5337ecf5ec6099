// The starter's windows over the core: what a member sees, driven by real clicks and real bytes.

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "scripted_starter_prompts.h"
#include "tests/support/screenshots.h"
#include "starter/help_dlg.h"
#include "starter/novinky.h"
#include "starter/package_signature.h"
#include "starter/qt_starter_prompts.h"
#include "starter/starter_core.h"
#include "starter/zorvan_window.h"
#include "tests/support/test_peer.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zorvan;
using zorvan::test::ScriptedStarterPrompts;
using zorvan::test::TestPeer;
using zorvan::test::waitUntil;

namespace {

} // namespace

// Drives the starter's main window and news dialog through a real StarterCore, with a TestPeer or
// a closed port as the server and ScriptedStarterPrompts or QtStarterPrompts answering for the
// member. Each slot builds settings with a temporary data directory and a loopback address. It
// then either calls Timer1Timer by hand or lets the window run its own timer, and waits with
// waitUntil until the buttons appear. The peer's onPacket handler answers DownLoadIni with a news
// line and each DownLoad request with a chunk, so a test shapes the download by choosing which
// offsets it answers. Results are read back from the visible widgets, the log text and what the
// prompts recorded.
class TestStarterWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Slovak as the default locale, so any locale-dependent formatting follows the same
    // conventions as the Slovak texts compared below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia)); }

    void showsLogAndButtonsOnlyWhenDue()
    {
        QTemporaryDir dir;
        ScriptedStarterPrompts prompts;
        // Listening takes a free loopback port, and closing it right after the port is read leaves
        // a port where nothing answers, so the core's connection attempt fails.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        ProgramSettings settings;
        settings.dataDir = dir.path();
        settings.server.address = settings.server.hostName = QStringLiteral("127.0.0.1");
        settings.server.port = closed.serverPort();
        closed.close();
        StarterCore core(settings, prompts);
        TZorvan window(core);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Zorvan"));
        // Before the first tick only the picture shows; the log and the help button stay hidden.
        QVERIFY(!window.Memo1->isVisible());
        QVERIFY(!window.BtnHelp->isVisible());
        QVERIFY(!window.Picture->pixmap().isNull());

        // One tick by hand starts the attempt; after it the log is visible and read-only, and
        // Timer1 runs at 100 ms.
        core.Timer1Timer();
        QVERIFY(window.Memo1->isVisible());
        QVERIFY(window.Memo1->isReadOnly());
        QCOMPARE(window.Timer1->interval(), 100);
        // The refused connection is reported later, so the test waits for the help button rather
        // than checking it at once.
        QVERIFY(waitUntil([&] { return window.BtnHelp->isVisible(); }));
        QVERIFY(window.BtnEnd->isVisible());
        QVERIFY(window.Memo1->toPlainText().endsWith(
            QStringLiteral(" Server nedostupný! Pre bližšie info zvoľte POMOC")));

        // Help is routed to the prompts, which count it in helpShown; End hides the window.
        QTest::mouseClick(window.BtnHelp, Qt::LeftButton);
        QCOMPARE(prompts.helpShown.size(), 1);
        QTest::mouseClick(window.BtnEnd, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    // A download that breaks off leaves the reason in the log and the window usable.
    void brokenDownloadOffersHelpAndEnd_data()
    {
        // True: a later request gets a chunk labelled with offset 5, which the core did not ask
        // for. False: the peer stays silent after the first chunk, so the stall timeout ends the
        // download.
        QTest::addColumn<bool>("unasked");
        QTest::newRow("a chunk at an offset not asked for") << true;
        QTest::newRow("no chunk any more") << false;
    }

    void brokenDownloadOffersHelpAndEnd()
    {
        QFETCH(bool, unasked);
        QTemporaryDir dir;
        TestPeer peer;
        ScriptedStarterPrompts prompts;
        prompts.answers = {NewsChoice::Install};
        ProgramSettings settings;
        settings.dataDir = dir.path();
        settings.server.address = settings.server.hostName = QStringLiteral("127.0.0.1");
        settings.server.port = peer.port();
        StarterCore core(settings, prompts);
        // 300 ms keeps the silent case far inside the 10000 ms wait below.
        core.setStallTimeout(300);
        peer.onPacket = [&](const TestPeer::Received& r) {
            if (r.packet.type() == Msg::DownLoadIni) {
                peer.send(Msg::DownLoadIni, 0, 1,
                          PayloadWriter().WriteStr(toCp1250(QStringLiteral("Nová verzia"))).take());
            } else if (r.packet.type() == Msg::DownLoad) {
                PayloadReader rd(r.packet.payload);
                qint32 offset = 0;
                rd.ReadInt32(offset);
                // Offset 0 is always answered with 32000 bytes; the next request (offset 32000)
                // gets a chunk claiming offset 5 only when unasked is set, otherwise no reply at
                // all.
                if (offset == 0 || unasked)
                    peer.send(Msg::DownLoad, 0, 1,
                              PayloadWriter().WriteInt32(offset == 0 ? 0 : 5).WriteBytes(QByteArray(32000, 'p')).take());
            }
        };
        TZorvan window(core);
        window.show();
        // Here the window's own timer drives the core instead of hand-made ticks.
        window.startTimer1();
        QVERIFY(waitUntil([&] { return window.BtnHelp->isVisible(); }, 10000));
        QVERIFY(window.BtnEnd->isVisible());
        // The log ends with the core's own text for the failure this row provokes.
        QVERIFY(window.Memo1->toPlainText().endsWith(unasked ? StarterCore::unaskedChunkText()
                                                             : StarterCore::stalledText()));
        QTest::mouseClick(window.BtnHelp, Qt::LeftButton);
        QCOMPARE(prompts.helpShown.size(), 1);
        QTest::mouseClick(window.BtnEnd, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void newsButtonsGiveTheirResults_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("choice");
        QTest::newRow("Nainštaluj novú verziu") << 0 << int(NewsChoice::Install);
        QTest::newRow("Spusť aktuálnu verziu") << 1 << int(NewsChoice::RunCurrent);
        QTest::newRow("Koniec") << 2 << int(NewsChoice::End);
        // Closing the dialog with reject counts as End, the same as the Koniec button.
        QTest::newRow("closed") << 3 << int(NewsChoice::End);
    }

    void newsButtonsGiveTheirResults()
    {
        QFETCH(int, button);
        QFETCH(int, choice);
        QWidget owner;
        QtStarterPrompts prompts;
        prompts.createDialogs(&owner, {QStringLiteral("pomoc")});
        TNovinky& news = *prompts.news();
        QCOMPARE(news.windowTitle(), QStringLiteral("Na svete je nová verzia klienta Zorvanu. Čo prináša?"));
        QCOMPARE(news.BtnInstaluj->text(), QStringLiteral("Nainštaluj novú verziu"));
        QCOMPARE(news.BtnSpust->text(), QStringLiteral("Spusť aktuálnu verziu"));
        QCOMPARE(news.BtnKoniec->text(), QStringLiteral("Koniec"));
        // In this mode the news dialog offers only its three choice buttons.
        QVERIFY(news.BtnOK->isHidden());
        QPushButton* buttons[] = {news.BtnInstaluj, news.BtnSpust, news.BtnKoniec};
        // The modal loop runs; the click comes from inside it.
        QTimer::singleShot(0, &news, [&] {
            if (button < 3)
                QTest::mouseClick(buttons[button], Qt::LeftButton);
            else
                news.reject();
        });
        const QStringList lines = {QStringLiteral("Nový šachový turnaj"), QStringLiteral("Opravy pošty")};
        QCOMPARE(int(prompts.askNews(lines)), choice);
        // The dialog keeps the lines it was shown, in the same order.
        QCOMPARE(news.lines(), lines);
    }

    void screenshots()
    {
        QTemporaryDir dir;
        TestPeer peer;
        ScriptedStarterPrompts prompts;
        prompts.answers = {NewsChoice::Install};
        QByteArray pem;
        QString key;
        // The key pair is generated fresh; the public half goes into settings.publisherKey, and
        // the PEM signs the package below.
        QVERIFY(PackageSignature::generateKey(pem, key));
        ProgramSettings settings;
        settings.dataDir = dir.path();
        settings.server.address = settings.server.hostName = QStringLiteral("127.0.0.1");
        settings.server.port = peer.port();
        settings.publisherKey = key;
        settings.operatorContact = QStringLiteral("pomoc@zorvan.sk");
        StarterCore core(settings, prompts);
        QStringList started;
        // The launcher only records what it was asked to start, so nothing is really run.
        core.setLauncher([&](const QString& program, const QStringList&, const QString&) {
            started.append(program);
            return true;
        });
        // Payload plus trailer comes to exactly 96000 bytes, which is three 32000-byte chunks.
        const QByteArray payload(96000 - PackageSignature::kTrailerSize, 'p');
        const QByteArray package = payload + PackageSignature::trailer(payload, pem, "1.2.0.0");
        peer.onPacket = [&](const TestPeer::Received& r) {
            if (r.packet.type() == Msg::DownLoadIni) {
                PayloadWriter w;
                w.WriteStr(toCp1250(QStringLiteral("Nová verzia 1.2")));
                peer.send(Msg::DownLoadIni, 0, 1, w.take());
            } else if (r.packet.type() == Msg::DownLoad) {
                PayloadReader rd(r.packet.payload);
                qint32 offset = 0;
                rd.ReadInt32(offset);
                // Stop after two chunks so the window still shows the download in progress.
                if (offset < 64000)
                    peer.send(
                        Msg::DownLoad, 0, 1,
                        PayloadWriter().WriteInt32(offset).WriteBytes(package.mid(offset, 32000)).take());
            }
        };
        TZorvan window(core);
        window.show();
        // Each check ticks Timer1 once; three DownLoad requests mean the first two chunks have
        // arrived and the third was asked for.
        QVERIFY(waitUntil([&] {
            core.Timer1Timer();
            return peer.packetsOfType(Msg::DownLoad).size() == 3;
        }));
        QVERIFY(window.Memo1->toPlainText().contains(QStringLiteral("Sťahujem novú verziu klienta ...")));
        QVERIFY(zorvan::test::saveScreenshot(&window, QStringLiteral("starter_download.png")));

        // The help dialog is filled with the built-in text derived from these settings, including
        // the operator contact, so its screenshot shows it.
        THelpDlg help(&window);
        help.setLines(StarterCore::builtInHelp(settings));
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QVERIFY(zorvan::test::saveScreenshot(&help, QStringLiteral("starter_help.png")));
        QCOMPARE(help.windowTitle(), QStringLiteral("Ako riešiť neúspešné pripojenie na Zorvan?"));
        // With the download unfinished, the launcher was never called.
        QVERIFY(started.isEmpty());
    }
};

QTEST_MAIN(TestStarterWindow)
#include "tst_starter_window.moc"
