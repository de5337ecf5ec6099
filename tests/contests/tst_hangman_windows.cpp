// Šibenička on one client against the test peer: the setter's window and the guessing window,
// their packets, the roads that open them, and pictures of both sides.

#include "contests/hangman/hangman_install.h"
#include "contests/hangman/t_sibenicka.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "tests/support/client_fixture.h"
#include "tests/support/screenshots.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

using namespace zorvan;
using namespace zorvan::test;

namespace {

QByteArray cp(const char* utf8)
{
    return toCp1250(QString::fromUtf8(utf8));
}

// Builds a puzzle payload as the setter sends it: question text, answer, then the allowed misses
// as one byte.
QByteArray puzzlePayload(const QByteArray& text, const QByteArray& answer, int allowed)
{
    return PayloadWriter().WriteStr(text).WriteStr(answer).WriteByte(quint8(allowed)).take();
}

// A payload holding a single string, the shape of each report and withdrawal below.
QByteArray oneString(const QByteArray& s)
{
    return PayloadWriter().WriteStr(s).take();
}

// The ReadStr result is ignored, so a payload that cannot be read gives an empty string.
QByteArray firstString(const Packet& p)
{
    PayloadReader r(p.payload);
    QByteArray s;
    r.ReadStr(s);
    return s;
}

QList<QByteArray> strings(const QList<Packet>& packets)
{
    QList<QByteArray> out;
    for (const Packet& p : packets)
        out.append(firstString(p));
    return out;
}

struct Client : ClientFixture
{
    Client() : ClientFixture(Options{.size = {1100, 800}, .install = [](TMainForm& f) { hangman::install(f); }}) {}

    TSibenicka* setter() { return ctx().activities().windowAs<TSibenicka>(ActivityId::HangmanSetter); }
    TSibenicka* guesser() { return ctx().activities().windowAs<TSibenicka>(ActivityId::Hangman); }

    // Each character is typed and followed by Return, so every letter is submitted as its own
    // guess.
    void type(TSibenicka* w, const QString& letters)
    {
        for (const QChar ch : letters) {
            QTest::keyClicks(w->EditH, QString(ch));
            QTest::keyClick(w->EditH, Qt::Key_Return);
        }
    }
};

} // namespace

class TstHangmanWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void setterRefusesWithoutPlayersOrFields();
    void setterSendsPuzzleAndFollowsGuessers();
    void guessingWindowTabsAndReports();
    void setterWhoLeftIsNotReportedTo();
    void remoteCommandCarriesPuzzle();
    void missingAnimationsStillOpen();
};

void TstHangmanWindows::setterRefusesWithoutPlayersOrFields()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    // With the setter as the only member, the first click is refused with noPlayersText; the
    // second has players but an empty question and gets emptyFieldsText.
    c.ctx().members().setLines({QStringLiteral("Jano")});
    TSibenicka* w = qobject_cast<TSibenicka*>(c.ctx().activities().open(ActivityId::HangmanSetter));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString::fromUtf8("Šibenička"));
    QCOMPARE(w->width(), 500);
    QVERIFY(w->Panel1->isVisible());
    QVERIFY(!w->Panel2->isVisible());
    QVERIFY(!w->Sibenici->isVisible());
    QVERIFY(saveScreenshot(w->grab(), QStringLiteral("hangman-setter-new.png")));
    w->Edit1->setText(QStringLiteral("Hlavné mesto"));
    w->Edit2->setText(QStringLiteral("Bratislava"));
    QTest::mouseClick(w->StartBtn, Qt::LeftButton);
    c.ctx().members().setLines({QStringLiteral("Eva"), QStringLiteral("Jano")});
    w->Edit1->clear();
    QTest::mouseClick(w->StartBtn, Qt::LeftButton);
    QCOMPARE(c.prompts.shown(), (QStringList{TSibenicka::noPlayersText(), TSibenicka::emptyFieldsText()}));
    // The round trip lets anything queued reach the peer before the check that no puzzle was sent.
    QVERIFY(c.roundTrip());
    QVERIFY(c.peer.packetsOfType(Msg::SibenicaIni).isEmpty());
    // The menu opens the same window again.
    QCOMPARE(c.ctx().activities().open(ActivityId::HangmanSetter), w);
}

