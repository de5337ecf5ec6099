// The three windows over a real connection: the client's session talks to the test server peer
// on loopback, packets go through the dispatcher, and requests are checked byte for byte.

#include "shell/fill_chart.h"
#include "contests/grand_prix.h"
#include "contests/results_install.h"
#include "contests/results_refresh.h"
#include "contests/vysledky.h"
#include "protocol/messages.h"
#include "protocol/program_settings.h"
#include "results_payloads.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_peer.h"
#include "tests/support/screenshots.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

// Drives the contest result windows through a real client against the test peer. The Fixture
// points a ClientContext at the peer's loopback port and a temporary data directory, hands every
// received packet to the Dispatcher and to a counter, installs the results activities and waits
// for the session. A test either opens windows through the ActivityRegistry and reads what the
// peer collected once the send queue is drained, or lets the peer send one packet and waits,
// through that counter, until the client has dispatched it. Every test but the chart one builds
// its own Fixture, so no connection or window outlives a test. The seven captions match the seven
// cells of each row below.
const QStringList kSeasonCaptions{"Nick", "Škola", "Mesto", "Tím", "Vek", "Body", "Spolu"};

// Keyed by the last column, Spolu: 51,5 beats 48 beats 39, so the larger-first order reads Anička,
// Ďurko, Zuzka, and the decimal comma must still compare as the largest value.
QList<QStringList> seasonRows()
{
    return {{"Ďurko", "ZŠ Hlboká", "Nitra", "Sovy", "11", "12", "48"},
            {"Anička", "ZŠ Mudroňova", "Košice", "Líšky", "12", "9", "51,5"},
            {"Zuzka", "Gymnázium", "Žilina", "Sovy", "15", "14", "39"}};
}

// One connected client; the members are public so tests reach the peer, prompts and area directly,
// while m_dispatched only moves through the packetReceived connection.
class Fixture
{
public:
    Fixture()
    {
        settings.server.address = QStringLiteral("127.0.0.1");
        settings.server.hostName = QStringLiteral("127.0.0.1");
        // The peer is a member already built when this body runs, so its listening port is known
        // here and the session dials this Fixture's own peer.
        settings.server.port = peer.port();
        // Data files go to the QTemporaryDir, which is removed together with the Fixture.
        settings.dataDir = dir.path();
        context = std::make_unique<ClientContext>(settings, prompts);
        QObject::connect(&context->session(), &TSession::packetReceived, &context->dispatcher(),
                         &Dispatcher::Dispatch);
        // Connected after the dispatcher, so with same-thread direct connections the count rises
        // only once Dispatch has returned for that packet; serverSends waits on this count.
        QObject::connect(&context->session(), &TSession::packetReceived, [this] { ++m_dispatched; });
        area.resize(1200, 800);
        context->activities().setArea(&area);
        // Runs before activate, so whatever it registers is in place before the first packet can
        // be read.
        results::install(*context);
        context->session().activate();
        // True only when the client has a session and the peer counts exactly one client; a failed
        // wait does not stop construction, so every test checks it first.
        connected = waitUntil([this] { return context->session().hasSession() && peer.clientCount() == 1; });
        // Set after connecting; the client's requests carry this number, and the logged-out test
        // sets -1 instead.
        context->MemberNumber = 7;
    }

    ClientContext& ctx() { return *context; }
    ActivityRegistry& activities() { return context->activities(); }

