#pragma once
// The starter without its window: connects, reports the installed client version, downloads and
// checks a new package, and starts the client or the package. The window only shows what it emits.

#include "protocol/program_settings.h"
#include "protocol/send_queue.h"
#include "protocol/session.h"
#include "starter_prompts.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;
class QTimer;

namespace zorvan {

class StarterCore : public QObject
{
    Q_OBJECT
public:
    // Starts program detached in workingDir; false when it could not be started.
    using Launcher =
        std::function<bool(const QString& program, const QStringList& arguments, const QString& workingDir)>;
    // Starts the checked package in workingDir and calls ended() once it has exited; false when it
    // could not be started. By default a child process of the starter's, which outlives its window.
    using PackageRunner =
        std::function<bool(const QString& program, const QString& workingDir, std::function<void()> ended)>;

    static constexpr int kChunkSize = 32000;
    static constexpr int kFirstInterval = 500;
    static constexpr int kTickInterval = 100;
    // A download that brings no chunk for this long has stalled.
    static constexpr int kStallTimeout = 60 * 1000;

    StarterCore(const ProgramSettings& settings, StarterPrompts& prompts, QObject* parent = nullptr);
    ~StarterCore() override;

    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setPackageRunner(PackageRunner runner) { m_packageRunner = std::move(runner); }
    void setStallTimeout(int ms) { m_stallTimeout = ms; }
    // The client beside the starter by default.
    void setClientProgram(const QString& path) { m_clientProgram = path; }
    QString packagePath() const;
    // Where the checked package is copied and started from: a folder of the starter's own that
    // nothing writing the data directory can reach. A fresh one under the temporary folder by
    // default. Either way it is removed once the package has ended or could not be started.
    void setPrivateDir(const QString& path) { m_privateDir = path; }
    // The version a package must be newer than: the one compiled into these programs, never the
    // writable "version.dat".
    static QByteArray installedClientVersion();
    // True from the start of the package until it has ended and its folder is gone.
    bool packageRunning() const { return m_packageRunning; }
    // Runs the event loop until the package has ended; the program calls it after its window closed.
    void waitForPackage();
    // Removes the run folders ("zorvan-update-*") in tempDir that belong to this user, are at least
    // minAgeMs old and whose starter is gone (it was killed before its package ended).
    static int removeStaleRunFolders(const QString& tempDir, qint64 minAgeMs = 60 * 1000);
    QString versionPath() const;
    QString helpPath() const;

    // Timer1: the first tick starts connecting, every later one dispatches and sends.
    void Timer1Timer();
    void BtnHelpClick();
    void BtnEndClick();

    // Dispatcher: only DownLoadIni and DownLoad mean anything to the starter.
    void Dispatch(const Packet& packet);

    int timerInterval() const { return m_interval; }
    bool memoVisible() const { return m_memoVisible; }
    bool buttonsVisible() const { return m_buttonsVisible; }
    bool closeRequested() const { return m_closeRequested; }
    bool downloading() const { return m_downloading; }
    const QStringList& log() const { return m_log; }
    const QStringList& helpText() const { return m_helpText; }
    TSession& session() { return m_session; }
    const ProgramSettings& settings() const { return m_settings; }

    // The text shown by the help dialog until "help.dat" replaces it.
    static QStringList builtInHelp(const ProgramSettings& settings);
    // "dd.MM.yyyy HH:mm:ss" followed by text (which begins with a blank).
    static QString logLine(const QString& text);
    static QString verificationFailedText();
    static QString startFailedText();
    static QString tooLargeText();
    static QString notNewerText();
    static QString unaskedChunkText();
    static QString stalledText();
    static QString diskErrorText();
    static QString connectionLostText();

Q_SIGNALS:
    void memoShown();
    void logAppended(const QString& line);
    void lastLogReplaced(const QString& line);
    void buttonsShown();
    void intervalChanged(int ms);
    void closing();
    void packageEnded();

private:
    void ClientConnect();
    void ClientRead(qint32 totalBytes);
    void ClientProblem(const QString& text);
    void ClientLost();
    void handleDownLoadIni(const Packet& packet);
    void handleDownLoad(const Packet& packet);
    QByteArray installedVersion();
    void requestChunk(qint32 offset);
    void refusePackage(const QString& text);
    // Ends a running download: nothing more is written or asked for, and refusePackage closes the
    // connection and logs the reason beside "POMOC" and "Koniec".
    void abortDownload(const QString& text);
    void removeRunFolder();
    void startClient();
    void startPackage();
    bool launch(const QString& program, const QStringList& arguments);
    void appendLog(const QString& text);
    void showButtons();
    void requestClose();

    ProgramSettings m_settings;
    StarterPrompts& m_prompts;
    TSession m_session;
    SequenceCounter m_sequence;
    Launcher m_launcher;
    QString m_clientProgram;
    QStringList m_log;
    QStringList m_helpText;
    int m_interval = kFirstInterval;
    bool m_started = false;
    bool m_memoVisible = false;
    bool m_buttonsVisible = false;
    bool m_closeRequested = false;
    bool m_downloading = false;
    bool m_answered = false; // the version check is answered once
    bool m_launched = false;
    qint64 m_expectedOffset = 0;
    QString m_privateDir;
    PackageRunner m_packageRunner;
    QTimer* m_stall = nullptr;
    int m_stallTimeout = kStallTimeout;
    bool m_packageRunning = false;
    QString m_runFolder;
    std::unique_ptr<QLockFile> m_runLock;
};

} // namespace zorvan
