// A vote and its results through the local server: the sample polls come from the server's
// database, Anka ranks the camp poll and votes, the standings come back into her chart, a second
// vote is refused, and the poll's pages are on the land's web site.

#include "community/voting/t_hlasovak.h"
#include "community/voting/voting_install.h"
#include "community/voting/poll_list.h"
#include "protocol/messages.h"
#include "server/portal_pages.h"
#include "server/portal_server.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/site_page_view.h"
#include "assets/image_map.h"
#include "shell/navigation/t_sel_matb.h"
#include "shell/navigation/web_view.h"
#include "tests/support/land_fixture.h"
#include "tests/support/screenshots.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QListWidget>
#include <QtTest>

using namespace zorvan;
using zorvan::test::LandFixture;
using zorvan::test::LandMember;
using zorvan::test::chooseInSelector;

namespace {

// A land member with helpers for the voting panel. panel() is the open voting window, or null once
// it is closed. tick flips one row's check box as a user click would, so the panel's own handling
// ranks it.
struct Member : LandMember
{
    using LandMember::LandMember;
    THlasovak* panel() { return activity<THlasovak>(ActivityId::Voting); }
    void tick(int row)
    {
        QListWidgetItem* item = panel()->CheckListBox1->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

} // namespace

// The slots run in declaration order and share the land. pollPagesOnTheSite counts Anka's vote and
// uses her open panel, and placeOfTheLandOpensIt closes the panel Boris opened in voteAndResults.
class TstVotingLand : public QObject
{
    Q_OBJECT
private:
    LandFixture m_land;
    // Web server over the land's server. The panel's web view loads its poll pages from it.
    std::unique_ptr<server::PortalServer> m_web;
    // Set in initTestCase from the members added to m_land.
    Member* m_anka = nullptr;
    Member* m_boris = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_land.start());
        // Seeds the polls the later tests read: a camp poll with three options and a games poll
        // with eight, as voteAndResults checks.
        QVERIFY(m_land.server().polls().seedSamples());
        m_web = std::make_unique<server::PortalServer>(m_land.server());
        // Port 0 lets the system pick a free port, and the test takes a returned 0 as failure.
        const quint16 port = m_web->listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        // Points the land's clients at this server for site pages.
        m_land.portalBase = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        // Each member's main form gets navigation and the voting panel; placeOfTheLandOpensIt
        // needs the navigation part.
        const auto install = [](TMainForm& f) {
            Navigation::install(f);
            voting::install(f);
        };
        m_anka = &m_land.add<Member>(QStringLiteral("anka"), QStringLiteral("Anka"), install);
        m_boris = &m_land.add<Member>(QStringLiteral("boris"), QStringLiteral("Boris"), install);
        QVERIFY(m_land.registerMember(*m_anka));
        QVERIFY(m_land.registerMember(*m_boris));
    }

