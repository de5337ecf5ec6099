/*
 * Wires the shell's reactions to server messages into the Dispatcher: login results, notices,
 * logout, the member, history and match lists, chat side effects, file synchronisation and Remote
 * commands. A Remote command is first offered to a remote route registered for its number;
 * otherwise the shell handles registration, sound and activity windows itself. Login acceptance
 * stores the member's number and record, makes the member's folder, may reopen the registration
 * form at a new school year, and then runs the welcome steps. Shared state lives in the context
 * and the main form, and this object holds only the file synchroniser.
 */
#include "shell_routes.h"

#include "activity_registry.h"
#include "basic_child.h"
#include "client_context.h"
#include "connection_keeper.h"
#include "dispatcher.h"
#include "login_flow.h"
#include "main_form.h"
#include "mute_list.h"
#include "prompts.h"
#include "remote_command.h"
#include "side_lists.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>

namespace zorvan {

namespace {

// Remote command numbers that name an activity window.
bool isWindowCommand(int command)
{
    // Only the listed numbers reach remoteWindow. Any other number not claimed by a remote route,
    // registration or sound is dropped.
    switch (command) {
    case ActivityId::Chat:
    case ActivityId::Zorboj:
    case ActivityId::Mind:
    case ActivityId::GuessThought:
    case ActivityId::TypingTest:
    case ActivityId::Results:
    case ActivityId::Puzzles:
    case ActivityId::Mail:
    case ActivityId::Zezurudo:
    case ActivityId::GrandPrix:
    case ActivityId::Hangman:
    case ActivityId::Moderator:
    case ActivityId::Quiz:
    case ActivityId::Voting:
    case ActivityId::Portal:
    case ActivityId::Creator:
    case ActivityId::Picture:
        return true;
    default:
        return false;
    }
}

} // namespace

// Parented to the main form, so it is destroyed with it. The file synchroniser is given the
// program directory.
ShellRoutes::ShellRoutes(TMainForm& form)
    : QObject(&form), m_form(form), m_context(form.context()), m_sync(form.context().ProgramDir())
{
}

QString ShellRoutes::failedLoginText()
{
    return QStringLiteral("Ty nevieš svoje meno, heslo, alebo si robíš žarty ?!?");
}

QString ShellRoutes::nickTakenText()
{
    return QStringLiteral("Vyber si iný Nick, prosím ťa.\n    Tento je už obsadený.");
}

QString ShellRoutes::loginNameTakenText()
{
    return QStringLiteral("Prihlasovacie meno je obsadené.\n   Vyber si iné, prosím ťa.");
}

QString ShellRoutes::newSchoolYearText()
{
    return QStringLiteral("Začal nový školský rok. Ak študuješ, znamená to zvyčajne nový ročník štúdia, možno "
                          "novú školu alebo prácu. Môžeš mať novú adresu, meno, ... Skontroluj, prosím ťa, "
                          "svoje registračné údaje.");
}

void ShellRoutes::install()
{
    Dispatcher& d = m_context.dispatcher();
    // Login and registration success share one handler, which reads the member record from the
    // payload.
    auto accepted = [this](const Packet& p, PayloadReader&) { loginAccepted(p); };
    d.route(Msg::PrihlasOk, accepted);
    d.route(Msg::RegistOK, accepted);
    d.route(Msg::PrihlasFail, [this](const Packet&, PayloadReader&) {
        // A refused automatic login falls back to the gate; the kept password is no good.
        const bool automatic = m_form.loginFlow().autoLoginPending();
        m_form.loginFlow().forgetCredentials();
        if (automatic)
            Q_EMIT m_context.memberChanged();
        m_context.prompts().message(failedLoginText());
        m_form.LoginLoop();
    });
    d.route(Msg::RegistFailNick, [this](const Packet&, PayloadReader&) {
        m_context.prompts().message(nickTakenText());
        // The registration form opens again so that another nick can be chosen.
        m_form.loginFlow().RegistrationForm();
    });
    d.route(Msg::RegistFailName, [this](const Packet&, PayloadReader&) {
        m_context.prompts().message(loginNameTakenText());
        m_form.loginFlow().RegistrationForm();
    });
    d.route(Msg::Message, [this](const Packet&, PayloadReader& r) {
        QByteArray text;
        // A payload without a readable string is ignored without any prompt.
        if (!r.ReadStr(text))
            return;
        m_form.raise();
        m_form.activateWindow();
        m_context.prompts().message(QStringLiteral("Dôležitá správa :\n\n") + fromCp1250(text));
    });
    d.route(Msg::Odhlas, [this](const Packet&, PayloadReader&) {
        // Does nothing when nobody is logged in. Otherwise the mail and puzzle windows close and
        // the member number goes to -1 before the login loop starts again.
        if (!m_context.loggedIn())
            return;
        m_context.activities().close(ActivityId::Mail);
        m_context.activities().close(ActivityId::Puzzles);
        m_context.MemberNumber = -1;
        Q_EMIT m_context.memberChanged();
        m_form.LoginLoop();
    });
    d.route(Msg::Klienti, [this](const Packet& p, PayloadReader&) {
        m_context.members().setLines(ReadNameLines(p.payload));
    });
    d.route(Msg::HistPrihlas, [this](const Packet& p, PayloadReader&) {
        m_context.history().setLines(ReadNameLines(p.payload));
    });
    d.route(Msg::Suboje, [this](const Packet& p, PayloadReader&) {
        m_context.matches().setLines(ReadMatchLines(p.payload));
    });
    d.route(Msg::ZVN, [this](const Packet&, PayloadReader&) {
        ActivityRegistry& a = m_context.activities();
        // The portal opens only when it is registered and not already open, so repeated messages
        // don't stack windows.
        if (a.isRegistered(ActivityId::Portal) && !a.exists(ActivityId::Portal))
            a.open(ActivityId::Portal);
    });
    // Chat and ICQ get extra steps through after rather than a route; only chat lines count as
    // public.
    d.after(Msg::Chat, [this](const Packet& p, PayloadReader&) { chatSideEffects(p, true); });
    d.after(Msg::ICQ, [this](const Packet& p, PayloadReader&) { chatSideEffects(p, false); });
    d.route(Msg::Remote, [this](const Packet& p, PayloadReader& r) { remote(p, r); });
    d.route(Msg::Files, [this](const Packet& p, PayloadReader&) {
        // When the synchroniser answers with a request, it is queued as DownLoadF. Chunk requests
        // go out under the member number of the incoming packet.
        if (const auto request = m_sync.handleFiles(p.payload))
            m_context.QueuePacket(Msg::DownLoadF, *request);
    });
    d.route(Msg::DownLoadF, [this](const Packet& p, PayloadReader&) {
        if (const auto request = m_sync.handleChunk(p.payload))
            m_context.QueuePacketAs(Msg::DownLoadF, p.member(), *request);
    });
}

void ShellRoutes::loginAccepted(const Packet& packet)
{
    if (packet.payload.size() < MemberRecord::kSize)
        return; // a cut record would log the member in with garbage
    m_form.loginFlow().loginAnswered();
    m_context.MemberNumber = packet.member();
    m_context.MemberRecord = MemberRecord::fromBytes(packet.payload);
    // The folder comes first: mail the server sends while a form below is open is stored in it.
    const QString dir = m_context.nickDir();
    // An empty nick folder path counts as a failure.
    const bool folderMade = !dir.isEmpty() && QDir().mkpath(dir);
    Q_EMIT m_context.memberChanged();
    if (!folderMade)
        m_context.prompts().message(QStringLiteral("Nedá sa vytvoriť priečinok \"%1\"")
                                        .arg(fromCp1250(m_context.nick())));

    // A school year below -1 is the new-school-year marking. The member is told, and the form
    // opens again.
    if (m_context.MemberRecord.schoolYear() < -1) {
        m_context.prompts().message(newSchoolYearText());
        // If RegistrationForm returns true, the title announces the update and the welcome steps
        // below are left out.
        if (m_form.loginFlow().RegistrationForm()) {
            m_form.setWindowTitle(QStringLiteral("Zorvan - aktualizujem registračné údaje ..."));
            return;
        }
        // The session ran on while the form was open: a logout or another login since then wins.
        if (m_context.MemberNumber != packet.member())
            return;
    }
    // Example: picture 7 becomes "    7", right-justified to five characters.
    m_context.PictureText = QByteArray::number(m_context.MemberRecord.picture()).rightJustified(5, ' ');
    m_form.setWindowTitle(QStringLiteral("Zorvan - Vitaj ") + fromCp1250(m_context.nick()));
    // Skipped when the form has no action with that name.
    if (QAction* moderator = m_form.namedAction(QString::fromLatin1(kActionModerator)))
        moderator->setEnabled(m_context.MemberRecord.canModerate());
    m_form.connectionKeeper().loginAccepted();
}

void ShellRoutes::chatSideEffects(const Packet& packet, bool publicLine)
{
    // Only public chat while logged in feeds the history, and only lines holding a login or logout
    // marker followed by a readable date.
    if (publicLine && m_context.loggedIn()) {
        PayloadReader r(packet.payload);
        QByteArray raw;
        if (r.ReadStr(raw)) {
            const QString line = fromCp1250(raw);
            if (line.contains(QStringLiteral(": Prihlásenie")) || line.contains(QStringLiteral(": Odhlásenie"))) {
                QString when;
                if (r.ReadDateTime(when))
                    m_context.history().appendLine(when + QStringLiteral("  ") + line);
            }
        }
    }
    // A line from an ignored member is no reason to beep; the beep stays due for the next one.
    QByteArray line;
    // A fresh reader starts again at the payload's first string, because r above may already have
    // consumed it; ICQ lines are read here too.
    PayloadReader lineReader(packet.payload);
    // The flag is cleared only when a beep sounds, and the form's timer restarts alongside it.
    if (m_context.ChatBeepDue && lineReader.ReadStr(line) && !m_context.muteList().mutes(line)) {
        m_context.ChatBeepDue = false;
        m_form.restartTimer3();
        m_context.prompts().beep();
    }
}

void ShellRoutes::remote(const Packet& packet, PayloadReader& reader)
{
    RemoteCommand command;
    // A head shorter than 280 bytes drops the whole message.
    if (!RemoteCommand::read(reader, command))
        return;
    // A registered remote route wins over the built-in cases below, including registration, sound
    // and window numbers.
    if (const Dispatcher::RemoteHandler handler = m_context.dispatcher().remoteRoute(command.command)) {
        handler(packet, command, reader);
        return;
    }
    if (command.command == ActivityId::Registration) {
        m_form.RegistrationFromMenu();
        return;
    }
    if (command.command == ActivityId::Sound) {
        // Any negative seconds value stops the sound. The auto-close delay is set only when
        // playing started.
        if (command.seconds < 0) {
            m_form.stopSound();
            return;
        }
        if (m_form.playSound(fromCp1250(command.text)))
            m_form.setAutoCloseSound(command.seconds);
        return;
    }
    if (isWindowCommand(command.command))
        remoteWindow(command, reader);
}

void ShellRoutes::remoteWindow(const RemoteCommand& command, PayloadReader& reader)
{
    ActivityRegistry& activities = m_context.activities();
    const int id = command.command;
    const ActivityEntry* entry = activities.entry(id);
    // Entries flagged minimiseOnPutAway are minimised instead of closed.
    const bool minimiseOnly = entry && entry->minimiseOnPutAway;
    if (command.seconds < 0) {
        // -1 always minimises; a value below -1 closes, except for minimise-only entries.
        if (command.seconds == -1 || minimiseOnly)
            activities.minimise(id);
        else
            activities.close(id);
        return;
    }
    // Without an entry, the window is placed by the full rectangle.
    const Placing placing = entry ? entry->placing : Placing::Rect;
    TBasicChild* window = nullptr;
    if (entry && entry->remoteOpen) {
        const auto open = entry->remoteOpen; // may replace the entry while it runs
        window = open(m_context, command, reader);
        // A window the opener made without an activity id is adopted under the command's number.
        if (window && window->activityId() < 0)
            activities.adopt(id, window);
    } else {
        window = activities.open(id);
    }
    // Nothing is placed or timed after a failed open or for a window already closing.
    if (!window || window->isClosing())
        return;
    // The percentages scale against the land area's current size, so the same command fits any
    // window size.
    const QRect rect = command.toPixels(m_form.landArea()->size());
    // A minimised window is restored unless the entry places nothing.
    if (placing != Placing::None && window->isMinimized())
        window->showNormal();
    if (placing == Placing::Rect)
        window->setGeometry(rect);
    else if (placing == Placing::TopLeft)
        window->move(rect.topLeft());
    // Hands the seconds and the minimise-only flag to the form's auto-close handling.
    m_form.setAutoClose(window, command.seconds, minimiseOnly);
}

} // namespace zorvan
