#pragma once
// The messages the shell handles itself: login results, the important message, logout, the three
// side lists, chat side effects, remote commands and file synchronisation.

#include "shell/file_sync.h"

#include <QObject>

namespace zorvan {

class ClientContext;
struct Packet;
class PayloadReader;
class TMainForm;
struct RemoteCommand;

class ShellRoutes : public QObject
{
    Q_OBJECT
public:
    explicit ShellRoutes(TMainForm& form);
    void install();

    void loginAccepted(const Packet& packet);
    void remote(const Packet& packet, PayloadReader& reader);
    void chatSideEffects(const Packet& packet, bool publicLine);
    const FileSync& fileSync() const { return m_sync; }

    static QString failedLoginText();
    static QString nickTakenText();
    static QString loginNameTakenText();
    static QString newSchoolYearText();

private:
    void remoteWindow(const RemoteCommand& command, PayloadReader& reader);

    TMainForm& m_form;
    ClientContext& m_context;
    FileSync m_sync;
};

} // namespace zorvan