    // Runs the client's Timer1 until pred holds.
    bool pump(const std::function<bool()>& pred, int timeoutMs = 5000)
    {
        // Ticks the session on every poll so queued packets leave and incoming ones are read;
        // returns false if pred still fails after timeoutMs, 5000 ms by default.
        return waitUntil(
            [&] {
                context->session().tick();
                return pred();
            },
            timeoutMs);
    }
    // Lets everything queued go out; the peer then has it: an acknowledgement the peer asks for
    // afterwards comes back behind every earlier packet.
    void drain()
    {
        pump([this] { return context->session().sendQueue().isEmpty(); });
        // On failure QVERIFY only returns from drain; the failure is still recorded against the
        // running test.
        QVERIFY(peer.roundTrip([this] { context->session().tick(); }));
    }
    // Drains first so every queued packet is counted, then returns the payloads of all packets of
    // that type the peer has received since it started or since clearReceived, in arrival order;
    // repeated calls return earlier packets again.
    QList<QByteArray> sentPayloads(qint16 type)
    {
        drain();
        QList<QByteArray> out;
        for (const Packet& p : peer.packetsOfType(type))
            out.append(p.payload);
        return out;
    }
    // The server sends one packet; the client's dispatcher handles it.
    void serverSends(qint16 type, const QByteArray& payload)
    {
        peer.send(type, 7, 1, payload);
        // Counting from the current total waits for exactly the next dispatched packet; if it
        // never comes, pump gives up after 5000 ms and the checks that follow fail instead of
        // hanging.
        const int before = m_dispatched;
        pump([&] { return m_dispatched > before; });
    }

    TestPeer peer;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    ProgramSettings settings;
    QMdiArea area;
    // Declared last, so it is destroyed first, before the area, settings, prompts and peer it was
    // built from.
    std::unique_ptr<ClientContext> context;
    bool connected = false;

private:
    int m_dispatched = 0;
};

// Reads through the view's own model, so the strings follow the order the view shows, sorting
// included.
QStringList viewColumn(QTableView* view, int column)
{
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out.append(view->model()->index(r, column).data().toString());
    return out;
}

void clickHeader(QTableView* view, int section)
{
    QHeaderView* h = view->horizontalHeader();
    // The middle of the section in viewport coordinates, so a scrolled header still gets the click
    // on the intended section; vertically half the header height.
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

void saveShot(QWidget* w, const QString& name)
{
    // A failed save fails the test but only returns from saveShot, so the checks after it still
    // run.
    QVERIFY(zorvan::test::saveScreenshot(w, name));
}

} // namespace

class TestResultsWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zorbojOpensOnlyLoggedInAndAsks();
    void seasonTableAppendFlag();
    void resultsAsksWithKindAndGroup();
    void rekordyOrdersBySecondToLastColumn();
    void headerClickedTwiceReversesMatchList();
    void appendLeavesMatchListAlone();
    void refreshAsksOnlyOpenWindows();
    void badTablesShowWhatCouldBeRead();
    void grandPrixStandingsAndCountdown();
    void grandPrixClosesOnlyOnServerMessage();
    void grandPrixMessageChangesNothing();
    void fillChartColoursEachBar();
};

void TestResultsWindows::zorbojOpensOnlyLoggedInAndAsks()
{
    Fixture f;
    QVERIFY(f.connected);
    // -1 acts as logged out: both windows refuse to open and nothing is asked of the server.
    f.ctx().MemberNumber = -1;
    QVERIFY(!f.activities().open(ActivityId::Zorboj));
    QVERIFY(!f.activities().open(ActivityId::Results));
    // sentPayloads drains first, so a request queued by a refused open would show up here.
    QVERIFY(f.sentPayloads(Msg::ZorBoj).isEmpty());
    QVERIFY(f.sentPayloads(Msg::Tabul).isEmpty());

    f.ctx().MemberNumber = 7;
    auto* w = qobject_cast<TZorBoj*>(f.activities().open(ActivityId::Zorboj));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Zorboj - Zorvanský súboj nielen o letný tábor"));
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
    QCOMPARE(w->group(), quint8(3));
    // Opening again only brings it up, and asks again for the same group.
    QCOMPARE(f.activities().open(ActivityId::Zorboj), w);
    // The comma operator runs drain before packetsOfType reads, so all three requests have
    // arrived.
    const QList<Packet> sent = (f.drain(), f.peer.packetsOfType(Msg::ZorBoj));
    // Group 0 from the first opening, 3 from SpeedButton3, and 3 again from the second opening.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent.at(0).payload, QByteArray(1, '\0'));
    QCOMPARE(sent.at(1).payload, QByteArray(1, '\3'));
    QCOMPARE(sent.at(2).payload, QByteArray(1, '\3'));
    // The request carries the member number the Fixture set.
    QCOMPARE(sent.at(0).member(), 7);
}

