// Chat and mail windows in a real main window, talking to the test server over loopback.

#include "community/channel.h"
#include "community/chat_window.h"
#include "community/community_install.h"
#include "community/new_prisp.h"
#include "community/posta.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "tests/support/test_files.h"
#include "shell/activity_registry.h"
#include "shell/main_form.h"
#include "shell/menu_items.h"
#include "shell/shell_registry.h"
#include "shell/side_list_model.h"
#include "tests/support/client_fixture.h"
#include "tests/support/test_peer.h"
#include "tests/support/screenshots.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvan;
using zorvan::test::mailHeader;
using zorvan::test::scrambledFile;
using zorvan::test::ScriptedPrompts;
using zorvan::test::TestPeer;

namespace {

const QByteArray kT1 = "05.03.2024 09:00:00";
const QByteArray kT2 = "06.03.2024 10:30:00";

// Reads a whole file. A file that cannot be opened yields marker bytes instead of an empty array,
// so a comparison with the expected contents fails visibly.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folder first. The private cache lives in a per-nick subfolder that does
    // not exist before a client has run.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed open is ignored here; the later comparisons of file contents are what catch it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray strings(const QList<QByteArray>& lines)
{
    // Builds a payload of strings in the order given, the shape the server uses for plain text
    // lists such as channel commands and member names.
    PayloadWriter w;
    for (const QByteArray& l : lines)
        w.WriteStr(l);
    return w.take();
}

QByteArray chatLine(const QByteArray& text, qint16 face = 5, int minute = 0)
{
    PayloadWriter w;
    // A chat line is its text, a send time and a 16-bit face number. The time is fixed at nine
    // o'clock plus `minute`, so callers set the time order of lines through `minute`, which must
    // stay between 0 and 59.
    w.WriteStr(text).WriteDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, minute))).WriteInt16(face);
    return w.take();
}

// One client: a main window with chat and mail installed, connected to the peer.
struct Client : zorvan::test::ClientFixture
{
    // The peer all clients of a test share; this client is connection `index` on it.
    TestPeer& server;
    // Connection number on the shared peer, counted from 0 in the order in which clients start.
    // Packets sent with it reach only this client, and packets from it are filtered by it.
    int index;

    // The fixture builds the main form at 1000 by 700, points it at the peer's port and the test's
    // data folder, and installs chat and mail before the form starts.
    Client(TestPeer& p, const QString& dataDir, int clientIndex)
        : zorvan::test::ClientFixture(Options{{1000, 700}, p.port(), {}, dataDir,
                                              [](TMainForm& f) { community::install(f); }}),
          server(p), index(clientIndex)
    {
        form->start();
    }
    void send(qint16 type, const QByteArray& payload)
    {
        // Sends the packet to this connection alone, addressed with the member number this client
        // currently holds, so other connections on the same peer see nothing of it.
        server.send(type, ctx().MemberNumber, 1, payload, index);
    }
    bool login(const QByteArray& nick)
    {
        // The peer must have accepted this connection before anything can be sent to it. Waiting
        // for index + 1 connections means this one is among them.
        if (!server.waitForClients(index + 1))
            return false;
        MemberRecord record;
        record.setText(MemberRecord::Nick, nick);
        record.setPicture(12);
        // Fakes the server's login answer: a member record with the nick and picture 12, under
        // member number 41. That number comes back as the member of outgoing packets, and the
        // picture comes back as the face field of composed mail.
        server.send(Msg::PrihlasOk, 41, 1, record.bytes(), index);
        // pump runs the event loop until the condition holds or gives up, so a login that never
        // completes returns false.
        return pump([this] { return ctx().loggedIn(); });
    }
    // Packets of one type that this client has sent to the peer, in the order they arrived.
    QList<Packet> sent(qint16 type) { return server.packetsOfType(type, index); }
    bool waitSent(qint16 type, int count = 1)
    {
        // Counts every packet of the type sent so far, not just new ones. A second call with count
        // 1 therefore returns at once, and callers wanting a later packet must raise `count`.
        return pump([&] { return sent(type).size() >= count; });
    }
    // True when nothing of this type went out: a marker queued behind everything queued so far
    // has reached the peer first, so anything queued before it has too.
    bool noneSent(qint16 type)
    {
        // Counting the markers already there lets the check run more than once: only a marker
        // added after this point proves that the queue has drained.
        const qsizetype markers = sent(Msg::GetOdkaz).size();
        ctx().QueuePacket(Msg::GetOdkaz);
        if (!pump([&] { return sent(Msg::GetOdkaz).size() > markers; }))
            return false;
        return sent(type).isEmpty();
    }
    // Both lookups return null while the activity has no window. Mail opens only on demand or when
    // the server's news arrives, so callers check before use.
    TChatD* chat() { return ctx().activities().windowAs<TChatD>(ActivityId::Chat); }
    TPosta* mail() { return ctx().activities().windowAs<TPosta>(ActivityId::Mail); }
};

