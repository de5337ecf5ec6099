// libFuzzer target: any byte stream from the server, cut into packets by the receive ring and
// handed to the dispatcher of a client with its windows installed, must neither crash it nor
// touch memory it does not own. The windows the messages open are closed after each input, so
// one input's windows cannot hide the next one's faults.

#include "community/community_install.h"
#include "games/chess/chess_install.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "protocol/program_settings.h"
#include "protocol/ring_buffer.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Every question is answered No, every dialog is cancelled: a member who clicks nothing.
class SilentPrompts : public zorvan::Prompts
{
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return false; }
    int exec(QDialog&) override { return 0; }
    bool textInput(const QString&, const QString&, QString&) override { return false; }
    void beep() override {}
};

struct Client
{
    QTemporaryDir dir;
    SilentPrompts prompts;
    zorvan::TMainForm* form = nullptr;

    Client()
    {
        zorvan::ProgramSettings settings;
        settings.dataDir = dir.path();
        form = new zorvan::TMainForm(settings, prompts);
        form->stopTimers();
        // Navigation is left out: it brings the web engine, whose start-up alone outlasts many
        // inputs. The chat and mail windows, the board-game framework with gomoku and chess (the
        // promotion dialog included) stand for the features; each further feature only adds to
        // the build time of the instrumented tree.
        zorvan::community::install(*form);
        zorvan::games::install(*form);
        zorvan::gomoku::install(*form);
        zorvan::chess::install(*form);
        form->resize(1024, 768);
        form->show();
    }

    void reset()
    {
        zorvan::ClientContext& ctx = form->context();
        ctx.ClosingAll = true;
        for (QMdiSubWindow* w : form->mdiArea()->subWindowList())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ctx.pruneGameWindows();
        ctx.ClosingAll = false;
        ctx.MemberNumber = -1;
    }
};

Client* client = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing Qt down in the exit handlers, behind libFuzzer's back and after
    // Qt's own globals, crashes after the last input.
    new QApplication(*argc, *argv);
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
