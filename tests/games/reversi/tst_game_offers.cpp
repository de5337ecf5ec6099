// How a member gets into a reversi, klobásky or pentamino match, on real bytes: the menu item's
// board-list request, the board list with the rules window, and the server's remote offer that
// opens the window without asking.

#include "common/kinds.h"
#include "games/framework/t_pravidla.h"
#include "games/framework/t_vyber_hraca.h"
#include "games/klobasky/klobasky_install.h"
#include "games/klobasky/t_klobasky.h"
#include "games/pentamino/pentamino_install.h"
#include "games/pentamino/t_pentamino.h"
#include "games/reversi/reversi_install.h"
#include "games/reversi/t_reversi.h"
#include "tests/games/reversi/two_players.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace zorvan;
using zorvan::test::GameClient;

namespace {

bool logIn(GameClient& c)
{
    if (!c.logIn("Jano", 21))
        return false;
    games::install(c.ctx());
    reversi::install(c.ctx());
    klobasky::install(c.ctx());
    pentamino::install(c.ctx());
    c.games().manualClocks = true;
    return true;
}

// The next packet of the type the client sends.
Packet nextSent(GameClient& c, qint16 type)
{
    const qsizetype before = c.peer.packetsOfType(type).size();
    if (!c.sendAll() || !zorvan::test::waitUntil([&] { return c.peer.packetsOfType(type).size() > before; }))
        return {};
    return c.peer.packetsOfType(type).last();
}

} // namespace

class TestGameOffers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("ini");
        QTest::addColumn<int>("sel");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("name");
        QTest::newRow("Pentamino") << int(GameKind::Pentamino) << 50 << 49 << "TPentamino"
                                   << "Pentamino";
        QTest::newRow("Reversi") << int(GameKind::Reversi) << 67 << 66 << "TReversi"
                                 << "Reversi";
        QTest::newRow("Klobásky") << int(GameKind::Klobasky) << 30 << 44 << "TKlobasky"
                                  << "Klobásky";
    }

    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(int, ini);
        QFETCH(int, sel);
        QFETCH(QString, className);
        QFETCH(QString, name);
        GameClient c;
        QVERIFY(logIn(c));

        // The menu item asks for the board list: the kind's Ini, MemberField 4, the nick.
        games::requestBoardList(c.ctx(), kind);
        const Packet request = nextSent(c, qint16(ini));
        QCOMPARE(request.member(), 4);
        QCOMPARE(request.payload, PayloadWriter().WriteStr("Jano").take());
        QVERIFY(!c.prompts.wasShown(QStringLiteral("Táto funkcia programu je momentálne rozpracovaná")));

        // The board list: Fero waits on board 2 with variant 2; taking his board allows only his
        // variant in the rules window.
        c.prompts.planDialogFill(QStringLiteral("TVyberHraca"), [name](QDialog& d) {
            auto& v = static_cast<TVyberHraca&>(d);
            QCOMPARE(v.windowTitle(), name);
            QCOMPARE(v.item(0)->text(), QStringLiteral("----------"));
            QCOMPARE(v.item(1)->text(), QStringLiteral("Fero - Blesk "));
            v.item(1)->click();
            QTest::mouseClick(v.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        c.prompts.planDialogFill(QStringLiteral("TPravidla"), [](QDialog& d) {
            auto& r = static_cast<TPravidla&>(d);
            QVERIFY(!r.variantButton(1)->isVisibleTo(&r));
            QVERIFY(r.variantButton(2)->isVisibleTo(&r));
            QTest::mouseClick(r.Button1(), Qt::LeftButton);
        });
        PayloadWriter list;
        list.WriteStr("----------").WriteStr("Fero").WriteByte(2).WriteStr("----------");
        QVERIFY(c.deliver(qint16(sel), 0, list.take()));
        Packet take = nextSent(c, qint16(ini));
        QCOMPARE(take.member(), 2);
        QCOMPARE(take.payload, QByteArray(1, char(2)));
        QCOMPARE(c.ctx().GameWindows.size(), 1);
        TPiskvor* w = qobject_cast<TPiskvor*>(c.ctx().GameWindows.first().data());
        QVERIFY(w);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()).section(QStringLiteral("::"), -1),
                 className);
        QCOMPARE(w->windowTitle(), name + QStringLiteral(" - Jano čaká na súpera"));
        QCOMPARE(int(w->Variant()), 2);
        QVERIFY(w->close()); // withdraws the offer with match number 0
        QCOMPARE(nextSent(c, Msg::KoniecMatboj).payload,
                 PayloadWriter().WriteInt32(0).WriteByte(quint8(kind)).WriteByte(0).take());

        // A remote offer with a negative forced variant opens the window with that variant at once.
        const int dialogs = int(c.prompts.dialogs().size());
        PayloadWriter p;
        p.WriteInt16(qint16(sel)).WriteFixedStr("", 255).WriteInt16(qint16(0xFF00 | quint8(-1)));
        p.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0);
        QVERIFY(c.deliver(Msg::Remote, 0, p.take()));
        take = nextSent(c, qint16(ini));
        QCOMPARE(take.member(), 280);
        QCOMPARE(take.payload, QByteArray(1, char(1)));
        QCOMPARE(int(c.prompts.dialogs().size()), dialogs);
        c.ctx().pruneGameWindows();
        QCOMPARE(c.ctx().GameWindows.size(), 1);
        QCOMPARE(int(qobject_cast<TPiskvor*>(c.ctx().GameWindows.first().data())->Variant()), 1);
    }
};

QTEST_MAIN(TestGameOffers)
#include "tst_game_offers.moc"