// Texts of one chat tab's lines in model order, which is also the order in which they are shown.
QStringList texts(const ChatModel* m)
{
    QStringList out;
    for (int i = 0; i < m->lineCount(); ++i)
        out << m->line(i).text;
    return out;
}

// Column 1 of a mail folder list holds the subject.
QStringList listSubjects(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(1);
    return out;
}

} // namespace

class TestCommunityWindows : public QObject
{
    Q_OBJECT
private:
    // Each test function gets a fresh peer, client counter and temporary data folder from init,
    // and cleanup frees them.
    TestPeer* m_peer = nullptr;
    // The next connection index. Each start() takes one, so a client started a second time in the
    // same test connects as a new connection on the same peer.
    int m_clients = 0;
    QTemporaryDir* m_dir = nullptr;
    std::unique_ptr<Client> m_client;

    // Replaces any earlier client, destroying it. Callers must not keep references to the old one.
    Client& start(bool login = true)
    {
        m_client = std::make_unique<Client>(*m_peer, m_dir->path(), m_clients++);
        // QVERIFY returns from the enclosing function on failure and needs one that returns void,
        // so it runs inside a lambda. The failure is still recorded, but the caller goes on with
        // the client.
        if (login)
            [&] { QVERIFY(m_client->login("Jano")); }();
        return *m_client;
    }
    // The private cache sits in a subfolder named after the nick; the public cache sits at the top
    // of the data folder.
    QString priv() const { return m_dir->filePath(QStringLiteral("Jano/postic.dat")); }
    QString pub() const { return m_dir->filePath(QStringLiteral("postc.dat")); }

private Q_SLOTS:
    void init()
    {
        m_peer = new TestPeer;
        m_clients = 0;
        m_dir = new QTemporaryDir;
    }
    void cleanup()
    {
        // The client goes first, because it holds a reference to the peer, which must outlive it.
        m_client.reset();
        delete m_peer;
        delete m_dir;
    }

    void privateLineGoesOutAsIcq()
    {
        Client& c = start();
        TChatD* chat = c.chat();
        QVERIFY(chat);
        // A name in quotes at the start makes the line private to that member. The payload puts
        // "nick->name:" before the rest of the text, which keeps its own leading blank, hence the
        // two blanks after the colon.
        chat->Edit1()->setText(QStringLiteral("\"Peter\" ahoj"));
        QTest::keyClick(chat->Edit1(), Qt::Key_Return);
        QVERIFY(c.waitSent(Msg::ICQ));
        const Packet p = c.sent(Msg::ICQ).first();
        QCOMPARE(p.payload, strings({"Jano->Peter:  ahoj"}));
        // 41 is the member number handed out by the faked login.
        QCOMPARE(p.member(), 41);
        QVERIFY(chat->Edit1()->text().isEmpty());
        QCOMPARE(chat->model(0)->lineCount(), 0); // shown only when the server sends it back

        chat->Edit1()->setText(QStringLiteral("ahoj všetci"));
        // F2 before Return appends a smiley to the line. The line then goes out as public chat,
        // converted to the server's code page and prefixed with the nick and a colon.
        QTest::keyClick(chat->Edit1(), Qt::Key_F2);
        QTest::keyClick(chat->Edit1(), Qt::Key_Return);
        QVERIFY(c.waitSent(Msg::Chat));
        QCOMPARE(c.sent(Msg::Chat).first().payload, strings({toCp1250(u"Jano: ahoj všetci:-)")}));
    }

