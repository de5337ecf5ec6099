// Whole matches on real bytes: the client under test against the test server peer, with every
// dialog answered by ScriptedPrompts and the one-second ticks called by hand.

#include "common/kinds.h"
#include "games/framework/board_view.h"
#include "games/framework/games_feature.h"
#include "games/framework/games_install.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_stazuj_f.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/main_form.h"
#include "tests/support/client_fixture.h"
#include "tests/support/real_prompts.h"
#include "tests/support/screenshots.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <memory>

using namespace zorvan;
using zorvan::test::ModalDriver;
using zorvan::test::RealPrompts;
using zorvan::test::ScriptedPrompts;
using zorvan::test::TestPeer;

namespace {

// Drives whole gomoku matches through the client's real packet handling, with a TestPeer acting as
// the server. Each test slot builds a fresh ClientFixture, sends it packets made by the payload
// helpers below, and checks the packets, window state and prompts that come back. The pump, sent
// and serverSends helpers call Timer1Timer by hand while they wait, so the client advances only
// inside them. takeFreeBoard and startMatch chain the board dialog, the rules dialog and the Ini,
// so a test can begin with a running match. Dialog answers are planned on RealPrompts before the
// packet that opens them. A few tests switch to real modal dialogs driven by ModalDriver, with the
// form's timers started.
constexpr qint32 kMatch = 517;

// Wraps raw bytes with PayloadWriter::WriteStr, so expected payloads can be compared byte for byte
// with what the client sends.
QByteArray str(const QByteArray& s)
{
    PayloadWriter w;
    w.WriteStr(s);
    return w.take();
}

// Builds the board selection list: each entry writes its nick. Occupied boards follow the nick
// with a variant byte, while the "----------" placeholder for a free board carries none. For
// example, {{"Fero", 2}, {"----------", 0}} gives WriteStr("Fero"), byte 2,
// WriteStr("----------").
QByteArray boardList(std::initializer_list<std::pair<QByteArray, int>> boards)
{
    PayloadWriter w;
    for (const auto& [nick, variant] : boards) {
        w.WriteStr(nick);
        if (nick != "----------")
            w.WriteByte(quint8(variant));
    }
    return w.take();
}

// Ini start string: variant, match number, opponent picture, side character, opponent nick.
QByteArray iniText(int variant, qint32 number, qint16 picture, bool iAmFirst, const QByteArray& nick)
{
    QByteArray s;
    // Only the low 16 bits of the number travel, low byte first; kMatch 517 (0x0205) becomes the
    // bytes 05 02.
    s.append(char(variant)).append(char(number & 0xFF)).append(char((number >> 8) & 0xFF));
    // The picture is stored the same way; 40 becomes 28 00.
    s.append(char(picture & 0xFF)).append(char((picture >> 8) & 0xFF));
    // 'x' gives the member the first move; startMatch passes iAmFirst through to here.
    s.append(iAmFirst ? 'x' : 'o');
    s.append(nick);
    return str(s);
}

// Builds a received move text: two-byte match number, mover's nick, column byte, row byte, a zero
// byte, then the clock as decimal text, all wrapped by str. For example, matbojIn(517, "Fero", 6,
// 6, "95") gives 05 02 "Fero" 06 06 00 "95".
QByteArray matbojIn(qint32 number, const QByteArray& nick, int column, int row, const QByteArray& clock)
{
    QByteArray s;
    s.append(char(number & 0xFF)).append(char((number >> 8) & 0xFF));
    // The nick has no length or terminator, so the column byte follows it directly; this is what
    // makes the "longer nick" row in foreignMovesAreIgnored a different nick rather than a prefix
    // match.
    s.append(nick).append(char(column)).append(char(row)).append(char(0)).append(clock);
    return str(s);
}

} // namespace

// Test slots for gomoku matches; init builds a new fixture and logged-in member "Jano" before each
// slot, and cleanup destroys it afterwards, so no window, packet or prompt carries over.
class TestGomokuMatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<zorvan::test::ClientFixture> m_client;
    // Borrowed from m_client; cleanup nulls these before resetting the fixture that owns them.
    TestPeer* m_peer = nullptr;
    RealPrompts* m_prompts = nullptr;
    TMainForm* m_form = nullptr;
    // Actions registered under the login and registration keys, so tests can check that they are
    // disabled while a game window exists and enabled again once the last one is gone.
    QAction* m_prihlasenie = nullptr;
    QAction* m_registracia = nullptr;

    ClientContext& ctx() { return m_form->context(); }
    GamesFeature& games() { return *GamesFeature::of(ctx()); }

    // Each poll first runs the form's Timer1Timer and then evaluates pred. Because the form's
    // timers are not started in most slots, this is what moves queued packets and timed work
    // along. Returns waitUntil's result, so false after timeoutMs.
    bool pump(const std::function<bool()>& pred, int timeoutMs = 3000)
    {
        return zorvan::test::waitUntil(
            [&] {
                m_form->Timer1Timer();
                return pred();
            },
            timeoutMs);
    }
    // Waits for the n-th packet of a type (1-based) and returns it.
    Packet sent(qint16 type, int n = 1)
    {
        // On a timeout a default Packet is returned, so the caller's QCOMPARE fails instead of
        // at() running past the list.
        if (!pump([&] { return m_peer->packetsOfType(type).size() >= n; }))
            return {};
        // n counts every packet of that type sent in the whole slot, so callers pass running
        // totals such as i + 1.
        return m_peer->packetsOfType(type).at(n - 1);
    }
    // Everything queued has reached the peer, so that "nothing was sent" can be checked.
    void drain()
    {
        // Fails the slot if the round trip does not complete.
        QVERIFY(m_client->roundTrip());
    }
    void serverSends(qint16 type, const QByteArray& payload, qint32 member = 0)
    {
        // Counting before sending lets the wait below target the acknowledgement of this packet,
        // not an earlier one.
        const int before = m_peer->received().size();
        m_peer->send(type, member, 0, payload);
        // The client acknowledges every packet with a non-positive sequence; wait for that.
        pump([&] { return m_peer->received().size() > before; });
        // A further 30 ms of pumping with a predicate that never holds, so follow-up work the
        // packet caused has time to run before the caller checks state.
        pump([&] { return false; }, 30);
    }
    TPiskvorky* window(int i = 0)
    {
        // Pruning first keeps closed windows from being counted; an index past the end, or a
        // window that is not a TPiskvorky, gives nullptr.
        ctx().pruneGameWindows();
        return i < ctx().GameWindows.size() ? qobject_cast<TPiskvorky*>(ctx().GameWindows[i].data())
                                            : nullptr;
    }

    // Board list -> board dialog -> rules dialog -> Ini; returns the waiting window.
    TPiskvorky* takeFreeBoard(int variant)
    {
        // Plans are queued in the order the dialogs open: the board dialog is accepted as it
        // comes, then the rules dialog.
        m_prompts->planDialog(QStringLiteral("TVyberHraca"), QDialog::Accepted);
        // Variant 1 is accepted without touching the buttons; any other variant clicks its button
        // in a fill step before the accept.
        if (variant != 1)
            m_prompts->planDialogFill(QStringLiteral("TPravidla"), [variant](QDialog& d) {
                qobject_cast<TPravidla*>(&d)->variantButton(variant)->click();
            });
        m_prompts->planDialog(QStringLiteral("TPravidla"), QDialog::Accepted);
        // The count taken before sending lets this work when earlier boards were already taken in
        // the same slot, as in iniStartsTheWindowOfItsVariant.
        const int inis = m_peer->packetsOfType(Msg::PiskvorIni).size();
        serverSends(Msg::PiskvorSel, boardList({{"----------", 0}, {"----------", 0}, {"----------", 0}}));
        sent(Msg::PiskvorIni, inis + 1);
        // Takes the last entry of GameWindows as the window just opened.
        return window(int(ctx().GameWindows.size()) - 1);
    }
    TPiskvorky* startMatch(int variant, bool iAmFirst)
    {
        TPiskvorky* w = takeFreeBoard(variant);
        // Opponent "Fero" with picture 40; iAmFirst decides whether Jano plays x.
        serverSends(Msg::PiskvorIni, iniText(variant, kMatch, 40, iAmFirst, "Fero"));
        return w;
    }
    // I move first with scattered stones; Fero builds row 12 up to four stones, reporting `clock`.
    // His fifth stone at (4, 12) then wins.
    void feroFourInARow(TPiskvor* w, const QByteArray& clock)
    {
        // Jano's stones go to columns 0, 2, 4 and 6 of row 20; the gaps keep them from ever making
        // five.
        for (int i = 0; i < 4; ++i) {
            click(w, 0, 2 * i, 20);
            // Each own move is awaited before Fero's answer is sent, so the turn order stays
            // strict.
            sent(Msg::Matboj, i + 1);
            serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", i, 12, clock));
        }
        // A fifth own stone at column 8 hands the turn back to Fero; the caller then sends his
        // winning move.
        click(w, 0, 8, 20);
        sent(Msg::Matboj, 5);
    }
    int koniecCount() { return int(m_peer->packetsOfType(Msg::KoniecMatboj).size()); }
    void click(TPiskvor* w, int plane, int column, int row)
    {
        // Plane 0 is the flat board; the cube uses planes 1 to 4. The click lands at the centre of
        // the cell's rectangle.
        BoardView* view = w->planeView(plane);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(column, row).center());
    }