    void voteAndResults()
    {
        // Opening the panel from the menu makes it ask for the list, and the pump waits until both
        // polls have tabs.
        m_anka->menu(MenuItems::HlasovaciPanel)->trigger();
        THlasovak* w = m_anka->panel();
        QVERIFY(w);
        QVERIFY(m_land.pump([&] { return w->TabControl1->count() == 2; }));
        QCOMPARE(w->TabControl1->tabText(0), QStringLiteral("Kam na letný tábor?"));
        QCOMPARE(w->TabControl1->tabText(1), QStringLiteral("Najlepšia hra v Matboji"));
        QCOMPARE(w->polls().at(1).options.size(), 8);
        // Anka has not voted yet, so the vote button is on and results are off.
        QVERIFY(w->BtnHlasuj->isEnabled());
        QVERIFY(!w->Grafy->isEnabled());
        // The sample votes: Tatry 4 + 5, raj 5 + 4, Šírava 3 + 3.
        QCOMPARE(w->polls().at(0).options.at(0).result, qint16(9));

        // The options are Tatry, raj and Šírava. Ticking row 2 moves Šírava to rank 1 and row 0,
        // so row 1 is then Tatry.
        m_anka->tick(2); // Zemplínska šírava first
        m_anka->tick(1);
        QTest::mouseClick(w->BtnHlasuj, Qt::LeftButton); // two of three: nothing goes out
        QVERIFY(w->BtnHlasuj->isEnabled());
        // Row 2 is now Slovenský raj, which takes rank 3, so the ranking is options 3, 1, 2.
        m_anka->tick(2);
        QTest::mouseClick(w->BtnHlasuj, Qt::LeftButton);
        // The button turns off as soon as the vote is sent, before any reply.
        QVERIFY(!w->BtnHlasuj->isEnabled());
        // The server stores the vote and sends the standings back.
        QVERIFY(m_land.pump([&] { return w->polls().at(0).options.at(2).result == 11; }));
        QCOMPARE(m_land.server().polls().ranking(m_land.server().polls().polls().at(0).id, m_anka->ctx().MemberNumber),
                 (QList<int>{3, 1, 2, 0, 0}));
        QCOMPARE(w->polls().at(0).ranking, (std::array<qint16, 5>{3, 1, 2, 0, 0}));
        QVERIFY(w->Grafy->isEnabled());
        w->Grafy->click();
        // The chart's first series. Its count is the number of bar sets, one per option, and
        // option i's value is read from bar set i at position i.
        auto* series = qobject_cast<QAbstractBarSeries*>(w->Graf->chart()->series().constFirst());
        QVERIFY(series);
        QCOMPARE(series->count(), 3);
        QCOMPARE(series->barSets().at(0)->at(0), 13.0); // Vysoké Tatry: 4 + 5 + 4
        QCOMPARE(series->barSets().at(2)->at(2), 11.0); // Zemplínska šírava: 3 + 3 + 5
        // Screenshots are taken only when a folder for them is set.
        if (!test::screenshotFolder().isEmpty()) {
            w->resize(820, 480);
            QTest::qWait(300);
            QVERIFY(test::saveScreenshot(w->grab(), QStringLiteral("voting-land-chart.png")));
        }

        // A second vote in the same poll is refused with a message.
        m_anka->ctx().QueuePacket(Msg::Hlasuj, voting::VotePayload(0, {1, 2, 3}));
        // The packet goes out directly, past the switched-off button. The server answers with the
        // message, and the standings stay at 13.
        QVERIFY(m_land.pump([&] { return m_anka->prompts.wasShown(QStringLiteral("Dôležitá správa :\n\nV tejto ankete si už hlasoval.")); }));
        QCOMPARE(w->polls().at(0).options.at(0).result, qint16(13));

        // Boris sees Anka's vote in the standings and votes in the other poll himself.
        m_boris->menu(MenuItems::HlasovaciPanel)->trigger();
        THlasovak* b = m_boris->panel();
        // b is tested for null inside the condition, because the pump is the first check made on
        // it.
        QVERIFY(m_land.pump([&] { return b && b->TabControl1->count() == 2; }));
        QCOMPARE(b->polls().at(0).options.at(2).result, qint16(11));
        // Anka's vote is stored for her alone, so Boris's copy of the poll is not voted.
        QVERIFY(!b->polls().at(0).voted);
        b->TabControl1->setCurrentIndex(1);
        for (int i = 0; i < 5; ++i)
            m_boris->tick(7); // the last entry is never ranked yet: it moves up to the next rank
        // Five ranked options out of eight make the vote complete.
        QVERIFY(b->ranking().complete(b->polls().at(1)));
        QTest::mouseClick(b->BtnHlasuj, Qt::LeftButton);
        // Waits until the server counts two voters in the games poll.
        QVERIFY(m_land.pump([&] { return m_land.server().polls().poll(m_land.server().polls().polls().at(1).id)->voters == 2; }));
    }