    void linesReachTheirTabs()
    {
        Client& c = start();
        // This line names a group before the client has a tab for it. The later check finds only
        // the second group line in the tab, so this one is dropped rather than kept for later.
        c.send(Msg::Chat, chatLine("Kamosi\x05Peter: pre skupinu, ktoru nemam", 3, 1));
        // A leading 0x01 byte with a name opens a tab captioned with that name, as the tab checks
        // below expect.
        c.send(Msg::ICQChannel, strings({"\x01Kamosi"}));
        c.send(Msg::Chat, chatLine("Kamosi\x05Peter: teraz uz ano", 3, 2));
        c.send(Msg::ICQ, chatLine("Peter->Jano: psst", 4, 3));
        c.send(Msg::Chat, chatLine("Eva: ahoj", 7, 0));
        TChatD* chat = c.chat();
        // The line from the last packet sent is one of the two awaited lines in the main room, so
        // all five packets have been handled by the time the count is reached.
        QVERIFY(c.pump([&] { return chat->model(0)->lineCount() == 2; }));
        QCOMPARE(chat->tabCount(), 2);
        QCOMPARE(chat->tabCaption(1), QStringLiteral("Kamosi"));
        QCOMPARE(texts(chat->model(1)), QStringList({"Peter: teraz uz ano"}));
        // Ordered by time: Eva's line is the earlier one although it came last.
        QCOMPARE(texts(chat->model(0)), QStringList({"Eva: ahoj", "Peter->Jano: psst"}));
        // The line sent as ICQ lands in the main room flagged private; it does not get a tab of
        // its own.
        QVERIFY(chat->model(0)->line(1).isPrivate);
        QCOMPARE(chat->model(0)->line(0).face, 7);
        QCOMPARE(chat->model(0)->line(0).time, QStringLiteral("05.03.2024 09:00:00"));

        // A 0x04 byte closes the tab of that name. The unknown name changes nothing, so only the
        // second packet brings the count back to 1.
        c.send(Msg::ICQChannel, strings({"\x04Neznamy"}));
        c.send(Msg::ICQChannel, strings({"\x04Kamosi"}));
        QVERIFY(c.pump([&] { return chat->tabCount() == 1; }));
    }

    void groupNameClash()
    {
        Client& c = start();
        c.send(Msg::ICQChannel, strings({"\x01MojaSkupina"}));
        TChatD* chat = c.chat();
        QVERIFY(c.pump([&] { return chat->tabCount() == 2; }));
        // Plans the answer for the next text prompt. The name differs from the open tab only in
        // letter case and a blank, and it is refused before anything goes out.
        c.prompts.planText(QStringLiteral("moja skupina"));
        chat->AllSkupClick();
        QVERIFY(
            c.prompts.wasShown(QStringLiteral("Klábosnú skupinu s názvom \"moja skupina\" už máš otvorenú")));
        c.prompts.planText(QStringLiteral("verejne"));
        // The second prompt asks for a hidden group. The request carries a 0x02 byte before the
        // name, and exactly one such packet was sent, so the refused name sent none.
        chat->Utajenskupina1Click();
        QVERIFY(c.waitSent(Msg::ICQChannel));
        QCOMPARE(c.sent(Msg::ICQChannel).size(), 1);
        QCOMPARE(c.sent(Msg::ICQChannel).first().payload, strings({"\x02verejne"}));
        QCOMPARE(chat->tabCount(), 2); // the tab comes with the server's answer
    }

    void switchOffChannel()
    {
        Client& c = start();
        TChatD* chat = c.chat();
        // With only the main room open, switching a channel off is refused with a message.
        chat->VypniKanalClick();
        QVERIFY(c.prompts.wasShown(QStringLiteral("Ľutujem, ale hlavnú klábosiareň nie je možné vypnúť")));
        // The literal is split so that "\x01" ends before the "A"; written as "\x01A", the escape
        // would take the A as a third hex digit.
        c.send(Msg::ICQChannel, strings({"\x01"
                                         "A"}));
        // A 0x03 byte opens a tab too, which the count of three confirms.
        c.send(Msg::ICQChannel, strings({"\x03Peter"}));
        QVERIFY(c.pump([&] { return chat->tabCount() == 3; }));
        // The picker dialog is accepted with row 1 chosen. The following checks show that this is
        // the tab opened by the 0x03 packet.
        c.prompts.planDialog(QStringLiteral("TChannel"), QDialog::Accepted,
                             [](QDialog& d) { static_cast<TChannel&>(d).ListBox1->setCurrentRow(1); });
        chat->VypniKanalClick();
        // The tab disappears locally at once, without waiting for an answer, while the server is
        // told with a 0x04 byte and the name.
        QCOMPARE(chat->tabCount(), 2);
        QCOMPARE(chat->tabCaption(1), QStringLiteral("A"));
        QVERIFY(c.waitSent(Msg::ICQChannel));
        QCOMPARE(c.sent(Msg::ICQChannel).first().payload, strings({"\x04Peter"}));
    }

    void chatOnlyMinimises()
    {
        // No login: the window exists and must already behave this way without a session.
        Client& c = start(false);
        TChatD* chat = c.chat();
        QVERIFY(chat);
        // Closing the chat window only minimises it. The activity registry still hands back the
        // same window object.
        chat->close();
        QCOMPARE(c.chat(), chat);
        QVERIFY(chat->isMinimized());
    }

