/*
 * Wires the quiz into a client main window. install creates one QuizFeature parented to the form,
 * registers its menu handler and selector entry, and routes the quiz messages and the remote
 * command to it. The feature creates the quiz window and the options dialog, keeps the list of
 * moderator panels, and opens a new panel when the dialog asks through its openPanel callback. The
 * free lookup functions find the feature again by object name among the form's direct children, so
 * they return null before install has run.
 */
#include "quiz_install.h"

#include "assets/image_map.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/menu_items.h"
#include "shell/prompts.h"
#include "shell/remote_command.h"
#include "shell/shell_registry.h"
#include "t_milion_dlg.h"
#include "t_milion_mod.h"
#include "t_milionar.h"

#include <QMdiArea>
#include <QPointer>

namespace zorvan::quiz {

namespace {

// Lives as long as the main window; owns what the quiz keeps for the whole run.
class QuizFeature : public QObject
{
public:
    // The form as QObject parent ties the feature's lifetime to the form's.
    explicit QuizFeature(TMainForm& form) : QObject(&form), form(form), ctx(form.context())
    {
        // feature() looks this object up by exactly this name; changing it breaks quizWindow,
        // optionsDialog and panels.
        setObjectName(QStringLiteral("QuizFeature"));
        milionar = new TMilionar(ctx, &form);
        dialog = new TMilionDlg(ctx, panels, &form);
        // The dialog only builds the request; creating and listing the panel happens here, where
        // the panel list and the MDI area are reachable.
        dialog->openPanel = [this](int number, const QByteArray& request) { openPanel(number, request); };
    }

    void openPanel(int number, const QByteArray& request)
    {
        // The panel is added to the list before it is shown, so MilionRun reports for its number
        // can find it; without an MDI area it is shown without being added to one.
        auto* panel = new TMilionMod(ctx, number, request);
        panels.add(panel);
        if (QMdiArea* area = ctx.activities().area())
            area->addSubWindow(panel);
        panel->show();
        panel->raise();
    }

    void menu()
    {
        // The categories are requested again on every use of the menu item, even when the open
        // dialog is only raised.
        ctx.QueuePacket(Msg::MilionIni);
        if (dialog->isVisible()) {
            dialog->raise();
            return;
        }
        dialog->FormShow();
        ctx.prompts().exec(*dialog);
    }

    void remote(const RemoteCommand& command, PayloadReader& reader)
    {
        // Negative seconds carry no questions: -1 minimizes the quiz window, any other negative
        // value closes it if visible.
        if (command.seconds < 0) {
            if (command.seconds == -1)
                milionar->showMinimized();
            else if (milionar->isVisible())
                milionar->close();
            return;
        }
        QByteArray payload;
        // Clamped to zero and to what the reader still holds, so a negative or too large
        // extraLength cannot read past the packet; e.g. 500 with 120 bytes left reads 120.
        const int length = qMax(0, qMin<int>(command.extraLength, reader.remaining()));
        if (!reader.ReadBytes(length, payload))
            return;
        // Placement and auto-close follow only when the questions actually start a game.
        if (milionar->PrijmiOtazky(payload) != QuizGame::Taken::Started)
            return;
        // The command's rectangle is scaled against the land area's size, then its top-left is
        // mapped to global screen coordinates for placeAt.
        const QRect rect = command.toPixels(form.landArea()->size());
        if (rect.isValid() && !rect.isEmpty())
            milionar->placeAt(QRect(form.landArea()->mapToGlobal(rect.topLeft()), rect.size()));
        form.setAutoClose(milionar, command.seconds);
    }

    TMainForm& form;
    ClientContext& ctx;
    QuizPanels panels;
    // QPointer members turn null if the window or dialog is deleted elsewhere, so lookups return
    // null rather than a dangling pointer.
    QPointer<TMilionar> milionar;
    QPointer<TMilionDlg> dialog;
};

QuizFeature* feature(TMainForm& form)
{
    // Only direct children are searched, matching the parent set in the QuizFeature constructor.
    return form.findChild<QuizFeature*>(QStringLiteral("QuizFeature"), Qt::FindDirectChildrenOnly);
}

} // namespace

void install(TMainForm& form)
{
    auto* f = new QuizFeature(form);
    ClientContext& ctx = form.context();
    ctx.registry().setMenuHandler(MenuItems::Milionar, [f] { f->menu(); });
    ctx.registry().addSelectorEntry(ImageMap::Skola, QStringLiteral("Milionár"), MenuItems::Milionar);

    Dispatcher& d = ctx.dispatcher();
    // The whole payload goes to the quiz window; the reader is left unused.
    d.route(Msg::Milionar, [f](const Packet& p, PayloadReader&) { f->milionar->PrijmiOtazky(p.payload); });
    d.route(Msg::MilionRun, [f](const Packet& p, PayloadReader& r) {
        // MilionRun starts with the panel number; a report for a number with no open panel is
        // dropped.
        quint8 number = 0;
        if (!r.ReadByte(number))
            return;
        if (TMilionMod* panel = f->panels.panel(number))
            panel->PrijmiPriebeh(p.payload);
    });
    d.route(Msg::MilionUlohy, [f](const Packet& p, PayloadReader&) { f->dialog->NacitajUlohy(p.payload); });
    d.route(Msg::MilionIni, [f](const Packet& p, PayloadReader&) { f->dialog->NacitajRubriky(p.payload); });
    d.routeRemote(ActivityId::Quiz, [f](const Packet&, const RemoteCommand& command, PayloadReader& reader) {
        f->remote(command, reader);
    });
}

TMilionar* quizWindow(TMainForm& form)
{
    QuizFeature* f = feature(form);
    return f ? f->milionar.data() : nullptr;
}

TMilionDlg* optionsDialog(TMainForm& form)
{
    QuizFeature* f = feature(form);
    return f ? f->dialog.data() : nullptr;
}

QuizPanels* panels(TMainForm& form)
{
    QuizFeature* f = feature(form);
    return f ? &f->panels : nullptr;
}

} // namespace zorvan::quiz