void TestResultsWindows::seasonTableAppendFlag()
{
    Fixture f;
    QVERIFY(f.connected);
    // A table from the server opens the window, which then asks for nothing.
    f.serverSends(Msg::ZorBoj, zorbojPayload(kSeasonCaptions, seasonRows()));
    auto* w = f.activities().windowAs<TZorBoj>(ActivityId::Zorboj);
    QVERIFY(w);
    // The window opened by the server's table sends no request for the table it already shows.
    QVERIFY(f.sentPayloads(Msg::ZorBoj).isEmpty());
    // Column 6, Spolu, the last of the seven.
    QCOMPARE(w->state().SortColumn, qint16(6));
    // Ordered by the last column, larger first.
    QCOMPARE(viewColumn(w->Tab(), 0), (QStringList{"Anička", "Ďurko", "Zuzka"}));
    // Columns counted from 0: the caption column is narrow, 1 to 4 are the wide text columns.
    QCOMPARE(w->Tab()->columnWidth(0), 50);
    QCOMPARE(w->Tab()->columnWidth(1), 120);
    QCOMPARE(w->Tab()->columnWidth(4), 70);
    QCOMPARE(w->Tab()->columnWidth(5), 50);

    // An appended table: with no captions the earlier header stays, and the row merges into the
    // sorted list, Peťo's 50 landing between 51,5 and 48.
    f.serverSends(Msg::ZorBoj,
                  zorbojPayload({}, {{"Peťo", "ZŠ", "Trnava", "Vlci", "13", "2", "50"}}, true, 7));
    QCOMPARE(w->tabModel()->columnCount(), 7);
    QCOMPARE(w->tabModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Škola"));
    QCOMPARE(viewColumn(w->Tab(), 0), (QStringList{"Anička", "Peťo", "Ďurko", "Zuzka"}));

    // A header click orders by that column; a new table starts over.
    clickHeader(w->Tab(), 2);
    QCOMPARE(w->state().SortColumn, qint16(2));
    // Ascending by city text: Košice, Nitra, Trnava, Žilina.
    QCOMPARE(viewColumn(w->Tab(), 2), (QStringList{"Košice", "Nitra", "Trnava", "Žilina"}));
    w->resize(760, 300);
    saveShot(w, QStringLiteral("zorboj.png"));

    // A two-column table replaces everything, the header click included.
    f.serverSends(Msg::ZorBoj, zorbojPayload({"Tím", "Body"}, {{"Sovy", "3"}, {"Líšky", "8"}}));
    QCOMPARE(w->tabModel()->columnCount(), 2);
    // Column 1 of the season table is text even when it holds numbers.
    QCOMPARE(w->state().SortColumn, qint16(1));
    // As text "3" comes before "8", so Sovy stays ahead of Líšky.
    QCOMPARE(viewColumn(w->Tab(), 0), (QStringList{"Sovy", "Líšky"}));
}

void TestResultsWindows::resultsAsksWithKindAndGroup()
{
    Fixture f;
    QVERIFY(f.connected);
    auto* w = qobject_cast<TVysledky*>(f.activities().open(ActivityId::Results));
    QVERIFY(w);
    QCOMPARE(w->radioItem(), 3); // kind 0, gomoku
    // The second request keeps kind 0 and carries group 6.
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("SpeedButton7")), Qt::LeftButton);
    const QList<QRadioButton*> radios = w->RadioGroup1()->findChildren<QRadioButton*>();
    QRadioButton* rekordy = nullptr;
    // Found by caption rather than by its place in the group.
    for (QRadioButton* b : radios)
        if (b->text() == QStringLiteral("Rekordy"))
            rekordy = b;
    QVERIFY(rekordy);
    QTest::mouseClick(rekordy, Qt::LeftButton);
    // 253 is 0xFD, the first byte of the third request.
    QCOMPARE(w->state().TableKind, quint8(253));
    const QList<QByteArray> sent = f.sentPayloads(Msg::Tabul);
    // Two bytes each, kind then group: the opening's {0,0}, the button's {0,6}, and Rekordy's
    // {0xFD,6}, which keeps group 6.
    QCOMPARE(sent, (QList<QByteArray>{QByteArray("\x00\x00", 2), QByteArray("\x00\x06", 2),
                                      QByteArray("\xFD\x06", 2)}));
}