    // A stale public cache is rebuilt from Posta with N = 0 while the own mail stays.
    void staleCacheOverTheWire()
    {
        // A private file starts with the owner's nick in capitals, followed by header lines and
        // their bodies.
        writeAll(priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    1", kT1, "Moja"), "sukromne"}));
        writeAll(pub(), scrambledFile({mailHeader('F', "Ivan", "    2", kT1, "Stare"), "stary"}));
        Client& c = start();
        PayloadWriter w;
        // A count word of 0 makes the client treat its public cache as stale: the cache is
        // replaced by the lines that follow instead of having them appended.
        w.WriteInt32(0).WriteStr(mailHeader('F', "Eva", "    4", kT2, "Nove")).WriteStr("novy");
        c.send(Msg::Posta, w.take());
        // The arriving news opens the mail window by itself. Folder 2 holds the forum letters, and
        // the old one is gone after the rebuild.
        QVERIFY(c.pump([&] { return c.mail() && c.mail()->list(2)->topLevelItemCount() == 1; }));
        TPosta* mail = c.mail();
        QCOMPARE(listSubjects(mail->list(2)), QStringList({"Nove"}));
        QCOMPARE(listSubjects(mail->list(3)), QStringList({"Moja"}));
        // The newest message of the shown folder is selected and its body is displayed.
        QCOMPARE(mail->Memo1()->toPlainText(), QStringLiteral("novy"));
        QCOMPARE(readAll(pub()), scrambledFile({mailHeader('F', "Eva", "    4", kT2, "Nove"), "novy"}));
        // Public news raises the new-mail flag that drives the main window's indicator.
        QVERIFY(c.ctx().NewMail);
        // Opened for the server's answer: no request of its own.
        QVERIFY(c.noneSent(Msg::Posta));
        // NovaPosta asks with the cache's size word and checksum.
        c.send(Msg::NovaPosta, {});
        QVERIFY(c.waitSent(Msg::Posta));
        const QByteArray request = c.sent(Msg::Posta).first().payload;
        PayloadReader r(request);
        qint32 size = 0, sum = 0;
        QVERIFY(r.ReadInt32(size) && r.ReadInt32(sum));
        // The low 24 bits hold the cache file's byte count and the top byte holds the format
        // version, 1 here. For example, a 60-byte file gives 0x0100003C.
        QCOMPARE(size, qint32(QFileInfo(pub()).size()) | (1 << 24));
        qint32 expected = 0;
        // The checksum runs over the plain, unscrambled lines in file order, headers included.
        AddTextBytes(mailHeader('F', "Eva", "    4", kT2, "Nove"), expected);
        AddTextBytes("novy", expected);
        QCOMPARE(sum, expected);
        // The blinking button: Timer2 shows the panel while new mail waits; the button clears it.
        c.form->Timer2Timer();
        QVERIFY(c.form->Panel2()->isVisible());
        // The mail button clears the flag.
        c.form->SpeedPostClick();
        QVERIFY(!c.ctx().NewMail);
    }

    void replyStoresOwnCopy()
    {
        writeAll(priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    7", kT1, "Ahoj"), "Ako sa mas?"}));
        Client& c = start();
        // Opened explicitly, since nothing from the server opens the window in this test.
        c.ctx().activities().open(ActivityId::Mail);
        TPosta* mail = c.mail();
        QVERIFY(mail);
        // Tab 3 of the folder tabs is the own mail. Switching to it selects its only message and
        // shows that body.
        mail->Sanon()->setCurrentIndex(3);
        QCOMPARE(mail->Memo1()->toPlainText(), QStringLiteral("Ako sa mas?"));
        QVERIFY(mail->SpeedOdp()->isEnabled());
        // The reply dialog comes up prefilled with the sender as recipient, "RE:" before the
        // subject and the old body quoted behind '>'. The callback replaces the body before the
        // dialog is accepted.
        c.prompts.planDialog(QStringLiteral("TNewPrisp"), QDialog::Accepted, [](QDialog& d) {
            auto& p = static_cast<TNewPrisp&>(d);
            QCOMPARE(p.Edit2->text(), QStringLiteral("Peter"));
            QCOMPARE(p.Edit1->text(), QStringLiteral("RE:Ahoj"));
            QVERIFY(p.Memo1->toPlainText().contains(QStringLiteral(">Ako sa mas?")));
            p.Memo1->setPlainText(QStringLiteral("Dobre"));
        });
        QTest::mouseClick(mail->SpeedOdp(), Qt::LeftButton);
        QVERIFY(c.waitSent(Msg::SetOdkaz));
        const QByteArray sent = c.sent(Msg::SetOdkaz).first().payload;
        PayloadReader r(sent);
        QByteArray head, body;
        // The letter goes out as exactly two strings, header and body, with nothing after them.
        QVERIFY(r.ReadStr(head) && r.ReadStr(body) && r.atEnd());
        // The header is '%' and the letter, then recipient and sender nick, each padded to ten
        // bytes: a 0x01 byte right after the name and blanks behind it. After them come the face
        // right-aligned in five bytes, the send time and the subject.
        QVERIFY(head.startsWith("%IPeter\x01    Jano\x01        12"));
        QVERIFY(head.endsWith("RE:Ahoj"));
        // 2 bytes for '%' and the letter, 10 and 10 for the names, 5 for the face, 19 for the time
        // and 7 for the subject "RE:Ahoj": 53 bytes in all.
        QCOMPARE(head.size(), 2 + 10 + 10 + 5 + 19 + 7);
        QCOMPARE(body, QByteArray("Dobre"));
        // Filed once the server's side has taken the whole letter.
        QVERIFY(c.pump([&] { return listSubjects(mail->list(3)).size() == 2; }));
        // The own copy is listed as "->recipient: subject", which sets it apart from received
        // mail.
        QVERIFY(listSubjects(mail->list(3)).contains(QStringLiteral("->Peter: RE:Ahoj")));
        // Storing the own copy raises no new-mail flag.
        QVERIFY(!c.ctx().NewMail);
    }

    void deleteOnlyMessage()
    {
        // A header with two body lines. The delete must remove all three and leave the owner line
        // alone.
        writeAll(priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    7", kT1, "Jedina"), "a", "b"}));
        Client& c = start();
        // open returns the window as a base pointer; the cast reaches the mail-specific API.
        TPosta* mail = qobject_cast<TPosta*>(c.ctx().activities().open(ActivityId::Mail));
        mail->Sanon()->setCurrentIndex(3);
        QVERIFY(mail->SpeedDel()->isEnabled());
        QTest::mouseClick(mail->SpeedDel(), Qt::LeftButton);
        QCOMPARE(readAll(priv()), scrambledFile({"JANO"}));
        QCOMPARE(mail->list(3)->topLevelItemCount(), 0);
        // With the folder empty, nothing is selected, so delete is disabled and the body view is
        // cleared.
        QVERIFY(!mail->SpeedDel()->isEnabled());
        QVERIFY(mail->Memo1()->toPlainText().isEmpty());
    }

    void deleteFailureKeepsMail()
    {
        const QByteArray before = scrambledFile({"JANO", mailHeader('I', "Peter", "    7", kT1, "Ostane"), "a"});
        writeAll(priv(), before);
        // A folder with the temporary file's name cannot be written as a file. Deletes go through
        // that file, so this delete fails.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("temp.dat")));
        Client& c = start();
        TPosta* mail = qobject_cast<TPosta*>(c.ctx().activities().open(ActivityId::Mail));
        mail->Sanon()->setCurrentIndex(3);
        QTest::mouseClick(mail->SpeedDel(), Qt::LeftButton);
        QVERIFY(c.prompts.wasShown(TPosta::deleteFailedText()));
        QCOMPARE(readAll(priv()), before);
        QCOMPARE(listSubjects(mail->list(3)), QStringList({"Ostane"}));
    }

    // Mail received, the program closed and started again: the same messages are shown.
    void mailSurvivesRestart()
    {
        {
            Client& c = start();
            PayloadWriter pub;
            // 'P' letters are filed in folder 0, as the check after the restart shows.
            pub.WriteInt32(0).WriteStr(mailHeader('P', "Eva", "    4", kT1, "Prianie")).WriteStr("chcem more");
            c.send(Msg::Posta, pub.take());
            PayloadWriter own;
            own.WriteInt32(0).WriteStr(mailHeader('I', "Peter", "    7", kT2, "Pre Jana")).WriteStr("ahoj Jano");
            // PostaSukr carries private mail, which goes to folder 3 and into the private file.
            c.send(Msg::PostaSukr, own.take());
            // Waits on the private folder only. The public packet was sent earlier, and the
            // restart below finds it stored.
            QVERIFY(c.pump([&] { return c.mail() && c.mail()->list(3)->topLevelItemCount() == 1; }));
            // Destroys the client while the peer lives on. The next client reads both caches back
            // from the same data folder.
            m_client.reset();
        }
        // This second start connects as connection 1 on the same peer.
        Client& c = start();
        c.ctx().activities().open(ActivityId::Mail);
        TPosta* mail = c.mail();
        QCOMPARE(listSubjects(mail->list(0)), QStringList({"Prianie"}));
        QCOMPARE(listSubjects(mail->list(3)), QStringList({"Pre Jana"}));
        mail->Sanon()->setCurrentIndex(3);
        QCOMPARE(mail->Memo1()->toPlainText(), QStringLiteral("ahoj Jano"));
        // Runs the menu item's handler directly, as a click on it would. It asks the server for
        // public mail with the cache's size word.
        c.ctx().registry().menuHandler(MenuItems::Posta)(); // the menu item "P&ošta"
        QVERIFY(c.waitSent(Msg::Posta));
        const QByteArray request = c.sent(Msg::Posta).first().payload;
        PayloadReader r(request);
        qint32 size = 0;
        QVERIFY(r.ReadInt32(size));
        // Only the byte count is compared with the file on disk; the version byte is not checked
        // here.
        QCOMPARE(size & 0xFFFFFF, qint32(QFileInfo(this->pub()).size()));
    }

    // Every folder shows its newest message selected, the list at its top: after opening, after
    // a folder change and after the server's news, whatever the member had selected.
    void newestMessageSelectedAndShown()
    {
        QList<QByteArray> forum;
        // Forty forum letters one hour apart, written oldest first. The list shows them newest
        // first, and at the window size set below the list needs a scroll bar.
        for (int i = 0; i < 40; ++i) {
            const QByteArray time = QDateTime(QDate(2024, 3, 1), QTime(8, 0)).addSecs(i * 3600).toString(
                QStringLiteral("dd.MM.yyyy HH:mm:ss")).toLatin1();
            forum << mailHeader('F', "Ivan", "    2", time, "Sprava " + QByteArray::number(i)) << "telo " + QByteArray::number(i);
        }
        writeAll(pub(), scrambledFile(forum));
        writeAll(priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "    7", kT1, "Starsia"), "s",
                                 mailHeader('I', "Eva", "    7", kT2, "Novsia"), "n"}));
        Client& c = start();
        TPosta* mail = qobject_cast<TPosta*>(c.ctx().activities().open(ActivityId::Mail));
        QVERIFY(mail);
        // A normal, small window makes the list actually scroll. processEvents lets the layout
        // settle before scroll values are read.
        mail->showNormal();
        mail->resize(520, 380);
        QCoreApplication::processEvents();
        // Checks one folder: the current item is the top row and the only selected row, the list
        // is scrolled to the top, and that message's body is shown.
        const auto check = [mail](int folder, const QString& subject, const QString& body) {
            QTreeWidget* list = mail->list(folder);
            QVERIFY(list->currentItem());
            QCOMPARE(list->currentItem()->text(1), subject);
            QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 0);
            QCOMPARE(list->selectedItems().size(), 1);
            QCOMPARE(list->selectedItems().first(), list->currentItem());
            QCOMPARE(list->verticalScrollBar()->value(), 0);
            QCOMPARE(mail->Memo1()->toPlainText(), body);
        };
        // The window opens on the forum folder.
        QCOMPARE(mail->Sanon()->currentIndex(), 2);
        QVERIFY(mail->list(2)->verticalScrollBar()->maximum() > 0); // long enough to scroll
        check(2, QStringLiteral("Sprava 39"), QStringLiteral("telo 39"));
        mail->Sanon()->setCurrentIndex(3);
        check(3, QStringLiteral("Novsia"), QStringLiteral("n"));
        mail->Sanon()->setCurrentIndex(2);