    void pollPagesOnTheSite()
    {
        // Builds the pages straight from the land's server, without going through HTTP.
        server::PortalPages pages(m_land.server());
        const qint64 camp = m_land.server().polls().polls().at(0).id;
        const auto poll = pages.page(QStringLiteral("/ankety/%1/").arg(camp));
        QCOMPARE(poll.status, 200);
        const QString html = QString::fromUtf8(poll.body);
        QVERIFY(html.contains(QStringLiteral("Kam na letný tábor?")));
        QVERIFY(html.contains(QStringLiteral("Slovenský raj")));
        // The two sample voters plus Anka.
        QVERIFY(html.contains(QStringLiteral("Hlasovalo 3.")));
        // Option pages are numbered from 1 under the poll's address; page 2 is Slovenský raj and
        // carries its description.
        const auto option = pages.page(QStringLiteral("/ankety/%1/2").arg(camp));
        QCOMPARE(option.status, 200);
        QVERIFY(QString::fromUtf8(option.body).contains(QStringLiteral("Dobšinská ľadová jaskyňa")));
        QCOMPARE(pages.page(QStringLiteral("/ankety/")).status, 200);
        // There is no option 9 in a three-option poll and no poll 999, so both give 404.
        QCOMPARE(pages.page(QStringLiteral("/ankety/%1/9").arg(camp)).status, 404);
        QCOMPARE(pages.page(QStringLiteral("/ankety/999/")).status, 404);
        // Points in good Slovak: 1 bod, 2 to 4 body, otherwise bodov.
        QList<std::pair<QString, QString>> six;
        for (int i = 1; i <= 6; ++i)
            six.append({QStringLiteral("Voľba %1").arg(i), QStringLiteral("Možnosť %1").arg(i)});
        // addPoll returns the new poll's id, which is positive on success.
        const qint64 counted = m_land.server().polls().addPoll(QStringLiteral("Počty"), QStringLiteral("Body"), six);
        QVERIFY(counted > 0);
        const int index = int(m_land.server().polls().polls().size()) - 1;
        QCOMPARE(m_land.server().polls().polls().at(index).id, counted);
        // vote takes a member number and the poll's index in the list, not its id. Ranking options
        // 1 to 5 gives option n 6 - n points, and option 6 gets none.
        QCOMPARE(m_land.server().polls().vote(900, index, {1, 2, 3, 4, 5}), server::PollBox::VoteOutcome::Stored);
        const QStringList words = {QStringLiteral("5 bodov"), QStringLiteral("4 body"), QStringLiteral("3 body"),
                                   QStringLiteral("2 body"), QStringLiteral("1 bod,"), QStringLiteral("0 bodov")};
        for (int n = 1; n <= 6; ++n) {
            const QString page = QString::fromUtf8(pages.page(QStringLiteral("/ankety/%1/%2").arg(counted).arg(n)).body);
            // Each option page opens a paragraph with its points; on failure the whole page is
            // printed.
            QVERIFY2(page.contains(QStringLiteral("<p>") + words.at(n - 1)), qPrintable(page));
        }
        // Names on the site are the members' texts, escaped.
        // A poll and an option without a description are stored all the same.
        const qint64 odd = m_land.server().polls().addPoll(QStringLiteral("<b>Tučné</b>"), QString(), {{QStringLiteral("a&b"), QString()}});
        QVERIFY(odd > 0);
        const QString oddPage = QString::fromUtf8(pages.page(QStringLiteral("/ankety/%1/").arg(odd)).body);
        QVERIFY2(oddPage.contains(QStringLiteral("&lt;b&gt;Tučné")), qPrintable(oddPage));
        // The raw tag must not reach the page.
        QVERIFY(!oddPage.contains(QStringLiteral("<b>Tučné")));

        // With the web site running, the panel shows the poll's page beside the list.
        THlasovak* w = m_anka->panel();
        // The test needs the panel's web part to be a SitePageView in order to watch its loads.
        auto* view = dynamic_cast<SitePageView*>(w->web);
        QVERIFY(view);
        // The spy is set before the clicks, so a load that finishes quickly is still counted.
        QSignalSpy loaded(view->web(), &WebView::loadFinished);
        // Hlasuj brings the panel back from the chart to the list, and the tab change then loads
        // the games poll's page.
        w->Hlasuj->click();
        w->TabControl1->setCurrentIndex(1);
        // Waits up to 30 seconds for the page to load.
        QVERIFY(loaded.wait(30000));
        QVERIFY(view->web()->url().path().startsWith(QStringLiteral("/ankety/")));
        if (!test::screenshotFolder().isEmpty()) {
            QTest::qWait(500);
            QVERIFY(test::saveScreenshot(w->grab(), QStringLiteral("voting-land-page.png")));
        }
    }

    void placeOfTheLandOpensIt()
    {
        // Closing the panel removes it, so panel() gives null.
        m_boris->panel()->close();
        QVERIFY(!m_boris->panel());
        // Planned before the click: when the selector dialog opens, the fill chooses the voting
        // panel in it.
        m_boris->prompts.planDialogFill(QStringLiteral("TSelArt"),
                                   [](QDialog& d) { chooseInSelector(d, QString::fromUtf8("Hlasovací panel")); });
        // Activating the Art place on the image map opens that selector.
        Navigation::of(*m_boris->form)->placeActivated(ImageMap::Art);
        QVERIFY(m_boris->panel());
    }
};

QTEST_MAIN(TstVotingLand)
#include "tst_voting_land.moc"