void TstHangmanWindows::setterSendsPuzzleAndFollowsGuessers()
{
    Client c;
    QVERIFY(c.logIn("Jano"));
    c.ctx().members().setLines({QStringLiteral("Eva"), QStringLiteral("Jano"), QStringLiteral("Fero"),
                                QStringLiteral("Zuzka")});
    TSibenicka* w = qobject_cast<TSibenicka*>(c.ctx().activities().open(ActivityId::HangmanSetter));
    QVERIFY(w);
    w->Edit1->setText(QStringLiteral("Hlavné mesto Slovenska"));
    w->Edit2->setText(QStringLiteral("Bratislava"));
    // Button 0 of Omyly selects 5 allowed misses, the last byte of the payload checked below.
    w->Omyly->button(0)->click();
    QTest::mouseClick(w->StartBtn, Qt::LeftButton);
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForType(Msg::SibenicaIni));
    const Packet sent = c.peer.packetsOfType(Msg::SibenicaIni).constFirst();
    // The question gets the setter's nick and a colon in front, and the answer goes out in
    // uppercase.
    QCOMPARE(sent.payload, puzzlePayload(cp("Jano:Hlavné mesto Slovenska"), "BRATISLAVA", 5));
    QCOMPARE(w->StartBtn->text(), QString::fromUtf8("Šibenička odoslaná"));
    QVERIFY(!w->StartBtn->isEnabled());
    QVERIFY(w->Edit1->isReadOnly());
    QCOMPARE(w->Edit2->text(), QString::fromUtf8("Zabudol si odpoveď ? Ukáž sem myškou."));
    QCOMPARE(w->Edit2->toolTip(), QStringLiteral("BRATISLAVA"));
    QCOMPARE(w->height(), 500);
    QVERIFY(w->Sibenici->isVisible());
    // Four members minus the setter leave three rows, Eva, Fero and Zuzka, in list order.
    QCOMPARE(w->Sibenici->rowCount(), 3);
    QCOMPARE(w->Sibenici->item(1, 0)->text(), QStringLiteral("Fero"));
    QCOMPARE(w->Sibenici->item(1, 1)->text(), QStringLiteral("----------"));
    QCOMPARE(w->Sibenici->item(1, 2)->text(), QStringLiteral("0"));

    // Eva solves it, Fero is hanged (6th miss of 5), Zuzka closes without solving.
    for (const char ch : QByteArray("BRATISLV"))
        QVERIFY(c.deliver(Msg::Sibenica, 7, oneString(QByteArray("Eva") + ch)));
    for (int i = 0; i < 3; ++i)
        QVERIFY(c.deliver(Msg::Sibenica, 7, oneString("FeroQ")));
    QVERIFY(c.deliver(Msg::Sibenica, 7, oneString("ZuzkaA")));
    QVERIFY(c.deliver(Msg::Sibenica, 7, oneString("ZuzkaW")));
    QCOMPARE(w->Sibenici->item(0, 0)->text(), QString::fromUtf8("Eva vyriešené"));
    QCOMPARE(w->Sibenici->item(1, 2)->text(), QStringLiteral("3"));
    QCOMPARE(w->Sibenici->item(2, 1)->text(), QStringLiteral("--A----A-A"));
    QVERIFY(saveScreenshot(c.form.get(), QStringLiteral("hangman-setter.png")));
    // Three more misses make six, past the 5 allowed, so Fero's nick gets the hanged text; Zuzka's
    // 0-byte report marks her row as given up.
    for (int i = 0; i < 3; ++i)
        QVERIFY(c.deliver(Msg::Sibenica, 7, oneString("FeroQ")));
    QVERIFY(c.deliver(Msg::Sibenica, 7, oneString(QByteArray("Zuzka\0", 6))));
    QCOMPARE(w->Sibenici->item(1, 0)->text(), QStringLiteral("Fero obesenec !!!"));
    QCOMPARE(w->Sibenici->item(2, 1)->text(), QStringLiteral("Vzdal sa !!!"));
    // Fero's row no longer matches his plain nick, so his closing report leaves the mask
    // unchanged.
    QVERIFY(c.deliver(Msg::Sibenica, 7, oneString(QByteArray("Fero\0", 5))));
    QCOMPARE(w->Sibenici->item(1, 1)->text(), QStringLiteral("----------"));

    // Closing withdraws the puzzle from every row.
    c.peer.clearReceived();
    w->close();
    QVERIFY(c.roundTrip());
    // Each row's withdrawal is a 0 byte followed by the nick as the row shows it, extended ones
    // included.
    QCOMPARE(strings(c.peer.packetsOfType(Msg::Sibenica)),
             (QList<QByteArray>{QByteArray("\0", 1) + cp("Eva vyriešené"), QByteArray("\0Fero obesenec !!!", 18),
                                QByteArray("\0Zuzka", 6)}));
    QVERIFY(!c.setter());
    // Reports for a closed setter's window go nowhere.
    QVERIFY(c.deliver(Msg::Sibenica, 7, oneString("EvaX")));
}