void TestResultsWindows::rekordyOrdersBySecondToLastColumn()
{
    Fixture f;
    QVERIFY(f.connected);
    auto* w = qobject_cast<TVysledky*>(f.activities().open(ActivityId::Results));
    QVERIFY(w);
    const QByteArray types("\x65\x51\x3C\x3C", 4); // text 100, text 80, number 60, number 60
    const QStringList captions{"Rekord", "Držiteľ", "Hodnota", "Rok"};
    const QList<QStringList> rows{{"Ďatľotest", "Ivan", "312", "2024"},
                                  {"Mind", "Oľga", "7", "2025"},
                                  {"Zezurudo", "Peter", "15840", "2023"}};
    // Switched before the table arrives, so the radio item decides the sort column.
    w->RadioGroup1Click(2); // Rekordy
    f.serverSends(Msg::Tabul, tabulPayload(types, captions, rows));
    // Rekordy sorts by the second to last column, Hodnota, as numbers, larger first: 15840, 312,
    // 7.
    QCOMPARE(w->state().SortColumn, qint16(2));
    QCOMPARE(viewColumn(w->Tab(), 0), (QStringList{"Zezurudo", "Ďatľotest", "Mind"}));
    // Width 100 comes from the first type byte.
    QCOMPARE(w->Tab()->columnWidth(0), 100);

    w->RadioGroup1Click(0); // Matboj: the last column
    f.serverSends(Msg::Tabul, tabulPayload(types, captions, rows));
    QCOMPARE(w->state().SortColumn, qint16(3));
    // By Rok, larger first: 2025 Mind, 2024 Ďatľotest, 2023 Zezurudo.
    QCOMPARE(viewColumn(w->Tab(), 0), (QStringList{"Mind", "Ďatľotest", "Zezurudo"}));
    QCOMPARE(w->radioItem(), 0);
}

void TestResultsWindows::headerClickedTwiceReversesMatchList()
{
    Fixture f;
    QVERIFY(f.connected);
    auto* w = qobject_cast<TVysledky*>(f.activities().open(ActivityId::Results));
    QVERIFY(w);
    const QByteArray types("\x51\x51\x28", 3);
    f.serverSends(Msg::Tabul,
                  tabulPayload(types, {"Nick", "Tím", "Body"},
                               {{"Ďurko", "Sovy", "40"}, {"Anička", "Líšky", "52"}, {"Zuzka", "Sovy", "39"}},
                               false, {"Dátum", "Súper", "Skóre"},
                               {{"12.03.2025", "Fero", "3"},
                                {"02.03.2025", "Ivo", "10"},
                                {"28.02.2025", "Laco", "1"},
                                {"15.03.2025", "Mišo", "7"}}));
    QTableView* list = w->VyslList();
    // The match list starts in date order read as dates: 28.02, 02.03, 12.03, 15.03 gives Laco,
    // Ivo, Fero, Mišo, whereas plain text order would put Ivo first.
    QCOMPARE(viewColumn(list, 1), (QStringList{"Laco", "Ivo", "Fero", "Mišo"}));
    w->resize(1000, 420);
    saveShot(w, QStringLiteral("vysledky.png"));

    // The current column twice: reversed, then back.
    clickHeader(list, 0);
    QVERIFY(w->reversed());
    QCOMPARE(viewColumn(list, 1), (QStringList{"Mišo", "Fero", "Ivo", "Laco"}));
    clickHeader(list, 0);
    QCOMPARE(viewColumn(list, 1), (QStringList{"Laco", "Ivo", "Fero", "Mišo"}));

    // Another column twice: first its own order, then that order reversed.
    clickHeader(list, 2);
    // Skóre sorts as numbers, larger first: 10 Ivo, 7 Mišo, 3 Fero, 1 Laco; as text, 10 would not
    // lead.
    QCOMPARE(viewColumn(list, 1), (QStringList{"Ivo", "Mišo", "Fero", "Laco"}));
    clickHeader(list, 2);
    // The second click reverses it: 1, 3, 7, 10.
    QCOMPARE(viewColumn(list, 1), (QStringList{"Laco", "Fero", "Mišo", "Ivo"}));
}

