#pragma once
// One client as the program builds it, for feature tests: the main window with scripted prompts,
// a temporary data directory, and the test peer as its server (or another server's port).
// The timers are stopped; a test drives Timer1 itself (pump, deliver, sendAll).

#include "protocol/member_record.h"
#include "protocol/program_settings.h"
#include "shell/client_context.h"
#include "shell/main_form.h"
#include "tests/support/real_prompts.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_peer.h"

#include <QByteArray>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace zorvan::test {

class ClientFixture
{
public:
    struct Options
    {
        QSize size{1280, 1024};
        // 0: the fixture's own peer is the server.
        quint16 serverPort = 0;
        // Empty: the settings' default.
        QString portalBase;
        // Empty: "data" inside the fixture's own temporary directory. A test that restarts the
        // client on the same data names a directory it keeps.
        QString dataDir;
        // Called on the new main window before it is shown: install the features here.
        std::function<void(TMainForm&)> install;
        bool show = true;
        TMainForm::Assembly assembly = TMainForm::Assembly::Whole;
    };

    ClientFixture();
    explicit ClientFixture(const Options& options);
    virtual ~ClientFixture();
    ClientFixture(const ClientFixture&) = delete;
    ClientFixture& operator=(const ClientFixture&) = delete;

    QTemporaryDir dir;
    // The client's data directory: "data" inside dir unless the options named one, so a test can
    // see whether anything was written beside it.
    QString dataDir;
    // Scripted; once `prompts.real` is set, real message boxes and QDialog::exec runs.
    RealPrompts prompts;
    TestPeer peer;
    std::unique_ptr<TMainForm> form;
    // Sequence numbers of the packets deliver() sends without one.
    qint16 sequence = 100;

    ClientContext& ctx() { return form->context(); }
    QString file(const QString& name) const;

    // Connects; true once the session runs and the login dialog was shown (it answers "Už
    // bežííím" unless the test planned otherwise).
    bool connect();
    // Runs Timer1 until pred holds (bounded).
    bool pump(const std::function<bool()>& pred, int timeoutMs = 5000);
    // The peer sends the packet to this client; one Timer1 tick dispatches it once all its bytes
    // are in.
    bool deliver(qint16 type, qint32 member, qint16 sequenceNumber, const QByteArray& payload = {});
    bool deliver(qint16 type, qint32 member, const QByteArray& payload = {});
    // Connects if needed and logs in as nick (member number, picture, rights byte).
    bool logIn(const QByteArray& nick, qint32 member = 7, qint16 picture = 42, quint8 rights = 0);
    // Drains the send queue to the peer.
    bool sendAll();
    // Everything queued so far has reached the peer: the queue is drained and an acknowledgement
    // the peer asked for afterwards has come back on the same connection. "Nothing was sent"
    // checks follow this instead of waiting a fixed time.
    bool roundTrip();

    // A member record as the server sends it after a login.
    static MemberRecord record(const QByteArray& nick, qint16 picture = 42, quint8 rights = 0,
                               qint8 schoolYear = 5);

private:
    void build(const Options& options);
};

// The push button inside parent whose caption is text; null when there is none.
inline QPushButton* buttonWithText(QWidget& parent, const QString& text)
{
    for (QPushButton* b : parent.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace zorvan::test