        // The member reads an old message far down, then news arrives.
        QTreeWidget* list = mail->list(2);
        // In a newest-first list of 40, row 35 holds letter 39 - 35 = 4, hence the body "telo 4".
        list->scrollToItem(list->topLevelItem(35));
        list->setCurrentItem(list->topLevelItem(35));
        QCOMPARE(mail->Memo1()->toPlainText(), QStringLiteral("telo 4"));
        PayloadWriter w;
        // The count word equals the cache's size, so the news is appended rather than rebuilt,
        // giving 41 rows.
        w.WriteInt32(qint32(QFileInfo(pub()).size())).WriteStr(mailHeader('F', "Zuzka", "    3", "01.04.2024 10:00:00", "Cerstva")).WriteStr("nove");
        c.send(Msg::Posta, w.take());
        QVERIFY(c.pump([&] { return list->topLevelItemCount() == 41; }));
        // Selection and scroll return to the newest message, dropping the older row the member had
        // chosen.
        check(2, QStringLiteral("Cerstva"), QStringLiteral("nove"));
    }

    // A shown "~V7," line sets the format version; the next request carries it.
    void versionLineChangesNextRequest()
    {
        Client& c = start();
        PayloadWriter w;
        // "~V7," is a body line that is not displayed and sets format version 7; "text" is the
        // only line that shows.
        w.WriteInt32(0).WriteStr(mailHeader('F', "Eva", "    4", kT2, "Verzia")).WriteStr("~V7,").WriteStr("text");
        c.send(Msg::Posta, w.take());
        QVERIFY(c.pump([&] { return c.mail() && c.mail()->list(2)->topLevelItemCount() == 1; }));
        QCOMPARE(c.mail()->Memo1()->toPlainText(), QStringLiteral("text"));
        c.send(Msg::NovaPosta, {});
        QVERIFY(c.waitSent(Msg::Posta));
        PayloadReader r(c.sent(Msg::Posta).first().payload);
        qint32 size = 0;
        QVERIFY(r.ReadInt32(size));
        // The next request's top byte now carries 7 instead of the starting 1.
        QCOMPARE(quint32(size) >> 24, 7u);
        QCOMPARE(size & 0xFFFFFF, qint32(QFileInfo(pub()).size()));
    }

    // Private mail that cannot be stored is shown, the member is told, and the file is untouched.
    void fullDiskSaysSo()
    {
        const QByteArray before = scrambledFile({"JANO", mailHeader('I', "Peter", "    7", kT1, "Ostava"), "a"});
        writeAll(priv(), before);
        Client& c = start();
        TPosta* mail = qobject_cast<TPosta*>(c.ctx().activities().open(ActivityId::Mail));
        // Lets the store write only 12 bytes, far fewer than the message needs, so the private
        // append fails.
        mail->store().setDiskRoom(12);
        PayloadWriter own;
        own.WriteInt32(0).WriteStr(mailHeader('I', "Eva", "    7", kT2, "Nezmesti sa")).WriteStr("dlhy text");
        c.send(Msg::PostaSukr, own.take());
        // The message is still listed, two items in all, although nothing was stored.
        QVERIFY(c.pump([&] { return mail->list(3)->topLevelItemCount() == 2; }));
        QVERIFY(c.prompts.wasShown(TPosta::saveFailedText()));
        QCOMPARE(readAll(priv()), before);

        // Public news that cannot be stored is not shown either: the next request asks for it again.
        const int messages = int(c.prompts.shown().size());
        // No room at all, so the public rebuild cannot write anything.
        mail->store().setDiskRoom(0);
        PayloadWriter news;
        news.WriteInt32(0).WriteStr(mailHeader('F', "Eva", "    4", kT2, "Nove")).WriteStr("novy");
        c.send(Msg::Posta, news.take());
        QVERIFY(c.pump([&] { return c.prompts.shown().size() > messages; }));
        QCOMPARE(c.prompts.shown().last(), TPosta::saveFailedText());
        QCOMPARE(mail->list(2)->topLevelItemCount(), 0);
        QVERIFY(!QFileInfo::exists(pub()));
        // With no byte counted, the next request asks for all public mail again.
        QCOMPARE(mail->sizeWord() & 0xFFFFFF, 0);
    }

    // With AutoPosun up a new line is selected but the list stays where the member reads;
    // down, the new line is scrolled into view.
    void autoPosunUpKeepsScrollPosition()
    {
        Client& c = start();
        TChatD* chat = c.chat();
        chat->showNormal();
        chat->resize(300, 200);
        // Forty lines at minutes 0 to 39, so the newest line is last in time order.
        for (int i = 0; i < 40; ++i)
            c.send(Msg::Chat, chatLine("Eva: riadok " + QByteArray::number(i), 5, i));
        QVERIFY(c.pump([&] { return chat->model(0)->lineCount() == 40; }));
        QTreeView* view = chat->list(0);
        QScrollBar* bar = view->verticalScrollBar();
        QCoreApplication::processEvents();
        // The small window leaves many more rows than fit, giving the scroll bar room to move.
        QVERIFY(bar->maximum() > 10);
        QCOMPARE(bar->value(), bar->maximum()); // down: the newest line came into view

        // The toggle starts checked, in its down state; one click unchecks it.
        chat->AutoPosun()->click();
        QVERIFY(!chat->AutoPosun()->isChecked());
        // Scrolls to a point away from the bottom. That position must hold after the next line
        // arrives.
        bar->setValue(5);
        // Minute 50 is later than every earlier line, so the new line sorts to row 40, the last.
        c.send(Msg::Chat, chatLine("Peter: novy", 6, 50));
        QVERIFY(c.pump([&] { return chat->model(0)->lineCount() == 41; }));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 5);
        QCOMPARE(view->currentIndex().row(), 40);
        QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("Peter: novy"));
        // The new row is current and selected even though it is out of view.
        QVERIFY(view->selectionModel()->isRowSelected(40, {}));

        // Back to down: the next line scrolls the list to its bottom.
        chat->AutoPosun()->click();
        c.send(Msg::Chat, chatLine("Peter: este", 6, 55));
        QVERIFY(c.pump([&] { return chat->model(0)->lineCount() == 42; }));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(view->currentIndex().data().toString(), QStringLiteral("Peter: este"));
    }

    // A new tab orders like the main room; the input line starts with the invitation, which goes
    // as soon as the member types.
    void newTabAndInvitation()
    {
        Client& c = start();
        TChatD* chat = c.chat();
        // Sorts the main room by its text column; a tab opened later takes the same order.
        chat->model(0)->ChatikColumnClick(ChatModel::ColumnText);
        c.send(Msg::ICQChannel, strings({"\x01Kamosi"}));
        QVERIFY(c.pump([&] { return chat->tabCount() == 2; }));
        QCOMPARE(chat->model(1)->sortType(), ChatModel::SortType::Text);
        c.send(Msg::Chat, chatLine("Kamosi\x05Zuzka: skor", 3, 1));
        // The literal is split so that "\x05" ends before the "A"; written together, the escape
        // would take the A as a hex digit.
        c.send(Msg::Chat, chatLine("Kamosi\x05" "Adam: neskor", 3, 2));
        QVERIFY(c.pump([&] { return chat->model(1)->lineCount() == 2; }));
        // Text order puts the line that arrived later first.
        QCOMPARE(texts(chat->model(1)), QStringList({"Adam: neskor", "Zuzka: skor"}));

        chat->showNormal();
        chat->activateWindow();
        QCOMPARE(chat->Edit1()->text(), QStringLiteral("Sem napíš, čo máš na srdci a stlač ENTER"));
        chat->Edit1()->setFocus();
        // QTRY_VERIFY retries until focus handling has selected the whole invitation, so the typed
        // text replaces it.
        QTRY_VERIFY(chat->Edit1()->hasSelectedText());
        QTest::keyClicks(chat->Edit1(), QStringLiteral("ahoj"));
        QCOMPARE(chat->Edit1()->text(), QStringLiteral("ahoj"));
    }

    // The private-talk picker lists the others in Slovak order, without the member.
    void privateTalkPickerInSlovakOrder()
    {
        Client& c = start();
        // Six names including the member's own. Two of them carry accents and are sent in the
        // server's code page.
        c.send(Msg::Klienti, strings({"Zuzka", toCp1250(u"Čaba"), "Jano", "Cyril", toCp1250(u"ábel"), "Adam"}));
        // Waits for the member list model to hold all six names.
        QVERIFY(c.pump([&] { return c.ctx().members().rowCount() == 6; }));
        QStringList offered;
        // The dialog is rejected after its names are read, so nothing goes out.
        c.prompts.planDialog(QStringLiteral("TChannel"), QDialog::Rejected, [&offered](QDialog& d) {
            QListWidget* names = static_cast<TChannel&>(d).ListBox1;
            for (int i = 0; i < names->count(); ++i)
                offered << names->item(i)->text();
        });
        c.chat()->Skromnpokec1Click();
        // The own nick is left out. Accented letters sort in Slovak order: 'á' together with 'a',
        // and 'Č' after every name starting with 'C'.
        QCOMPARE(offered, QStringList({"ábel", "Adam", "Cyril", "Čaba", "Zuzka"}));
    }

    // Pictures of both windows, for a person to look at (set ZORVAN_SCREENSHOTS to a folder).
    void screenshots()
    {
        // The test fails when the environment names no folder.
        QVERIFY2(!zorvan::test::screenshotFolder().isEmpty(), "scripts/screenshots names the folder");
        // One body line is a version line and is not displayed in the picture.
        writeAll(priv(), scrambledFile({"JANO", mailHeader('I', "Peter", "   23", kT1, "Ahoj"), "Ako sa mas?",
                                 "Zajtra ideme na turnaj v sachu, pridas sa?", "~V1,",
                                 mailHeader('I', "Zuzka", "   40", kT2, "Vylet"), "V sobotu o deviatej."}));
        Client& c = start();
        TChatD* chat = c.chat();
        chat->showNormal();
        chat->resize(460, 260);
        c.send(Msg::Chat, chatLine("Eva: Ahojte vsetci!", 10, 1));
        c.send(Msg::Chat, chatLine(toCp1250(u"Peter: Čau Eva, ideš dnes hrať šach?"), 23, 2));
        c.send(Msg::ICQ, chatLine("Zuzka->Jano: Mas cas?", 40, 3));
        c.send(Msg::Chat, chatLine(toCp1250(u"Jano: Jasné :-)"), 12, 4));
        QVERIFY(c.pump([&] { return chat->model(0)->lineCount() == 4; }));
        QVERIFY(zorvan::test::saveScreenshot(chat, QStringLiteral("chat.png")));
        TPosta* mail = qobject_cast<TPosta*>(c.ctx().activities().open(ActivityId::Mail));
        mail->resize(560, 400);
        mail->Sanon()->setCurrentIndex(3);
        // Selects the second, older message of the own folder for the picture.
        mail->list(3)->setCurrentItem(mail->list(3)->topLevelItem(1));
        QVERIFY(zorvan::test::saveScreenshot(mail, QStringLiteral("mail.png")));
        // The third picture shows the main window itself.
        QVERIFY(zorvan::test::saveScreenshot(c.form.get(), QStringLiteral("frame.png")));
    }
};

ZORVAN_TEST_MAIN(TestCommunityWindows)
#include "test_community_windows.moc"
