#pragma once
// The client's shared state and services, owned by the main window and handed to every feature
// by reference. Nothing here is a process-wide global, so a test can build several of them.

#include "protocol/member_record.h"
#include "protocol/program_settings.h"
#include "protocol/send_queue.h"
#include "protocol/session.h"
#include "shell/mute_list.h"
#include "shell/shell_registry.h"
#include "shell/side_list_model.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace zorvan {

class ActivityRegistry;
class Dispatcher;
class Prompts;
class TBasicChild;
class TMainForm;

class ClientContext : public QObject
{
    Q_OBJECT
public:
    ClientContext(const ProgramSettings& settings, Prompts& prompts, QObject* parent = nullptr);
    ~ClientContext() override;

    // -1 while not logged in, -2 after a registration sent while logged out.
    qint32 MemberNumber = -1;
    zorvan::MemberRecord MemberRecord;
    // The member's picture number, right-aligned in 5 characters.
    QByteArray PictureText;
    // Set while the program closes windows itself: windows then close without asking or reporting.
    bool ClosingAll = false;
    // Set by Timer3 once a minute; a chat line beeps only when it is set.
    bool ChatBeepDue = false;
    // Set by the mail feature when new mail waits; Timer2 blinks the mail button while it is set.
    bool NewMail = false;
    // Board-game windows in creation order; closed windows leave a null entry behind until pruned.
    QList<QPointer<TBasicChild>> GameWindows;

    bool loggedIn() const { return MemberNumber >= 0; }
    QByteArray nick() const { return MemberRecord.text(zorvan::MemberRecord::Nick); }

    const ProgramSettings& settings() const { return m_settings; }
    // The settings dialog changed server, port or portal: the next connection uses them.
    void updateSettings(const ProgramSettings& settings);
    // Whose lines this member does not want to see; follows the logged-in member's nick folder.
    MuteList& muteList() { return m_muteList; }
    // Alerts (taskbar flash, short sound) for events that need the member while the client is
    // not the active window; switched in the settings.
    bool alertFlash = true;
    bool alertSound = true;
    // The one writable directory: "version.dat", downloaded files and the nick folder live here.
    QString ProgramDir() const { return m_settings.dataDir; }
    // The member's own folder inside ProgramDir; empty when not logged in or the nick is unusable.
    QString nickDir() const;

    TSession& session() { return m_session; }
    SequenceCounter& sequence() { return m_sequence; }
    qint16 NextSequence() { return m_sequence.NextSequence(); }

    // Queue with MemberNumber in MemberField and a fresh sequence number (the usual case).
    void QueuePacket(qint16 type, const QByteArray& payload = {});
    // Queue with an explicit MemberField (match number, board number, ...), fresh sequence.
    void QueuePacketAs(qint16 type, qint32 memberField, const QByteArray& payload = {});
    // Queue with an 8-byte payload: a, then b.
    void QueueIntPair(qint16 type, qint32 a, qint32 b);

    Prompts& prompts() { return *m_prompts; }
    Dispatcher& dispatcher() { return *m_dispatcher; }
    ActivityRegistry& activities() { return *m_activities; }
    // Menu items, places and selector entries the features registered.
    ShellRegistry& registry() { return m_registry; }

    // The side panel's lists as the server last sent them: members on line ("Klienti"), the
    // login history, the matches ("Súboje").
    SideListModel& members() { return m_members; }
    SideListModel& history() { return m_history; }
    SideListModel& matches() { return m_matches; }
    // Null only in tests that run without a main window.
    TMainForm* mainForm() const { return m_mainForm; }
    void setMainForm(TMainForm* form) { m_mainForm = form; }

    // Drops the entries of closed board-game windows.
    void pruneGameWindows();

Q_SIGNALS:
    // MemberNumber or MemberRecord changed (login accepted, logout, registration sent).
    void memberChanged();

private:
    ProgramSettings m_settings;
    Prompts* m_prompts;
    TSession m_session;
    SequenceCounter m_sequence;
    Dispatcher* m_dispatcher;
    ActivityRegistry* m_activities;
    ShellRegistry m_registry;
    MuteList m_muteList;
    SideListModel m_members{QStringLiteral("Klienti")};
    SideListModel m_history{QStringLiteral("História prihlásení")};
    SideListModel m_matches{QStringLiteral("Súboje")};
    TMainForm* m_mainForm = nullptr;
};

} // namespace zorvan