void TstHangmanWindows::guessingWindowTabsAndReports()
{
    Client c;
    QVERIFY(c.logIn("Eva"));
    // A setter who left before any puzzle came opens nothing.
    QVERIFY(c.deliver(Msg::SibenicaIni, 7, oneString(QByteArray("\0Jano", 5))));
    QVERIFY(!c.guesser());

    QVERIFY(c.deliver(Msg::SibenicaIni, 7, puzzlePayload(cp("Jano:Hlavné mesto"), "BRATISLAVA", 9)));
    TSibenicka* w = c.guesser();
    QVERIFY(w);
    QVERIFY(!w->Panel1->isVisible());
    QCOMPARE(w->Taby->count(), 1);
    QCOMPARE(w->Taby->tabText(0), QStringLiteral("1"));
    QCOMPARE(w->Dotaz->toPlainText(), QString::fromUtf8("Jano:Hlavné mesto"));
    QCOMPARE(w->Hadaj->toPlainText(), QStringLiteral("----------"));

    c.type(w, QStringLiteral("aqx"));
    QVERIFY(c.sendAll());
    QVERIFY(c.peer.waitForPackets(3));
    // Letters go out uppercase, one report per guess with the setter's nick in front; Q and X are
    // the two misses.
    QCOMPARE(strings(c.peer.packetsOfType(Msg::Sibenica)), (QList<QByteArray>{"JanoA", "JanoQ", "JanoX"}));
    QCOMPARE(w->Hadaj->toPlainText(), QStringLiteral("--A----A-A"));
    QCOMPARE(w->Panel2->misses(), 2);
    QVERIFY(saveScreenshot(c.form.get(), QStringLiteral("hangman-guesser.png")));

    // A second setter's puzzle: its own tab and its own figure.
    QVERIFY(c.deliver(Msg::SibenicaIni, 7, puzzlePayload("Fero:Zviera", "PES", 5)));
    QCOMPARE(w->Taby->count(), 2);
    QCOMPARE(w->Taby->tabText(1), QStringLiteral("2"));
    // The newest puzzle's tab becomes current, and Panel2 switches to that puzzle's misses and
    // allowed count.
    QCOMPARE(w->Taby->currentIndex(), 1);
    QCOMPARE(w->Panel2->misses(), 0);
    QCOMPARE(w->Panel2->allowed(), 5);
    c.type(w, QStringLiteral("pes"));
    // Solving shows savedText and hides EditH for that tab only; going back to tab 0 brings the
    // input and its 2 misses back.
    QCOMPARE(c.prompts.shown(), QStringList{TSibenicka::savedText()});
    QVERIFY(w->EditH->isHidden());
    w->Taby->setCurrentIndex(0);
    QVERIFY(!w->EditH->isHidden());
    QCOMPARE(w->Panel2->misses(), 2);
    // Eight more misses hang the guesser of a puzzle allowing 9.
    c.type(w, QStringLiteral("AAAAAAA"));
    QVERIFY(!w->EditH->isHidden());
    c.type(w, QStringLiteral("A"));
    QCOMPARE(w->board().at(0).misses, 10);
    QVERIFY(w->EditH->isHidden());
    QCOMPARE(c.prompts.shown().last(), TSibenicka::lostText());
    QVERIFY(saveScreenshot(w->grab(), QStringLiteral("hangman-guesser-hanged.png")));

    // Closing reports each puzzle's result to its setter.
    QVERIFY(c.roundTrip());
    c.peer.clearReceived();
    w->close();
    QVERIFY(c.roundTrip());
    // Jano's puzzle was lost, so it closes with 0; Fero's was solved, so it closes with 1.
    QCOMPARE(strings(c.peer.packetsOfType(Msg::Sibenica)),
             (QList<QByteArray>{QByteArray("Jano\0", 5), QByteArray("Fero\1", 5)}));
    QVERIFY(!c.guesser());
}

