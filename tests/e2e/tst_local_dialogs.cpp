// Windows the server can close (a remote close, the time limit of a remote open) while one of
// their own modal dialogs runs in a real exec(): the dialog closes, the window goes, nothing is
// freed under the running loop. Registered a second time under valgrind's memcheck, which fails
// the run on any read, write or free of freed memory.

#include "creator/creator_install.h"
#include "creator/t_edu_creator.h"
#include "creator/t_obj_insp.h"
#include "community/community_install.h"
#include "community/posta.h"
#include "games/chess/t_premena.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/basic_child.h"
#include "shell/local_dialog.h"
#include "tests/support/client_fixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace zorvan;
using zorvan::test::ModalDriver;
using zorvan::test::waitUntil;

namespace {

// Generous: the same test runs under memcheck, many times slower.
constexpr int kWait = 60000;

QByteArray remotePayload(qint16 command, qint16 seconds)
{
    PayloadWriter w;
    w.WriteInt16(command).WriteFixedStr({}, 255).WriteInt16(seconds);
    w.WriteInt32(10).WriteInt32(5).WriteInt32(90).WriteInt32(90);
    w.WriteInt32(0);
    return w.take();
}

// A board's window standing in for the chess window: it asks the promotion dialog as its own.
class Board : public TBasicChild
{
public:
    explicit Board(ClientContext& c) : TBasicChild(c)
    {
        setWidget(new QWidget);
        resize(300, 200);
    }
    int promote()
    {
        if (!m_premena)
            m_premena = std::make_unique<TPremena>(this);
        Prompts& prompts = context().prompts();
        return m_premena->ChoosePromotion(prompts, 1, [this, &prompts](QDialog& d) { return runLocalDialog(*this, d, prompts); });
    }

private:
    std::unique_ptr<TPremena> m_premena;
};
// Registered under a window number the server's remote commands name (no contests are installed).
constexpr int kBoardId = ActivityId::Zorboj;

struct Client : zorvan::test::ClientFixture
{
    Client() : ClientFixture(options()) {}
    static Options options()
    {
        Options o;
        o.install = [](TMainForm& form) {
            creator::install(form);
            community::install(form);
            ActivityEntry board;
            board.id = kBoardId;
            board.create = [](ClientContext& c) { return new Board(c); };
            form.context().activities().add(board);
        };
        return o;
    }
    creator::TEduCreator* editor()
    {
        return ctx().activities().windowAs<creator::TEduCreator>(ActivityId::Creator);
    }
};

// Double-clicks the value of an inspector row, or presses Enter on it.
void actOnRow(creator::TObjInsp* insp, const QString& key, bool enter)
{
    const int row = insp->rowOf(key);
    QVERIFY2(row >= 0, qPrintable(key));
    QTableWidgetItem* item = insp->Tab->item(row, 1);
    insp->Tab->scrollToItem(item);
    if (enter) {
        insp->Tab->setCurrentItem(item);
        QTest::keyClick(insp->Tab, Qt::Key_Return);
    } else {
        insp->TabDblClick(row); // what a double-click on the value runs
    }
}

// Drops an object of the class on the page and selects it, leaving the module unchanged (a changed
// module would ask to be saved when the server closes it).
void dropSaved(creator::TEduCreator* e, creator::ObjectClass cls)
{
    e->setTool(int(cls));
    e->FormMouseDown(QPoint(20, 20));
    e->document().markSaved(e->document().header());
}

} // namespace

using Opener = std::function<void(Client&)>;
Q_DECLARE_METATYPE(Opener)

class TestLocalDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void serverClosesTheWindowUnderItsDialog_data()
    {
        QTest::addColumn<int>("activity");
        QTest::addColumn<int>("seconds");  // the remote open's time limit; 0: a remote close instead
        QTest::addColumn<QString>("dialog"); // objectName of the dialog that must come up
        QTest::addColumn<Opener>("open");
        using Open = Opener;
        const auto inspector = [](const char* key, bool enter, std::optional<creator::ObjectClass> cls = {}) -> Open {
            return [key, enter, cls](Client& c) {
                creator::TEduCreator* e = c.editor();
                QVERIFY(e && e->inspector());
                if (cls)
                    dropSaved(e, *cls);
                actOnRow(e->inspector(), QString::fromUtf8(key), enter);
            };
        };
        const int creator = ActivityId::Creator;
        QTest::newRow("page colour, time limit") << creator << 2 << "ColorDialog1" << inspector("Farba", false);
        QTest::newRow("page colour, remote close") << creator << 0 << "ColorDialog1" << inspector("Farba", false);
        QTest::newRow("page colour by Enter") << creator << 0 << "ColorDialog1" << inspector("Farba", true);
        QTest::newRow("page font") << creator << 0 << "FontDialog1" << inspector("Písmo", true);
        QTest::newRow("page icon") << creator << 0 << "TButtonDlg" << inspector("Ikona", false);
        QTest::newRow("button glyph") << creator << 0 << "TButtonDlg"
                                      << inspector("Obrázok", false, creator::ObjectClass::Button);
        QTest::newRow("answers") << creator << 0 << "TTestDlg"
                                 << inspector("Odpovede", false, creator::ObjectClass::TestQuestion);
        QTest::newRow("memo lines, time limit") << creator << 3 << "TextDlg"
                                                << inspector("Text", false, creator::ObjectClass::Memo);
        QTest::newRow("picture file") << creator << 0 << "PictOpenDlg"
                                      << inspector("Obrázok", false, creator::ObjectClass::Picture);
        QTest::newRow("editor's open dialog") << creator << 0 << "OpenDlg" << Open([](Client& c) {
            QVERIFY(c.editor());
            QTest::mouseClick(c.editor()->SpeedOpen, Qt::LeftButton);
        });
        QTest::newRow("new letter") << int(ActivityId::Mail) << 0 << "TNewPrisp" << Open([](Client& c) {
            auto* mail = c.ctx().activities().windowAs<TPosta>(ActivityId::Mail);
            QVERIFY(mail);
            mail->SpeedNewClick();
        });
        QTest::newRow("promotion on a board") << kBoardId << 0 << "TPremena" << Open([](Client& c) {
            auto* board = static_cast<Board*>(c.ctx().activities().window(kBoardId));
            QVERIFY(board);
            QCOMPARE(board->promote(), 1); // the dialog closed unanswered: Strelec
        });
    }

    void serverClosesTheWindowUnderItsDialog()
    {
        QFETCH(int, activity);
        QFETCH(int, seconds);
        QFETCH(QString, dialog);
        QFETCH(Opener, open);
        Client c;
        QVERIFY(c.connect());
        QVERIFY(c.logIn("Zuzka"));
        // The server opens the window, with a time limit or for good.
        QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(qint16(activity), qint16(seconds))));
        QPointer<TBasicChild> window = c.ctx().activities().window(activity);
        QVERIFY(window);
        QList<QPointer<QWidget>> others;
        if (auto* e = qobject_cast<creator::TEduCreator*>(window.data()))
            others << e->inspector();
        c.prompts.real = true;
        c.form->startTimers();

        QString seen;
        bool closedUnder = false;
        ModalDriver driver;
        driver.act = [&](QWidget* modal, int index) {
            if (index > 0)
                return true; // nothing else may come up; if it does, it is closed
            seen = modal->objectName();
            QPointer<QWidget> guard(modal);
            if (seconds == 0)
                c.peer.send(Msg::Remote, 0, 1, remotePayload(qint16(activity), -5));
            // The dialog goes because its window went; nobody answers it.
            closedUnder = waitUntil([&] { return !guard || !guard->isVisible(); }, kWait);
            return false;
        };
        open(c);
        c.form->stopTimers();
        QCOMPARE(seen, dialog);
        QVERIFY(closedUnder);
        // Freed from the event loop once the dialog has returned.
        QTRY_VERIFY_WITH_TIMEOUT(!window, kWait);
        for (const QPointer<QWidget>& w : others)
            QTRY_VERIFY_WITH_TIMEOUT(!w, kWait);
        QVERIFY(!c.ctx().activities().exists(activity));
        QVERIFY(!QApplication::activeModalWidget());
        // The client goes on: the window opens again.
        QVERIFY(c.deliver(Msg::Remote, 0, remotePayload(qint16(activity), 0)));
        QVERIFY(c.ctx().activities().window(activity));
    }
};

QTEST_MAIN(TestLocalDialogs)
#include "tst_local_dialogs.moc"