private slots:
    void init()
    {
        zorvan::test::ClientFixture::Options options;
        // Hidden 1100 by 800 form; only the screenshots slot shows it.
        options.size = QSize(1100, 800);
        options.show = false;
        // The login and registration actions are registered before the games features install, so
        // the install step can find them.
        options.install = [this](TMainForm& form) {
            m_prihlasenie = new QAction(&form);
            m_registracia = new QAction(&form);
            form.registerAction(QString::fromLatin1(kActionPrihlasenie), m_prihlasenie);
            form.registerAction(QString::fromLatin1(kActionRegistracia), m_registracia);
            games::install(form);
            gomoku::install(form);
        };
        m_client = std::make_unique<zorvan::test::ClientFixture>(options);
        m_peer = &m_client->peer;
        m_prompts = &m_client->prompts;
        m_form = m_client->form.get();
        // Set before connecting; the slots call Timer1Timer themselves wherever clock seconds
        // matter.
        games().manualClocks = true;
        // The login dialog runs on connect; cancelled, then the member is logged in by hand.
        QVERIFY(m_client->connect());
        // The member is set up by hand as "Jano" with picture 12.
        MemberRecord record;
        record.setText(MemberRecord::Nick, "Jano");
        record.setPicture(12);
        QByteArray bytes = record.bytes();
        bytes[MemberRecord::Options] = 1; // may complain
        ctx().MemberRecord = MemberRecord::fromBytes(bytes);
        // 77 is the member field that KoniecMatboj and MatbojStazuj packets are later expected to
        // carry.
        ctx().MemberNumber = 77;
        // The picture number padded to five characters; the complaint line test expects "Jano"
        // padded to ten characters, followed by these five.
        ctx().PictureText = "   12";
        // Drops prompts recorded during connect, so wasShown and shown() only see the slot's own
        // prompts.
        m_prompts->clear();
    }
    void cleanup()
    {
        // Borrowed pointers are cleared first, because the fixture reset destroys what they point
        // at.
        m_form = nullptr;
        m_prompts = nullptr;
        m_peer = nullptr;
        m_client.reset();
    }

    void boardListRequestAndMatchStart()
    {
        // Kind 0 asks for the gomoku board list, which is expected to go out as a PiskvorIni with
        // member kBoardListRequest and the nick as payload.
        games::requestBoardList(ctx(), 0);
        const Packet request = sent(Msg::PiskvorIni);
        QCOMPARE(request.member(), GamesFeature::kBoardListRequest);
        QCOMPARE(request.payload, str("Jano"));

        // Fero waits on board 1 with "Blesk": the rules window offers only that variant.
        bool onlyBlesk = false;
        // An occupied board is listed as nick, dash and variant name; a free one keeps the
        // placeholder.
        m_prompts->planDialog(QStringLiteral("TVyberHraca"), QDialog::Accepted, [](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Piškvorky"));
            auto* v = qobject_cast<TVyberHraca*>(&d);
            QCOMPARE(v->item(0)->text(), QStringLiteral("Fero - Blesk "));
            QCOMPARE(v->item(1)->text(), QStringLiteral("----------"));
        });
        // Records, rather than asserts, whether only the Blesk button (variant 2) is visible and
        // the accept button reads "Spojiť so súperom"; the result is checked after the packet has
        // been handled.
        m_prompts->planDialog(QStringLiteral("TPravidla"), QDialog::Accepted, [&](QDialog& d) {
            auto* p = qobject_cast<TPravidla*>(&d);
            onlyBlesk = !p->variantButton(1)->isVisibleTo(p) && p->variantButton(2)->isVisibleTo(p) &&
                        !p->variantButton(3)->isVisibleTo(p) &&
                        p->Button1()->text() == QStringLiteral("Spojiť so súperom");
        });
        serverSends(Msg::PiskvorSel, boardList({{"Fero", 2}, {"----------", 0}, {"----------", 0}}));
        QVERIFY(onlyBlesk);
        // Taking the board is the second PiskvorIni of the slot, with member 1 and one byte
        // holding the variant 2.
        const Packet take = sent(Msg::PiskvorIni, 2);
        QCOMPARE(take.member(), 1);
        QCOMPARE(take.payload, QByteArray(1, char(2)));
        TPiskvorky* w = window();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Piškvorky - Jano čaká na súpera"));
        // A waiting window has match number 0; foreignMovesAreIgnored relies on a running match
        // refusing that number.
        QCOMPARE(w->GameNumber(), 0);
        QVERIFY(!m_prihlasenie->isEnabled());
        QVERIFY(!m_registracia->isEnabled());

        // A waiting window's clock does not run.
        w->Timer1Timer();
        QCOMPARE(w->match().Clock[1], 0);

        // An Ini for another variant finds no window; the right one starts the match.
        serverSends(Msg::PiskvorIni, iniText(1, kMatch, 40, false, "Fero"));
        QCOMPARE(w->GameNumber(), 0);
        serverSends(Msg::PiskvorIni, iniText(2, kMatch, 40, false, "Fero"));
        QCOMPARE(w->GameNumber(), kMatch);
        // With iAmFirst false, Fero plays x, so he appears first in the title and in Label1.
        QCOMPARE(w->windowTitle(), QStringLiteral("Piškvorky-Blesk (x-Fero:Jano-o)"));
        QCOMPARE(w->Label1()->text(), QStringLiteral("x:Fero"));
        QCOMPARE(w->Label5()->text(), QStringLiteral("o:Jano"));
        // Label3 shows the first side's clock; 2:00 is the 120-second Blesk clock.
        QCOMPARE(w->Label3()->text(), QStringLiteral("2:00"));
        QVERIFY(!w->match().MyTurn);
        // Label1 is bold because the side to move is x, Fero.
        QVERIFY(w->Label1()->font().bold());
    }

    void iniStartsTheWindowOfItsVariant()
    {
        TPiskvorky* klasik = takeFreeBoard(1);
        TPiskvorky* blesk = takeFreeBoard(2);
        QVERIFY(klasik && blesk && klasik != blesk);
        // Only the Blesk window waits for variant 2, so only it takes the match number.
        serverSends(Msg::PiskvorIni, iniText(2, kMatch, 40, true, "Fero"));
        QCOMPARE(klasik->GameNumber(), 0);
        QCOMPARE(blesk->GameNumber(), kMatch);
    }

    void movesBothWaysWithClocks_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("ownClockAfterTurn");
        // Klasik gives 300 seconds and refills the mover's clock after the turn. Blesk gives 120
        // seconds and keeps what is left, 120 - 3 = 117.
        QTest::newRow("Klasik refills") << 1 << 300;
        QTest::newRow("Blesk does not") << 2 << 117;
    }
    void movesBothWaysWithClocks()
    {
        QFETCH(int, variant);
        QFETCH(int, ownClockAfterTurn);
        TPiskvorky* w = startMatch(variant, true);
        QVERIFY(w && w->match().MyTurn);
        // Clock[1] belongs to the side that moves first and Clock[0] to the second, whichever of
        // them is Jano.
        const int full = variant == 1 ? 300 : 120;
        for (int i = 0; i < 3; ++i)
            w->Timer1Timer();
        QCOMPARE(w->match().Clock[1], full - 3);
        QCOMPARE(w->Label3()->text(), MatchState::FormatClock(full - 3));

        click(w, 0, 5, 6);
        const Packet move = sent(Msg::Matboj);
        QCOMPARE(move.member(), kMatch);
        // The outgoing text is nick, column 5, row 6, a zero byte and the own remaining seconds as
        // decimal text: "297" for Klasik, "117" for Blesk. The match number travels in the member
        // field instead.
        QCOMPARE(move.payload, str(QByteArray("Jano\x05\x06", 6) + '\0' + QByteArray::number(full - 3)));
        QCOMPARE(w->rules().plane(0).cell(5, 6), QByteArray("x"));
        QVERIFY(!w->match().MyTurn);
        // Fero's clock still holds its full value, because it has not run yet.
        QCOMPARE(w->match().Clock[0], full);

        // Clicks out of turn are ignored.
        click(w, 0, 7, 7);
        // The drain makes sure that a stray move, had one been queued, would already have reached
        // the peer.
        drain();
        QCOMPARE(m_peer->packetsOfType(Msg::Matboj).size(), 1);

        w->Timer1Timer();
        QCOMPARE(w->match().Clock[0], full - 1);
        // Fero reports 95 seconds, which replaces the 299 the local clock had counted.
        serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", 6, 6, "95"));
        QCOMPARE(w->rules().plane(0).cell(6, 6), QByteArray("o"));
        // The opponent's last stone is marked as selected.
        QVERIFY(w->rules().plane(0).isSelected(6, 6));
        QCOMPARE(w->match().Clock[0], 95); // the opponent's reported clock is taken
        QVERIFY(w->match().MyTurn);
        QCOMPARE(w->match().Clock[1], ownClockAfterTurn);
    }

    void loserReportsWinnerStaysSilent_data()
    {
        QTest::addColumn<bool>("iWin");
        QTest::newRow("opponent makes five") << false;
        QTest::newRow("own five") << true;
    }
    void loserReportsWinnerStaysSilent()
    {
        QFETCH(bool, iWin);
        TPiskvorky* w = startMatch(1, true);
        QVERIFY(w);
        // x on row 10, o on row 12, columns 0..: x wins on its fifth stone, o would need a sixth turn.
        for (int i = 0; i < 4; ++i) {
            click(w, 0, i, 10);
            sent(Msg::Matboj, i + 1);
            serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", i, 12, "300"));
        }
        if (iWin) {
            click(w, 0, 4, 10);
            sent(Msg::Matboj, 5);
        } else {
            // A filler stone at (20, 20), far from row 10, keeps x from completing five, so Fero's
            // fifth stone wins.
            click(w, 0, 20, 20);
            sent(Msg::Matboj, 5);
            serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", 4, 12, "300"));
        }
        drain();
        QVERIFY(w->match().GameOver);
        const QList<Packet> ends = m_peer->packetsOfType(Msg::KoniecMatboj);
        if (iWin) {
            // The winner's client sends no KoniecMatboj; only the losing side reports.
            QVERIFY(ends.isEmpty());
            QVERIFY(m_prompts->wasShown(QStringLiteral("Tento súboj si vyhral")));
            QCOMPARE(w->Label1()->text(), QStringLiteral("Víťazom je Jano"));
        } else {
            QCOMPARE(ends.size(), 1);
            QCOMPARE(ends[0].member(), 77);
            PayloadWriter expected;
            // The report is the int32 match number followed by two zero bytes, six bytes in all.
            expected.WriteInt32(kMatch).WriteByte(0).WriteByte(0);
            QCOMPARE(ends[0].payload, expected.take());
            QVERIFY(m_prompts->wasShown(QStringLiteral("Tento súboj si prehral")));
            QCOMPARE(w->Label1()->text(), QStringLiteral("Víťazom je Fero"));
        }
        // The last window has left GameWindows: login and registration are back.
        QVERIFY(ctx().GameWindows.isEmpty());
        QVERIFY(m_prihlasenie->isEnabled());
        QVERIFY(m_registracia->isEnabled());
        // The server's result for a finished match finds no window.
        m_prompts->clear();
        PayloadWriter end;
        end.WriteInt32(kMatch).WriteByte(0).WriteByte(0);
        serverSends(Msg::KoniecMatboj, end.take());
        QVERIFY(m_prompts->shown().isEmpty());
    }

    void ownTimeOutIsReportedOnlyByTheLateSide()
    {
        // Blesk with Fero first: 120 ticks take his clock, Clock[1], from 120 to 0.
        TPiskvorky* w = startMatch(2, false); // Fero moves first; his clock runs out here
        QVERIFY(w);
        for (int i = 0; i < 120; ++i)
            w->Timer1Timer();
        QCOMPARE(w->match().Clock[1], 0);
        drain();
        // Running out the opponent's clock locally neither ends the match nor sends a report.
        QVERIFY(m_peer->packetsOfType(Msg::KoniecMatboj).isEmpty());
        QVERIFY(!w->match().GameOver);
        // Closing now counts as a win: nothing is asked.
        w->close();
        QVERIFY(!m_prompts->wasShown(QStringLiteral("Vzdávaš sa ?")));
        QVERIFY(m_prompts->wasShown(QStringLiteral("Tento súboj si vyhral")));
        // Six bytes: the int32 match number and two bytes, as in the loser's report.
        QCOMPARE(sent(Msg::KoniecMatboj).payload.size(), 6);
    }

    // The last ten seconds: the clock turns red, and the member's own one ticks while the alert
    // sound is on; the opponent's hurry makes no sound here.
    void lastSecondsAreRedAndTick_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("ticks");
        // The ticks column is the hurryTicks count expected after the 123 ticks below; it is
        // non-zero only when the own clock runs, the sound is on and clockTick is set.
        QTest::newRow("own clock, sound on") << true << true << true << 9;
        QTest::newRow("own clock, sound off") << true << false << true << 0;
        QTest::newRow("own clock, tick switched off in Nastavenia") << true << true << false << 0;
        QTest::newRow("opponent's clock") << false << true << true << 0;
    }
    void lastSecondsAreRedAndTick()
    {
        QFETCH(bool, own);
        QFETCH(bool, sound);
        QFETCH(bool, tick);
        QFETCH(int, ticks);
        ctx().alertSound = sound;
        // The tick setting is read from the client's settings file, so it is written there before
        // the match starts; the end of the slot removes it again.
        QSettings(ctx().settings().settingsFile(), QSettings::IniFormat).setValue("alerts/clockTick", tick);
        // own decides whether Jano moves first, and therefore whether the running clock, Clock[1],
        // is his.
        TPiskvorky* w = startMatch(2, own);
        QVERIFY(w);
        // Label4 is the other side's clock, which is not running and must stay unstyled.
        QLabel* clock = w->Label3(); // the first side's clock, which runs
        for (int i = 0; i < 110; ++i)
            w->Timer1Timer();
        QCOMPARE(w->match().Clock[1], 10);
        // At exactly 10 seconds the clock has no style yet; the colour appears from 9 down.
        QVERIFY(clock->styleSheet().isEmpty());
        QVERIFY(w->Label4()->styleSheet().isEmpty());
        w->Timer1Timer();
        QCOMPARE(w->match().Clock[1], 9);
        QVERIFY(clock->styleSheet().contains(QStringLiteral("color")));
        QVERIFY(w->Label4()->styleSheet().isEmpty());
        for (int i = 0; i < 12; ++i)
            w->Timer1Timer();
        QCOMPARE(w->hurryTicks(), ticks);
        ctx().alertSound = true;
        QSettings(ctx().settings().settingsFile(), QSettings::IniFormat).remove("alerts/clockTick");
        w->close();
    }

    void resignQuestionNoCancelsShutdown()
    {
        TPiskvorky* w = startMatch(1, true);
        QVERIFY(w);
        // The next question is answered No.
        m_prompts->planAnswer(false);
        // Closing the main form asks the open match window whether to resign.
        m_form->close();
        QVERIFY(m_prompts->wasShown(QStringLiteral("Vzdávaš sa ?")));
        // After No, the shutdown is off: no ClosingAll flag, the form has not ended, and the
        // window and match remain.
        QVERIFY(!ctx().ClosingAll);
        QVERIFY(!m_form->hasEnded());
        QCOMPARE(window(), w);
        drain();
        QVERIFY(m_peer->packetsOfType(Msg::KoniecMatboj).isEmpty());

        // Yes this time: the window closes as a resignation and reports the loss.
        m_prompts->planAnswer(true);
        QVERIFY(w->close());
        const Packet end = sent(Msg::KoniecMatboj);
        PayloadWriter expected;
        expected.WriteInt32(kMatch).WriteByte(0).WriteByte(0);
        QCOMPARE(end.payload, expected.take());
        QVERIFY(m_prompts->wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(m_registracia->isEnabled());
    }

    void closingAWaitingWindowWithdrawsTheOffer()
    {
        TPiskvorky* w = takeFreeBoard(1);
        QVERIFY(w);
        // A window still waiting for an opponent closes without a question.
        QVERIFY(w->close());
        const Packet end = sent(Msg::KoniecMatboj);
        PayloadWriter expected;
        // Match number 0 in the report withdraws the waiting offer.
        expected.WriteInt32(0).WriteByte(0).WriteByte(0);
        QCOMPARE(end.payload, expected.take());
        QVERIFY(m_prompts->shown().isEmpty());
        QVERIFY(m_prihlasenie->isEnabled());
    }

    void foreignMovesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // Each row must leave the board, turn, clock and result untouched: a different nick, a
        // nick that only starts with "Fero", another match, the waiting number 0, and a text that
        // ends after the column byte with no row or clock.
        QTest::newRow("another member") << matbojIn(kMatch, "Karol", 9, 9, "100");
        QTest::newRow("longer nick") << matbojIn(kMatch, "Ferox", 9, 9, "100");
        QTest::newRow("unknown match") << matbojIn(kMatch + 1, "Fero", 9, 9, "100");
        QTest::newRow("waiting match number") << matbojIn(0, "Fero", 9, 9, "100");
        QTest::newRow("cut short") << str(QByteArray("\x05\x02", 2) + "Fero\x01");
    }
    void foreignMovesAreIgnored()
    {
        QFETCH(QByteArray, payload);
        TPiskvorky* w = startMatch(1, true);
        QVERIFY(w);
        click(w, 0, 5, 5);
        sent(Msg::Matboj);
        // Snapshot of the board after the own move, to compare after the foreign packet.
        const CellGrid before = w->rules().plane(0);
        serverSends(Msg::Matboj, payload);
        QVERIFY(w->rules().plane(0) == before);
        QVERIFY(!w->match().MyTurn);
        // Fero's clock keeps its full Klasik 300, so nothing from the ignored packet was taken.
        QCOMPARE(w->match().Clock[0], 300);
        QVERIFY(!w->match().GameOver);
        // The real opponent's move still goes in afterwards.
        serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", 9, 9, "250"));
        QCOMPARE(w->rules().plane(0).cell(9, 9), QByteArray("o"));
        QVERIFY(w->match().MyTurn);
    }

    void complaintGoesOutByteForByte()
    {
        TPiskvorky* w = startMatch(1, true);
        QVERIFY(w);
        // The complaint button is shown from the start of the match.
        QVERIFY(w->StazujBtn()->isVisibleTo(w));
        // Before the first move the button does nothing.
        QTest::mouseClick(w->StazujBtn(), Qt::LeftButton);
        QVERIFY(!m_prompts->dialogs().contains(QStringLiteral("TStazujF")));

        click(w, 0, 3, 10);
        sent(Msg::Matboj);
        serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", 4, 11, "290"));
        QStringList memo;
        m_prompts->planDialog(QStringLiteral("TStazujF"), QDialog::Accepted, [&](QDialog& d) {
            auto* f = qobject_cast<TStazujF*>(&d);
            memo = f->Memo1()->toPlainText().split(QLatin1Char('\n'));
            f->Edit1()->setText(QStringLiteral("Súper ťahá dvakrát"));
        });
        int refreshed = 0;
        // Counts refreshes in place of the real callback.
        games().refreshResultWindows = [&] { ++refreshed; };
        QTest::mouseClick(w->StazujBtn(), Qt::LeftButton);
        QCOMPARE(refreshed, 1); // the match is over for the tables too
        const Packet complaint = sent(Msg::MatbojStazuj);
        QCOMPARE(complaint.member(), 77);
        // The payload is the int32 match number followed by strings until the end.
        PayloadReader r(complaint.payload);
        qint32 number = 0;
        QVERIFY(r.ReadInt32(number));
        QCOMPARE(number, kMatch);
        QByteArray line;
        QVERIFY(r.ReadStr(line));
        // The heading line is "%S", the nick padded to 10, the five-character PictureText, 19
        // further characters and "Matboj": 2 + 10 + 5 + 19 + 6 = 42 bytes.
        QVERIFY2(line.startsWith("%SJano         12") && line.endsWith("Matboj") &&
                     line.size() == 2 + 10 + 5 + 19 + 6,
                 line.constData());
        // Board rows are 32 cells of '-' with the stones in place: x at column 3 of row 10 and o
        // at column 4 of row 11. Only rows holding stones are sent, since atEnd follows the last
        // line.
        const QByteArray row10 = QByteArray(3, '-') + 'x' + QByteArray(28, '-');
        const QByteArray row11 = QByteArray(4, '-') + 'o' + QByteArray(27, '-');
        // Expected order: font line, window title with "-Jano:", the two stone rows, the own side
        // label, then the typed complaint, all in CP1250.
        const QList<QByteArray> expected = {"~FCourier CE",
                                            toCp1250(w->windowTitle()) + "-Jano:",
                                            row10,
                                            row11,
                                            toCp1250(QStringLiteral("x:Jano")),
                                            toCp1250(QStringLiteral("Súper ťahá dvakrát"))};
        for (const QByteArray& e : expected) {
            QVERIFY(r.ReadStr(line));
            QCOMPARE(line, e);
        }
        QVERIFY(r.atEnd());
        // Memo holds the title, the two rows and the side label, but neither the font line nor the
        // complaint text.
        QCOMPARE(memo.size(), 4); // the font line is not shown
        QCOMPARE(memo.first(), w->windowTitle() + QStringLiteral("-Jano:"));
        // The window is gone without a question and without KoniecMatboj.
        QVERIFY(zorvan::test::waitUntil([&] { return window() == nullptr; }));
        drain();
        QVERIFY(m_peer->packetsOfType(Msg::KoniecMatboj).isEmpty());
        QVERIFY(!m_prompts->wasShown(QStringLiteral("Vzdávaš sa ?")));
    }

    void complaintFromTheServerEndsTheMatch()
    {
        TPiskvorky* w = startMatch(1, false);
        QVERIFY(w);
        PayloadWriter p;
        // The server's complaint carries only the int32 match number.
        p.WriteInt32(kMatch);
        serverSends(Msg::MatbojStazuj, p.take());
        QVERIFY(w->match().GameOver);
        QVERIFY(m_prompts->wasShown(QStringLiteral("Tento súboj bol ukončený sťažnosťou")));
        QCOMPARE(w->Label1()->text(), QStringLiteral("Súboj bol ukončený sťažnosťou"));
    }

    void remoteOfferOpensTheCubeWithoutAsking()
    {
        PayloadWriter p;
        // A Remote request for the gomoku list: kind, an empty 255-byte fixed string, then an
        // int16 whose high byte is FF and whose low byte is that of -3, followed by five zero
        // int32 values.
        p.WriteInt16(Msg::PiskvorSel).WriteFixedStr("", 255).WriteInt16(qint16(0xFF00 | quint8(-3)));
        p.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0);
        serverSends(Msg::Remote, p.take());
        const Packet ini = sent(Msg::PiskvorIni);
        // The cube board is taken without any dialog, with member 280 and variant byte 3.
        QCOMPARE(ini.member(), 280);
        QCOMPARE(ini.payload, QByteArray(1, char(3)));
        QVERIFY(!m_prompts->dialogs().contains(QStringLiteral("TPravidla")));
        TPiskvorky* w = window();
        QVERIFY(w && w->rules().isCube());
        QVERIFY(w->height() <= TPiskvorky::kCubeMaxHeight);
        // A cube window has plane views 1 to 4 and no flat plane 0.
        QVERIFY(w->planeView(1) && w->planeView(4) && !w->planeView(0));

        // Seconds 0 does nothing.
        PayloadWriter none;
        // The same request with a zero int16 opens nothing, so the window count stays 1.
        none.WriteInt16(Msg::PiskvorSel).WriteFixedStr("", 255).WriteInt16(0);
        none.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0);
        serverSends(Msg::Remote, none.take());
        QCOMPARE(ctx().GameWindows.size(), 1);

        // A vertical line through the cube, played against the opponent's plane moves.
        serverSends(Msg::PiskvorIni, iniText(3, kMatch, 40, true, "Fero"));
        // Jano stacks (1, 2) on planes 1, 2 and 3 while Fero plays row 3 elsewhere; the fourth
        // plane completes the line.
        for (int p = 1; p <= 3; ++p) {
            click(w, p, 1, 2);
            sent(Msg::Matboj, p);
            // For the cube the column byte is plane * 32 + column: Fero's move on plane 2 at
            // column 3 gives 67.
            serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", p * 32 + 3, 3, "300"));
        }
        click(w, 4, 1, 2);
        const Packet last = sent(Msg::Matboj, 4);
        // The own fourth stone on plane 4, column 1 is encoded as 4 * 32 + 1 = 129 in the column
        // byte at index 5 of the payload.
        QCOMPARE(quint8(last.payload[5]), quint8(4 * 32 + 1));
        QVERIFY(w->match().GameOver);
        QVERIFY(m_prompts->wasShown(QStringLiteral("Tento súboj si vyhral")));
    }

    // The opponent's clock ran out here before his winning move arrived: the board decides, it
    // is a loss, reported once.
    void lateWinningMoveAfterLocalTimeOutIsALoss()
    {
        TPiskvorky* w = startMatch(2, true);
        QVERIFY(w);
        // Fero reports 3 seconds each time, so five ticks take his clock, Clock[0], to 0.
        feroFourInARow(w, "3");
        for (int i = 0; i < 5; ++i)
            w->Timer1Timer();
        QCOMPARE(w->match().Clock[0], 0);
        // Reaching 0 on the opponent's clock does not end the match locally, as in
        // ownTimeOutIsReportedOnlyByTheLateSide.
        QVERIFY(!w->match().GameOver);
        serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", 4, 12, "0"));
        drain();
        QVERIFY(w->match().GameOver);
        // The loss is reported exactly once, even though the clock had already run out.
        QCOMPARE(koniecCount(), 1);
        QVERIFY(m_prompts->wasShown(QStringLiteral("Tento súboj si prehral")));
        QVERIFY(!m_prompts->wasShown(QStringLiteral("Tento súboj si vyhral")));
        QCOMPARE(w->Label1()->text(), QStringLiteral("Víťazom je Fero"));
    }

    // A received move the rules refuse leaves the board alone, says so, and still passes the
    // turn with the mover's clock, so the match goes on.
    void refusedMovePassesTheTurn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("occupied cell") << 5 << 6;
        // Column 40 lies past the 32 columns a complaint row shows.
        QTest::newRow("outside the board") << 40 << 6;
    }
    void refusedMovePassesTheTurn()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        TPiskvorky* w = startMatch(1, true);
        QVERIFY(w);
        click(w, 0, 5, 6);
        sent(Msg::Matboj, 1);
        const CellGrid before = w->rules().plane(0);
        serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", column, row, "250"));
        QVERIFY(w->rules().plane(0) == before);
        // The selection stays on the own last stone, since the refused move placed nothing.
        QVERIFY(w->rules().plane(0).isSelected(5, 6));
        QVERIFY(m_prompts->wasShown(QStringLiteral("Neprípustný ťah")));
        QVERIFY(w->match().MyTurn);
        // Fero's reported 250 is still taken, and the own Klasik clock is refilled to 300, so the
        // turn passes as if the move had been made.
        QCOMPARE(w->match().Clock[0], 250);
        QCOMPARE(w->match().Clock[1], 300);
        click(w, 0, 7, 7);
        QCOMPARE(sent(Msg::Matboj, 2).member(), kMatch);
        QCOMPARE(w->rules().plane(0).cell(7, 7), QByteArray("x"));
    }

    // Bytes 40 9C are the signed match number -25536 in the Ini, in Matboj both ways, in Remiza
    // and in KoniecMatboj's int32 both ways.
    void signedMatchNumberEndToEnd()
    {
        // 0x9C40 as qint16 is -25536, widened with its sign to the qint32.
        const qint32 number = qint16(0x9C40);
        QCOMPARE(number, -25536);
        TPiskvorky* w = takeFreeBoard(1);
        QVERIFY(w);
        // iniText writes only the low 16 bits, 40 9C, which the client must read back as signed.
        serverSends(Msg::PiskvorIni, iniText(1, number, 40, true, "Fero"));
        QCOMPARE(w->GameNumber(), number);
        click(w, 0, 3, 3);
        const Packet move = sent(Msg::Matboj);
        QCOMPARE(move.member(), number);
        const QByteArray raw = m_peer->received().last().raw;
        // Bytes 4 to 7 of the raw packet hold the member field as a little-endian int32,
        // sign-extended: 40 9C FF FF.
        QCOMPARE(raw.mid(4, 4), QByteArray("\x40\x9C\xFF\xFF", 4)); // MemberField
        serverSends(Msg::Matboj, matbojIn(number, "Fero", 4, 4, "280"));
        QCOMPARE(w->rules().plane(0).cell(4, 4), QByteArray("o"));
        PayloadWriter draw;
        // Remiza carries the match number as int16, the same two bytes 40 9C.
        draw.WriteInt16(qint16(number));
        serverSends(Msg::Remiza, draw.take());
        // DrawOffer is expected to be 2 after the opponent's offer arrives.
        QCOMPARE(w->match().DrawOffer, quint8(2));
        // Yes to the resign question, so closing sends the loss report.
        m_prompts->planAnswer(true);
        QVERIFY(w->close());
        QCOMPARE(sent(Msg::KoniecMatboj).payload, QByteArray("\x40\x9C\xFF\xFF\x00\x00", 6));

        // The server's end of a match with that number finds its window.
        TPiskvorky* second = takeFreeBoard(1);
        QVERIFY(second);
        serverSends(Msg::PiskvorIni, iniText(1, number, 40, false, "Fero"));
        QCOMPARE(second->GameNumber(), number);
        // Server end with the same sign-extended int32, which must find the second window.
        serverSends(Msg::KoniecMatboj, QByteArray("\x40\x9C\xFF\xFF\x00\x00", 6));
        QVERIFY(second->match().GameOver);
        QCOMPARE(second->Label1()->text(), QStringLiteral("Víťazom je Jano"));
    }

    // The real board dialog is open: a packet asking for an acknowledgement gets it at once and a
    // queued packet still goes out.
    void boardDialogKeepsTheSessionTalking()
    {
        // Only the board dialog runs as a real modal; every other dialog stays scripted.
        m_prompts->real = true;
        m_prompts->realDialogs = {QStringLiteral("TVyberHraca")};
        // The modal loop keeps pump from being called, so the form's own timers have to move
        // packets.
        m_form->startTimers();
        bool acked = false;
        bool sent = false;
        ModalDriver driver;
        // Runs while the real board dialog is open; any other modal is let through unchanged.
        driver.act = [&](QWidget* modal, int) {
            if (!qobject_cast<TVyberHraca*>(modal))
                return true;
            // Sequence -5 is non-positive, so the client must acknowledge it even while the dialog
            // is open.
            m_peer->send(Msg::Suboje, 0, -5, QByteArray());
            PayloadWriter w;
            w.WriteInt32(kMatch);
            // A packet queued during the modal, which must still reach the peer.
            ctx().QueuePacket(Msg::Remiza, w.take());
            acked = zorvan::test::waitUntil([&] {
                for (const Packet& p : m_peer->packetsOfType(Msg::Ack))
                    if (p.sequence() == -5)
                        return true;
                return false;
            });
            sent = zorvan::test::waitUntil([&] { return !m_peer->packetsOfType(Msg::Remiza).isEmpty(); });
            return true;
        };
        // Sent directly rather than through serverSends, because that helper's pumping would not
        // return while the modal runs.
        m_peer->send(Msg::PiskvorSel, 0, 1, boardList({{"----------", 0}, {"----------", 0}, {"----------", 0}}));
        QVERIFY(zorvan::test::waitUntil([&] { return driver.finished() == 1; }, 10000));
        m_form->stopTimers();
        QVERIFY(acked);
        QVERIFY(sent);
        QCOMPARE(m_prompts->realRuns(), 1);
        // The driver lets the dialog end without a board, so no window opens and no Ini is sent.
        QVERIFY(ctx().GameWindows.isEmpty()); // cancelled: no window, no Ini
    }

    // The loser's report goes out while the real end message is still on the screen.
    void endMessageDoesNotHoldBackTheReport()
    {
        TPiskvorky* w = startMatch(1, true);
        QVERIFY(w);
        // Fero's clock of 300 keeps every clock well above zero while the turns are played.
        feroFourInARow(w, "300");
        drain();
        m_prompts->real = true;
        m_form->startTimers();
        QStringList texts;
        // -1 until the end message has been seen.
        int reportsWhileOpen = -1;
        ModalDriver driver;
        driver.act = [&](QWidget* modal, int) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            texts << (box ? box->text() : QString::fromLatin1(modal->metaObject()->className()));
            // Waits inside the open message box for the report, so the check shows it left before
            // the box closed.
            zorvan::test::waitUntil([&] { return koniecCount() > 0; }, 10000);
            reportsWhileOpen = koniecCount();
            return true;
        };
        // Fero's fifth stone at (4, 12) wins, opening the real end message box.
        m_peer->send(Msg::Matboj, 0, 1, matbojIn(kMatch, "Fero", 4, 12, "300"));
        QVERIFY(zorvan::test::waitUntil([&] { return driver.finished() >= 1; }, 15000));
        m_form->stopTimers();
        QCOMPARE(texts, QStringList{QStringLiteral("Tento súboj si prehral")});
        QCOMPARE(reportsWhileOpen, 1);
        QCOMPARE(koniecCount(), 1);
    }

    // "Vzdávaš sa ?" is still open when the server ends the match: answering Yes afterwards
    // reports nothing more.
    void resignAnsweredAfterTheEndSendsNothingMore()
    {
        TPiskvorky* w = startMatch(1, true);
        QVERIFY(w);
        drain();
        m_prompts->real = true;
        m_form->startTimers();
        QStringList texts;
        bool endedMeanwhile = false;
        ModalDriver driver;
        driver.act = [&](QWidget* modal, int index) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            texts << (box ? box->text() : QString());
            // Only the first modal, the resign question, is held open; later modals pass.
            if (index != 0 || !box)
                return true;
            PayloadWriter end;
            end.WriteInt32(kMatch).WriteByte(0).WriteByte(0);
            // The server ends the match while the question is still open.
            m_peer->send(Msg::KoniecMatboj, 0, 1, end.take());
            // Waits until the match is over with the question still on screen, and records whether
            // that happened.
            endedMeanwhile = zorvan::test::waitUntil([&] { return driver.finished() == 1 && w->match().GameOver; });
            // Yes is clicked only after the end, so the answer comes too late to send a report.
            box->button(QMessageBox::Yes)->click();
            return false;
        };
        QPointer<TPiskvorky> guard(w);
        // A queued close lets the resign question open inside the event loop instead of blocking
        // the test.
        QMetaObject::invokeMethod(w, [w] { w->close(); }, Qt::QueuedConnection);
        QVERIFY(zorvan::test::waitUntil([&] { return driver.finished() == 2; }, 10000));
        QVERIFY(zorvan::test::waitUntil([&] { return guard.isNull(); }));
        drain();
        m_form->stopTimers();
        QVERIFY(endedMeanwhile);
        // The end counts as a win, and answering Yes adds no "si prehral" message.
        QCOMPARE(texts, (QStringList{QStringLiteral("Vzdávaš sa ?"), QStringLiteral("Tento súboj si vyhral")}));
        QCOMPARE(koniecCount(), 0);
    }

    // A Formule board of a variant the gomoku table lacks keeps that variant.
    void formuleVariantTheTableLacks_data()
    {
        QTest::addColumn<int>("forced");
        QTest::addColumn<bool>("dialog");
        // A negative variant takes the board without asking. A positive one still shows the rules
        // dialog, offering only that variant.
        QTest::newRow("server's -4: without asking") << -4 << false;
        QTest::newRow("server's 5: the only choice") << 5 << true;
    }
    void formuleVariantTheTableLacks()
    {
        QFETCH(int, forced);
        QFETCH(bool, dialog);
        PayloadWriter p;
        // The same Remote layout as the gomoku offer, but for the Formule list with the forced
        // variant.
        p.WriteInt16(Msg::FormulSel).WriteFixedStr("", 255).WriteInt16(qint16(forced));
        p.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0);
        m_prompts->planDialog(QStringLiteral("TPravidla"), QDialog::Accepted);
        serverSends(Msg::Remote, p.take());
        const Packet ini = sent(Msg::FormulIni);
        // The Ini carries the variant's absolute value.
        QCOMPARE(ini.payload, QByteArray(1, char(std::abs(forced))));
        QCOMPARE(m_prompts->dialogs().contains(QStringLiteral("TPravidla")), dialog);
        ctx().pruneGameWindows();
        QCOMPARE(ctx().GameWindows.size(), 1);
        auto* w = qobject_cast<TPiskvor*>(ctx().GameWindows.first().data());
        QVERIFY(w && w->windowTitle().startsWith(QStringLiteral("Formule")));
        QCOMPARE(int(w->Variant()), std::abs(forced));
        // It starts on the Ini of its variant and plays with the classic clock.
        serverSends(Msg::FormulIni, iniText(std::abs(forced), kMatch, 40, true, "Fero"));
        QCOMPARE(w->GameNumber(), kMatch);
        // Clock[1] starts at the 300-second classic clock.
        QCOMPARE(w->match().Clock[1], 300);
        // One tick after the start must not cause any report.
        w->Timer1Timer();
        drain();
        QCOMPARE(koniecCount(), 0);
    }

    // A Formule match plays as gomoku, but the server starts and resumes it as Formule: its start
    // again (after a lost connection) hands it to a new window that rebuilds the board.
    void formuleMatchResumes()
    {
        PayloadWriter p;
        // Formule request with -1, so variant 1 is taken without the rules dialog.
        p.WriteInt16(Msg::FormulSel).WriteFixedStr("", 255).WriteInt16(-1);
        p.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0);
        serverSends(Msg::Remote, p.take());
        sent(Msg::FormulIni);
        ctx().pruneGameWindows();
        QCOMPARE(ctx().GameWindows.size(), 1);
        // Guarded, because the second start may delete the window.
        QPointer<TPiskvor> held = qobject_cast<TPiskvor*>(ctx().GameWindows.first().data());
        QVERIFY(held);
        serverSends(Msg::FormulIni, iniText(1, kMatch, 40, true, "Fero"));
        QCOMPARE(held->GameNumber(), kMatch);
        click(held, 0, 3, 3);
        sent(Msg::Matboj, 1);
        serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", 4, 4, "280"));
        QVERIFY(held->match().MyTurn);

        // The server resumes it: its start, both moves, then the go-on signal of the own nick.
        serverSends(Msg::FormulIni, iniText(1, kMatch, 40, true, "Fero"));
        // pump also runs Timer1Timer, giving the old window's close time to happen.
        QVERIFY(pump([&] { return held.isNull() || held->isClosing(); }));
        ctx().pruneGameWindows();
        QCOMPARE(ctx().GameWindows.size(), 1);
        auto* resumed = qobject_cast<TPiskvor*>(ctx().GameWindows.first().data());
        QVERIFY(resumed && resumed != held);
        QVERIFY(resumed->replaying());
        QCOMPARE(resumed->startKind(), int(GameKind::Formule));
        // The own move prefix: two match-number bytes followed by "Jano", unwrapped.
        QByteArray own = QByteArray(1, char(kMatch & 0xFF)) + char(kMatch >> 8) + "Jano";
        // Replay of the own stone at (3, 3) with a zero byte and "300".
        serverSends(Msg::Matboj, PayloadWriter().WriteStr(own + QByteArray("\x03\x03\x00" "300", 6)).take());
        serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", 4, 4, "280"));
        // The own nick followed by the single byte 1 ends the replay.
        serverSends(Msg::Matboj, PayloadWriter().WriteStr(own + char(1)).take());
        QVERIFY(!resumed->replaying());
        QVERIFY(resumed->match().MyTurn);
        // Fero's replayed 280 becomes his clock, and the move log holds both replayed moves.
        QCOMPARE(resumed->match().Clock[0], 280);
        const CellGrid* board = resumed->plane(0);
        QVERIFY(board && !board->isEmpty(3, 3) && !board->isEmpty(4, 4));
        QCOMPARE(resumed->moveLog().size(), 2);
        // Closes quietly so that no question or report follows.
        resumed->closeQuietly();
    }

    void ownBoardAndSecondFreeBoard()
    {
        // Jano already waits on board 1, so this list counts him as waiting.
        const QByteArray list = boardList({{"----------", 0}, {"Jano", 1}, {"Zuza", 2}});
        // Own board: nothing happens.
        m_prompts->planDialog(QStringLiteral("TVyberHraca"), QDialog::Accepted,
                              [](QDialog& d) { qobject_cast<TVyberHraca*>(&d)->setSelectedIndex(1); });
        serverSends(Msg::PiskvorSel, list);
        // A free board while waiting: the message, then the dialog again (cancelled).
        m_prompts->planDialog(QStringLiteral("TVyberHraca"), QDialog::Accepted);
        m_prompts->planDialog(QStringLiteral("TVyberHraca"), QDialog::Rejected);
        serverSends(Msg::PiskvorSel, list);
        drain();
        // Three board dialogs in all: one for the own board and two in the second round.
        QCOMPARE(m_prompts->dialogs().count(QStringLiteral("TVyberHraca")), 3);
        QVERIFY(m_prompts->wasShown(QStringLiteral("Môžeš čakať na súpera len pri jednom hracom pláne")));
        QVERIFY(ctx().GameWindows.isEmpty());
        QVERIFY(m_peer->packetsOfType(Msg::PiskvorIni).isEmpty());
    }

    void kindsWithoutAWindowAreUnfinished()
    {
        // Kinds 2 and 4 and the chess list each show the unfinished-feature notice once, three in
        // all, and send no Ini.
        games::requestBoardList(ctx(), 2);
        games::requestBoardList(ctx(), 4);
        serverSends(Msg::SachSel, boardList({{"----------", 0}, {"----------", 0}, {"----------", 0}}));
        drain();
        QCOMPARE(m_prompts->shown().count(QStringLiteral("Táto funkcia programu je momentálne rozpracovaná")),
                 3);
        QVERIFY(m_peer->packetsOfType(Msg::SachIni).isEmpty());
        QVERIFY(m_peer->packetsOfType(Msg::FormulIni).isEmpty());
    }

    void screenshots()
    {
        // The folder comes from the ZORVAN_SCREENSHOTS environment variable, and every image is
        // saved there.
        const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
        QVERIFY2(!zorvan::test::screenshotFolder().isEmpty(), "scripts/screenshots names the folder");
        m_form->resize(1100, 800);
        m_form->show();
        TPiskvorky* w = startMatch(1, true);
        // Six own and six opposing flat moves; Fero reports 287 seconds each time.
        const QList<QPoint> mine = {{10, 10}, {11, 11}, {12, 12}, {11, 10}, {13, 11}, {12, 9}};
        const QList<QPoint> theirs = {{11, 9}, {12, 11}, {10, 12}, {13, 13}, {9, 9}, {13, 8}};
        for (int i = 0; i < mine.size(); ++i) {
            click(w, 0, mine[i].x(), mine[i].y());
            sent(Msg::Matboj, i + 1);
            serverSends(Msg::Matboj, matbojIn(kMatch, "Fero", theirs[i].x(), theirs[i].y(), "287"));
        }
        w->Timer1Timer();
        QVERIFY(w->grab().save(dir + QStringLiteral("/gomoku.png")));
        // Marked over by hand before closing, because no answer is planned for a question.
        w->match().GameOver = true;
        w->close();

        // The fill step picks variant 3, the cube, before the accept step captures the rules
        // dialog.
        m_prompts->planDialogFill(QStringLiteral("TPravidla"), [](QDialog& d) {
            qobject_cast<TPravidla*>(&d)->variantButton(3)->click();
        });
        m_prompts->planDialog(QStringLiteral("TPravidla"), QDialog::Accepted, [dir](QDialog& d) {
            d.show();
            d.grab().save(dir + QStringLiteral("/pravidla.png"));
        });
        m_prompts->planDialog(QStringLiteral("TVyberHraca"), QDialog::Accepted, [dir](QDialog& d) {
            d.show();
            d.grab().save(dir + QStringLiteral("/vyber.png"));
        });
        // The board dialog is captured and accepted; the cube match then starts with Fero as x.
        serverSends(Msg::PiskvorSel, boardList({{"----------", 0}, {"Zuza", 2}, {"----------", 0}}));
        TPiskvorky* cube = window();
        serverSends(Msg::PiskvorIni, iniText(3, kMatch + 1, 40, false, "Fero"));
        // Each triple is plane, column and row. Fero's moves come at even indices because he moves
        // first.
        const QList<std::array<int, 3>> moves = {{1, 0, 0}, {2, 1, 1}, {2, 2, 1},
                                                 {3, 1, 2}, {4, 3, 3}, {1, 2, 2}};
        for (int i = 0; i < moves.size(); i += 2) {
            const auto& a = moves[i];
            // Cube moves are encoded with plane * 32 + column in the column byte.
            serverSends(Msg::Matboj, matbojIn(kMatch + 1, "Fero", a[0] * 32 + a[1], a[2], "280"));
            const auto& b = moves[i + 1];
            click(cube, b[0], b[1], b[2]);
            // The Matboj count continues after the six moves sent in the first match.
            sent(Msg::Matboj, mine.size() + i / 2 + 1);
        }
        QVERIFY(cube->grab().save(dir + QStringLiteral("/gomoku3d.png")));
        QVERIFY(m_form->grab().save(dir + QStringLiteral("/frame.png")));
    }
};

ZORVAN_TEST_MAIN(TestGomokuMatch)
#include "tst_gomoku_match.moc"
