// libFuzzer target: any byte stream from the server, cut into packets by the receive ring and
// handed to the dispatcher of a client with every feature installed as the program installs it,
// must neither crash it nor touch memory it does not own. The windows the messages open are
// closed after each input, so one input's windows cannot hide the next one's faults.
//
// The portal's browser engine is left out unless ZORVAN_FUZZ_PORTAL=1: its start-up alone
// outlasts thousands of inputs. The portal's entry and page views then stay empty, as in a
// client built without the engine.

#include "community/community_install.h"
#include "community/moderation/moderation_install.h"
#include "community/voting/voting_install.h"
#include "contests/hangman/hangman_install.h"
#include "contests/mind/mind_install.h"
#include "contests/naboj/naboj_install.h"
#include "contests/quiz/quiz_install.h"
#include "contests/results_install.h"
#include "contests/results_refresh.h"
#include "contests/typing/typing_install.h"
#include "contests/zezurudo/zezurudo_install.h"
#include "creator/creator_install.h"
#include "games/chess/chess_install.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "games/hexamino/hexamino_install.h"
#include "games/klobasky/klobasky_install.h"
#include "games/pentamino/pentamino_install.h"
#include "games/reversi/reversi_install.h"
#include "games/trax/trax_install.h"
#include "protocol/member_record.h"
#include "protocol/program_settings.h"
#include "protocol/ring_buffer.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "shell/prompts.h"
#include "shell/shell_registry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A member who answers without reading: questions and dialogs get No and Yes in turn (from No
// at every input's start, so an input replays the same way), text prompts are cancelled. A
// dialog is shown and let run one turn of events, as exec() would, but never waited on: a modal
// loop here would stop the fuzzer.
class HastyPrompts : public zorvan::Prompts
{
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return closing || next(); }
    int exec(QDialog& dialog) override
    {
        dialog.show();
        QCoreApplication::processEvents();
        if (!dialog.isVisible())
            return dialog.result();
        dialog.hide();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // A message box answers with one of its own buttons; "No" lets a window close.
            const QMessageBox::StandardButtons buttons = box->standardButtons();
            if (closing && buttons.testFlag(QMessageBox::No))
                return QMessageBox::No;
            QList<int> choices;
            for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
                if (buttons & bit)
                    choices.append(int(bit));
            return choices.isEmpty() ? QMessageBox::Ok : choices.at(int(m_count++ % choices.size()));
        }
        return !closing && next() ? QDialog::Accepted : QDialog::Rejected;
    }
    bool textInput(const QString&, const QString&, QString&) override { return false; }
    void beep() override {}
    void restart()
    {
        m_count = 0;
        closing = false;
    }
    // While the windows are closed between inputs: every window may go.
    bool closing = false;

private:
    bool next() { return (m_count++ % 2) == 1; }
    unsigned m_count = 0;
};

struct Client
{
    QTemporaryDir dir;
    HastyPrompts prompts;
    zorvan::TMainForm* form = nullptr;

    Client()
    {
        zorvan::ProgramSettings settings;
        settings.dataDir = dir.path();
        // Task and cache files the features keep beside the program land in the temporary folder.
        QDir::setCurrent(dir.path());
        form = new zorvan::TMainForm(settings, prompts);
        form->stopTimers();
        // Every feature, in the program's order.
        zorvan::Navigation::install(*form);
        if (qgetenv("ZORVAN_FUZZ_PORTAL") != "1") {
            zorvan::ClientContext& ctx = form->context();
            zorvan::ActivityEntry portal;
            portal.id = zorvan::ActivityId::Portal;
            portal.create = [](zorvan::ClientContext&) { return nullptr; };
            ctx.activities().add(portal);
            ctx.registry().setPageViewFactory({});
            ctx.registry().setModalPageHandler([this](const QString&) {
                QDialog dialog(form);
                dialog.setObjectName(QStringLiteral("TempWww"));
                prompts.exec(dialog);
            });
        }
        zorvan::community::install(*form);
        zorvan::results::install(*form);
        zorvan::games::install(*form);
        zorvan::games::setRefreshResultWindows(form->context(),
                                               [this] { zorvan::RefreshResultWindows(form->context()); });
        zorvan::gomoku::install(*form);
        zorvan::trax::install(*form);
        zorvan::chess::install(*form);
        zorvan::pentamino::install(*form);
        zorvan::reversi::install(*form);
        zorvan::klobasky::install(*form);
        zorvan::hexamino::install(*form);
        zorvan::creator::install(*form);
        zorvan::moderation::install(*form);
        zorvan::naboj::install(*form);
        zorvan::typing::install(*form);
        zorvan::mind::install(*form);
        zorvan::zezurudo::install(*form);
        zorvan::hangman::install(*form);
        zorvan::voting::install(*form);
        zorvan::quiz::install(*form);
        form->resize(1024, 768);
        form->show();
    }

    void reset()
    {
        zorvan::ClientContext& ctx = form->context();
        ctx.ClosingAll = true;
        prompts.closing = true;
        for (QMdiSubWindow* w : form->mdiArea()->subWindowList())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ctx.pruneGameWindows();
        // Dialogs and other top-level windows a message left open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ctx.ClosingAll = false;
        ctx.MemberNumber = -1;
        ctx.MemberRecord = zorvan::MemberRecord();
        prompts.restart();
    }
};

Client* client = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Warnings of the offscreen platform and the media backend would bury libFuzzer's lines.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            abort();
        }
    });
    // Never destroyed: tearing Qt down in the exit handlers, behind libFuzzer's back and after
    // Qt's own globals, crashes after the last input.
    new QApplication(*argc, *argv);
    QApplication::setApplicationName(QStringLiteral("Zorvan"));
    client = new Client;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zorvan::RingBuffer ring;
    ring.store(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(qMin<size_t>(size, 65530))));
    zorvan::Packet packet;
    while (ring.takePacket(packet) == zorvan::RingBuffer::Cut::Packet) {
        client->form->context().dispatcher().Dispatch(packet);
        // Handlers defer their dialogs out of the dispatch; let them run.
        QCoreApplication::processEvents();
    }
    client->reset();
    return 0;
}