void TstHangmanWindows::setterWhoLeftIsNotReportedTo()
{
    Client c;
    QVERIFY(c.logIn("Eva"));
    QVERIFY(c.deliver(Msg::SibenicaIni, 7, puzzlePayload("Jano:Zviera", "KOZA", 13)));
    // Jano withdraws after his puzzle arrived; the window stays and guesses still reveal letters.
    QVERIFY(c.deliver(Msg::SibenicaIni, 7, oneString(QByteArray("\0Jano", 5))));
    TSibenicka* w = c.guesser();
    QVERIFY(w);
    c.type(w, QStringLiteral("K"));
    QCOMPARE(w->Hadaj->toPlainText(), QStringLiteral("K---"));
    // Bad packets change nothing.
    QVERIFY(c.deliver(Msg::SibenicaIni, 7, QByteArray("\x05Jano", 5)));
    // A puzzle payload with only its text, no answer and no allowed count, adds no tab.
    QVERIFY(c.deliver(Msg::SibenicaIni, 7, oneString("Fero:bez odpovede")));
    QCOMPARE(w->Taby->count(), 1);
    w->close();
    QVERIFY(c.roundTrip());
    // No report goes to a setter who left, not even on closing.
    QVERIFY(c.peer.packetsOfType(Msg::Sibenica).isEmpty());
}

void TstHangmanWindows::remoteCommandCarriesPuzzle()
{
    Client c;
    QVERIFY(c.logIn("Eva"));
    PayloadWriter w;
    // The Remote payload: activity id, a 255-byte fixed string, a 16-bit value, five 32-bit
    // values, then the puzzle payload that fills the board.
    w.WriteInt16(ActivityId::Hangman).WriteFixedStr({}, 255).WriteInt16(0);
    w.WriteInt32(10).WriteInt32(10).WriteInt32(60).WriteInt32(70).WriteInt32(0);
    w.WriteBytes(puzzlePayload("Jano:Mesto", "NITRA", 9));
    QVERIFY(c.deliver(Msg::Remote, 0, w.take()));
    TSibenicka* g = c.guesser();
    QVERIFY(g);
    QCOMPARE(g->board().count(), 1);
    QCOMPARE(g->board().at(0).answer, QByteArray("NITRA"));
    const QSize area = c.form->landArea()->size();
    // The first 32-bit value is taken as a percentage of the land area's width: 10 gives x = 10 *
    // width / 100.
    QCOMPARE(g->x(), 10 * area.width() / 100);

    PayloadWriter close;
    // The same layout with -5 in the 16-bit slot closes the guessing window.
    close.WriteInt16(ActivityId::Hangman).WriteFixedStr({}, 255).WriteInt16(-5);
    close.WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0).WriteInt32(0);
    QVERIFY(c.deliver(Msg::Remote, 0, close.take()));
    QVERIFY(!c.guesser());
}

void TstHangmanWindows::missingAnimationsStillOpen()
{
    Client c;
    // A file that is no picture at all stands for a broken download.
    QFile broken(c.file(QStringLiteral("Vrana.Gif")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QVERIFY(c.logIn("Eva"));
    QVERIFY(c.deliver(Msg::SibenicaIni, 7, puzzlePayload("Jano:Zviera", "PES", 5)));
    QVERIFY(c.guesser());
    QVERIFY(!c.guesser()->Panel2->grab().isNull());
}

QTEST_MAIN(TstHangmanWindows)
#include "tst_hangman_windows.moc"