void TestResultsWindows::appendLeavesMatchListAlone()
{
    Fixture f;
    QVERIFY(f.connected);
    auto* w = qobject_cast<TVysledky*>(f.activities().open(ActivityId::Results));
    const QByteArray types("\x51\x28", 2);
    // A full table with a one-row match list.
    f.serverSends(Msg::Tabul, tabulPayload(types, {"Nick", "Body"}, {{"A", "1"}}, false, {"Dátum", "Skóre"},
                                           {{"01.01.2025", "2"}}));
    QCOMPARE(w->vyslModel()->rowCount(), 1);
    // Appended rows without captions: B 5 and C 3 join A 1 in larger-first Body order, and the
    // match list is not touched.
    f.serverSends(Msg::Tabul, tabulPayload(types, {}, {{"B", "5"}, {"C", "3"}}, true));
    QCOMPARE(viewColumn(w->Tab(), 0), (QStringList{"B", "C", "A"}));
    QCOMPARE(w->tabModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nick"));
    QCOMPARE(w->vyslModel()->rowCount(), 1);
    QCOMPARE(w->vyslModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Dátum"));
    // A new table without a match list empties it.
    f.serverSends(Msg::Tabul, tabulPayload(types, {"Nick", "Body"}, {{"D", "1"}}));
    QCOMPARE(w->vyslModel()->rowCount(), 0);
    QCOMPARE(w->vyslModel()->columnCount(), 0);
}

void TestResultsWindows::refreshAsksOnlyOpenWindows()
{
    Fixture f;
    QVERIFY(f.connected);
    // With no result window open, a refresh sends nothing.
    RefreshResultWindows(f.ctx());
    f.drain();
    QVERIFY(f.peer.received().isEmpty());

    auto* results = qobject_cast<TVysledky*>(f.activities().open(ActivityId::Results));
    QVERIFY(results);
    // Group 4; drained and cleared below so only the refresh's own request is counted.
    results->SpeedButton1Click(4);
    f.drain();
    f.peer.clearReceived();
    RefreshResultWindows(f.ctx());
    f.drain();
    QCOMPARE(f.peer.received().size(), 1);
    QCOMPARE(f.peer.received().at(0).packet.type(), qint16(Msg::Tabul));
    // Kind 0 with group 4, the window's current state.
    QCOMPARE(f.peer.received().at(0).packet.payload, QByteArray("\x00\x04", 2));

    auto* zorboj = qobject_cast<TZorBoj*>(f.activities().open(ActivityId::Zorboj));
    // Zorboj likewise on group 2.
    zorboj->SpeedButton1Click(2);
    f.drain();
    f.peer.clearReceived();
    RefreshResultWindows(f.ctx());
    // sentPayloads drains for both calls, and after the clear each type holds only the refresh's
    // request.
    QCOMPARE(f.sentPayloads(Msg::ZorBoj), (QList<QByteArray>{QByteArray(1, '\2')}));
    QCOMPARE(f.sentPayloads(Msg::Tabul), (QList<QByteArray>{QByteArray("\x00\x04", 2)}));

    // Once the results window is closed, only Zorboj is asked.
    results->close();
    f.peer.clearReceived();
    RefreshResultWindows(f.ctx());
    f.drain();
    QCOMPARE(f.peer.received().size(), 1);
    QCOMPARE(f.peer.received().at(0).packet.type(), qint16(Msg::ZorBoj));
}

void TestResultsWindows::badTablesShowWhatCouldBeRead()
{
    Fixture f;
    QVERIFY(f.connected);
    // Garbage of every length, then a table cut in its last row.
    for (int n = 0; n < 12; ++n) {
        // 0 to 11 bytes of 0xFF and of 0x0F; since serverSends waits for each dispatch, every one
        // must be handled without stopping the client.
        f.serverSends(Msg::ZorBoj, QByteArray(n, '\xFF'));
        f.serverSends(Msg::Tabul, QByteArray(n, '\x0F'));
    }
    const QByteArray season = zorbojPayload(kSeasonCaptions, seasonRows());
    // Cut by three bytes, the season table still gives all three rows and seven columns.
    f.serverSends(Msg::ZorBoj, season.left(season.size() - 3));
    auto* zorboj = f.activities().windowAs<TZorBoj>(ActivityId::Zorboj);
    QVERIFY(zorboj);
    QCOMPARE(zorboj->tabModel()->rowCount(), 3);
    QCOMPARE(zorboj->tabModel()->columnCount(), 7);

    // 20 columns, one of them numeric with a word in it.
    QByteArray types(20, '\x51');
    types[1] = '\x32';
    QStringList captions;
    QList<QStringList> rows{{}, {}, {}};
    for (int c = 0; c < 20; ++c) {
        captions << QStringLiteral("S%1").arg(c);
        rows[0] << (c == 1 ? QStringLiteral("5") : QStringLiteral("a%1").arg(c));
        rows[1] << (c == 1 ? QStringLiteral("nula") : QStringLiteral("b%1").arg(c));
        rows[2] << (c == 1 ? QStringLiteral("9") : QStringLiteral("c%1").arg(c));
    }
    f.serverSends(Msg::Tabul, tabulPayload(types, captions, rows));
    auto* results = f.activities().windowAs<TVysledky>(ActivityId::Results);
    QVERIFY(results);
    // Of the 20 columns sent, 14 are shown.
    QCOMPARE(results->tabModel()->columnCount(), 14);
    QCOMPARE(results->tabModel()->rowCount(), 3);
    clickHeader(results->Tab(), 1);
    // Sorting by the numeric column puts 9 and 5 first, larger first, and the word nula after
    // them.
    QCOMPARE(viewColumn(results->Tab(), 1), (QStringList{"9", "5", "nula"}));
    // This table has no match list.
    QVERIFY(!results->vyslModel()->rowCount());
}

void TestResultsWindows::grandPrixStandingsAndCountdown()
{
    Fixture f;
    QVERIFY(f.connected);
    // Messages for a board that is not open are dropped.
    f.serverSends(Msg::GrandPrixI, QByteArray("\x01", 1));
    QVERIFY(!f.activities().exists(ActivityId::GrandPrix));

    auto* w = qobject_cast<TGrandPrix*>(f.activities().open(ActivityId::GrandPrix));
    QVERIFY(w);
    // Stopped so the test runs each Timer1Timer step itself.
    w->Timer1().stop();
    // Opening again returns the same window; only the first opening asked, with one empty
    // GrandPrixI request.
    QCOMPARE(f.activities().open(ActivityId::GrandPrix), w);
    QCOMPARE(f.sentPayloads(Msg::GrandPrixI), (QList<QByteArray>{QByteArray()}));

    PayloadWriter p;
    // Flag 1, then a clock string -3726T and a player count string 5P, then five players.
    p.WriteByte(1).WriteStr("-3726T").WriteStr("5P");
    const char* nicks[] = {"Ďurko", "Anička", "Zuzka", "Peťo", "Miro"};
    for (int i = 0; i < 5; ++i)
        writePlayer(p, qint16(i + 10), toCp1250(QString::fromUtf8(nicks[i])), quint8(i + 1), 60, i == 1,
                    quint8(9 - i));
    f.serverSends(Msg::GrandPrixI, p.take());
    QCOMPARE(w->Sutaz()->topLevelItemCount(), 5);
    // Each name shows with the number written as i+1, so Anička is Anička(2).
    QCOMPARE(w->Sutaz()->topLevelItem(1)->text(1), QStringLiteral("Anička(2)"));
    QCOMPARE(w->Sutaz()->topLevelItem(1)->text(2), QStringLiteral("00:00:00"));

    // One tick moves the clock from -3726 to -3725; 3725 s is 1 h 2 min 5 s before the start, so
    // Ulohy holds one countdown line.
    w->Timer1Timer();
    QCOMPARE(w->Ulohy()->topLevelItemCount(), 1);
    QCOMPARE(w->Ulohy()->topLevelItem(0)->text(0),
             QStringLiteral("Do začiatku súťaže zostáva 01:02:05 h:m:s"));
    w->resize(760, 400);
    saveShot(w, QStringLiteral("grandprix_countdown.png"));

    PayloadWriter three;
    // Here the players come first and the clock string 3780T follows them; both orders are read.
    three.WriteByte(1).WriteStr("3P");
    for (int i : {4, 0, 2})
        writePlayer(three, qint16(i + 10), toCp1250(QString::fromUtf8(nicks[i])), quint8(i + 1), 60, 0,
                    quint8(20 - i));
    three.WriteStr("3780T");
    f.serverSends(Msg::GrandPrixI, three.take());
    // The new list replaces the old one in the order sent: Miro, Ďurko, Zuzka.
    QCOMPARE(w->Sutaz()->topLevelItemCount(), 3);
    QCOMPARE(w->Sutaz()->topLevelItem(0)->text(1), QStringLiteral("Miro(5)"));
    QCOMPARE(w->Sutaz()->topLevelItem(2)->text(1), QStringLiteral("Zuzka(3)"));
    w->Timer1Timer();
    // A clock past zero shows no countdown line.
    QCOMPARE(w->Ulohy()->topLevelItemCount(), 0);
    // 3781 s on the clock, started at minute 60.
    QCOMPARE(w->Sutaz()->topLevelItem(0)->text(2), QStringLiteral("00:03:01"));
    saveShot(w, QStringLiteral("grandprix_running.png"));
}

void TestResultsWindows::grandPrixClosesOnlyOnServerMessage()
{
    Fixture f;
    QVERIFY(f.connected);
    // Shown so that minimising really happens and isMinimized can be checked.
    f.area.show();
    auto* w = qobject_cast<TGrandPrix*>(f.activities().open(ActivityId::GrandPrix));
    QVERIFY(w);
    QPointer<TGrandPrix> guard(w);
    // A user close only minimises; the QPointer proves the window still exists.
    w->close();
    QVERIFY(guard);
    QVERIFY(w->isMinimized());
    QVERIFY(f.activities().exists(ActivityId::GrandPrix));
    // A remote close minimises too.
    f.activities().close(ActivityId::GrandPrix);
    QVERIFY(f.activities().exists(ActivityId::GrandPrix));

    PayloadWriter bye;
    // Flag 0 with a message ends the contest.
    bye.WriteByte(0).WriteStr(toCp1250(u"Súťaž sa skončila"));
    f.serverSends(Msg::GrandPrixI, bye.take());
    QVERIFY(f.prompts.wasShown(QStringLiteral("Súťaž sa skončila")));
    QVERIFY(!f.activities().exists(ActivityId::GrandPrix));
    // Removing the board does not start a shutdown.
    QVERIFY(!f.ctx().ClosingAll);
    // The object goes away only later, hence the polling check.
    QTRY_VERIFY(!guard);
}

// GrandPrix (41) is accepted and ignored: it neither changes an open board, even when its bytes
// would read as standings, nor opens one.
void TestResultsWindows::grandPrixMessageChangesNothing()
{
    Fixture f;
    QVERIFY(f.connected);
    auto* w = qobject_cast<TGrandPrix*>(f.activities().open(ActivityId::GrandPrix));
    QVERIFY(w);
    w->Timer1().stop();
    PayloadWriter one;
    // One player, Ada, through GrandPrixI, as the state to compare against.
    one.WriteByte(1).WriteStr("1P");
    writePlayer(one, 3, "Ada", 1, 0, 0, 5);
    f.serverSends(Msg::GrandPrixI, one.take());
    QCOMPARE(w->Sutaz()->topLevelItemCount(), 1);

    PayloadWriter standings;
    standings.WriteByte(1).WriteStr("-600T").WriteStr("2P");
    writePlayer(standings, 4, "Bob", 2, 0, 0, 9);
    writePlayer(standings, 5, "Cyril", 3, 0, 0, 8);
    const QByteArray bytes = standings.take();
    f.serverSends(Msg::GrandPrix, bytes);
    QCOMPARE(w->Sutaz()->topLevelItemCount(), 1);
    QCOMPARE(w->Sutaz()->topLevelItem(0)->text(1), QStringLiteral("Ada(1)"));
    w->Timer1Timer();
    QCOMPARE(w->Ulohy()->topLevelItemCount(), 0); // no clock was set
    QVERIFY(f.prompts.shown().isEmpty());

    // The same bytes as GrandPrixI do change it: the check above can tell.
    f.serverSends(Msg::GrandPrixI, bytes);
    QCOMPARE(w->Sutaz()->topLevelItemCount(), 2);

    // With ClosingAll set, a registry close really removes the board, unlike the minimising close;
    // the flag is reset straight after.
    f.ctx().ClosingAll = true;
    f.activities().close(ActivityId::GrandPrix);
    f.ctx().ClosingAll = false;
    QTRY_VERIFY(!f.activities().exists(ActivityId::GrandPrix));
    // With no board open, GrandPrix still opens nothing.
    f.serverSends(Msg::GrandPrix, bytes);
    QVERIFY(!f.activities().exists(ActivityId::GrandPrix));
    QCOMPARE(f.sentPayloads(Msg::GrandPrixI).size(), 1); // only the one the opening sent
}

void TestResultsWindows::fillChartColoursEachBar()
{
    QChartView view(new QChart);
    QChart& chart = *view.chart();
    PayloadWriter w;
    // Four header bytes, then a count of 4 and four value and label pairs.
    w.WriteBytes("head").WriteInt32(4);
    const char* labels[] = {"Áno", "Nie", "Neviem", "Áno"};
    const int values[] = {12, 7, 3, 5};
    for (int i = 0; i < 4; ++i)
        w.WriteInt32(values[i]).WriteStr(toCp1250(QString::fromUtf8(labels[i])));
    // Returns the number of bars read.
    QCOMPARE(FillChart(&chart, w.bytes(), 4), 4);
    auto* series = qobject_cast<QStackedBarSeries*>(chart.series().value(0));
    QVERIFY(series);
    QCOMPARE(series->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QBarSet* set = series->barSets().at(i);
        QCOMPARE(set->color(), ChartColor(i));
        // Each bar stands alone in its own category.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(set->at(k), k == i ? qreal(values[i]) : 0.0);
    }
    // Index 13 gives grey.
    QCOMPARE(ChartColor(13), QColor(128, 128, 128));
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart.axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QCOMPARE(axis->count(), 4);
    // Label 3 repeats Áno, so only its first three letters after trimming are compared.
    QCOMPARE(axis->at(3).trimmed().left(3), QStringLiteral("Áno"));

    view.resize(480, 300);
    saveShot(&view, QStringLiteral("chart.png"));

    // Filling again replaces the bars; a count of 0 leaves an empty chart.
    PayloadWriter none;
    // Only a zero count this time, with no header bytes.
    none.WriteInt32(0);
    QCOMPARE(FillChart(&chart, none.bytes(), 0), 0);
    // The same series object stays on the chart, emptied, rather than a new one being added.
    QCOMPARE(chart.series().size(), 1);
    QCOMPARE(series->count(), 0);
    // A one-byte payload also yields 0 bars.
    QCOMPARE(FillChart(&chart, QByteArray("\x01", 1), 0), 0);
}

QTEST_MAIN(TestResultsWindows)
#include "tst_results_windows.moc"
