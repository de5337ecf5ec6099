/*
 * Drives the starter's update check over a TSession. The first Timer1Timer tick activates the
 * session, ClientConnect sends the installed version as a DownLoadIni request, and Dispatch routes
 * the server's answers. An answer without news lines starts the client; otherwise the member's
 * choice from askNews may start a chunked DownLoad loop that writes each expected chunk into the
 * data directory under a stall timer. After the last chunk, startPackage streams the file through
 * the signature check into a locked run folder, refuses it unless its signed version is newer than
 * the compiled-in one, and runs it through the package runner. Every refused download or package
 * goes through refusePackage, which deactivates the session, logs the reason and shows the
 * buttons.
 */
#include "starter_core.h"

#include "package_signature.h"
#include "common/date_formats.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zorvan {

namespace {

// The same file name is used for the download in the data directory and for the checked copy in
// the run folder.
const char kPackageName[] = "Zorvan.sfx.exe";
// Written to version.dat and reported to the server when version.dat cannot be read.
const char kFirstVersion[] = "1.1.0.0";
// removeStaleRunFolders matches this prefix with a trailing wildcard, and startPackage names new
// folders with it, so both see the same folders.
const char kRunFolderPrefix[] = "zorvan-update-";
// Held while the package runs, so a later starter can tell a live run folder from a forsaken one.
const char kRunLock[] = "run.lock";

// The client in the starter's own directory, with the executable suffix only on Windows.
QString clientBesideStarter()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("ZorvanKlient.exe");
#else
    const QString name = QStringLiteral("ZorvanKlient");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    return QProcess::startDetached(program, arguments, workingDir);
}

// On Unix the file owner is compared with the real user id, so stale folder removal skips other
// users' folders; on other systems every folder counts as owned.
bool ownedByMe(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::getuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}

} // namespace

// The default launcher starts programs detached, the default client lies beside the starter, and
// the help text is the built-in one until help.dat is read. The session's signals are wired to the
// handlers that make up the whole exchange.
StarterCore::StarterCore(const ProgramSettings& settings, StarterPrompts& prompts, QObject* parent)
    : QObject(parent), m_settings(settings), m_prompts(prompts), m_launcher(startDetached),
      m_clientProgram(clientBesideStarter()), m_helpText(builtInHelp(settings))
{
    m_session.setEndpoint(settings.server);
    connect(&m_session, &TSession::connected, this, &StarterCore::ClientConnect);
    connect(&m_session, &TSession::bytesReceivedChanged, this, &StarterCore::ClientRead);
    connect(&m_session, &TSession::packetReceived, this, &StarterCore::Dispatch);
    connect(&m_session, &TSession::problem, this, &StarterCore::ClientProblem);
    connect(&m_session, &TSession::connectionLost, this, &StarterCore::ClientLost);

    // Single-shot: requestChunk restarts it for every chunk asked for, and its timeout only has an
    // effect while a download runs, since abortDownload ignores calls otherwise.
    m_stall = new QTimer(this);
    m_stall->setSingleShot(true);
    connect(m_stall, &QTimer::timeout, this, [this] { abortDownload(stalledText()); });

    // Default package runner: a child process sharing the starter's console channels. It is
    // deleted and false returned if it fails to start; otherwise finished schedules its deletion
    // and calls ended.
    m_packageRunner = [this](const QString& program, const QString& workingDir, std::function<void()> ended) {
        auto* process = new QProcess(this);
        process->setProgram(program);
        process->setWorkingDirectory(workingDir);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setInputChannelMode(QProcess::ForwardedInputChannel);
        process->start();
        // Blocks until the process has started or failed, so startPackage learns at once whether
        // to refuse the package.
        if (!process->waitForStarted()) {
            delete process;
            return false;
        }
        connect(process, &QProcess::finished, this, [process, ended] {
            process->deleteLater();
            ended();
        });
        return true;
    };
}

StarterCore::~StarterCore() = default;

// Taken from ProgramVersion rather than version.dat, so editing the data directory cannot make an
// old package look newer.
QByteArray StarterCore::installedClientVersion()
{
    return ProgramVersion();
}

QString StarterCore::packagePath() const
{
    return QDir(m_settings.dataDir).filePath(QLatin1String(kPackageName));
}
QString StarterCore::versionPath() const
{
    return QDir(m_settings.dataDir).filePath(QStringLiteral("version.dat"));
}
QString StarterCore::helpPath() const
{
    return QDir(m_settings.dataDir).filePath(QStringLiteral("help.dat"));
}

QString StarterCore::logLine(const QString& text)
{
    return QDateTime::currentDateTime().toString(QLatin1String(kDateTimeFormat)) + text;
}

QString StarterCore::verificationFailedText()
{
    return QStringLiteral(" Novú verziu klienta sa nepodarilo overiť, preto nebude spustená. "
                          "Pre bližšie info zvoľte POMOC");
}

QString StarterCore::tooLargeText()
{
    return QStringLiteral(" Nová verzia klienta je väčšia, ako dovoľujú nastavenia, preto nebola stiahnutá. "
                          "Pre bližšie info zvoľte POMOC");
}

QString StarterCore::notNewerText()
{
    return QStringLiteral(" Ponúknutá verzia klienta nie je novšia ako nainštalovaná, preto nebude spustená. "
                          "Pre bližšie info zvoľte POMOC");
}

QString StarterCore::unaskedChunkText()
{
    return QStringLiteral(" Server poslal časť novej verzie klienta, o ktorú sme nežiadali, preto sa sťahovanie "
                          "zastavilo. Pre bližšie info zvoľte POMOC");
}

QString StarterCore::stalledText()
{
    return QStringLiteral(" Server prestal posielať novú verziu klienta, preto sa sťahovanie zastavilo. "
                          "Pre bližšie info zvoľte POMOC");
}

QString StarterCore::diskErrorText()
{
    return QStringLiteral(" Novú verziu klienta sa nepodarilo uložiť na disk, preto sa sťahovanie zastavilo. "
                          "Pre bližšie info zvoľte POMOC");
}

QString StarterCore::connectionLostText()
{
    return QStringLiteral(" Spojenie so serverom sa prerušilo, preto sa sťahovanie zastavilo. "
                          "Pre bližšie info zvoľte POMOC");
}

QString StarterCore::startFailedText()
{
    return QStringLiteral(" Program sa nepodarilo spustiť: ");
}

// The server is named once when host name and address are equal, otherwise as "host (address)".
// The contact sentence carries the operator contact only when it is not blank after trimming.
QStringList StarterCore::builtInHelp(const ProgramSettings& settings)
{
    const QString server =
        settings.server.hostName == settings.server.address
            ? settings.server.address
            : QStringLiteral("%1 (%2)").arg(settings.server.hostName, settings.server.address);
    const QString contact = settings.operatorContact.trimmed().isEmpty()
                                ? QStringLiteral("Napíšte prosím prevádzkovateľom Zorvanu.")
                                : QStringLiteral("Napíšte prosím prevádzkovateľom Zorvanu na adresu %1.")
                                      .arg(settings.operatorContact.trimmed());
    return {
        QStringLiteral("Ak sa nepodarilo pripojiť na Zorvan, môže to mať jednu z týchto príčin:"),
        QString(),
        QStringLiteral("1. Server Zorvanu je práve mimo prevádzky – pre údržbu alebo pre poruchu. "
                       "Skúste sa pripojiť neskôr alebo sa opýtajte prevádzkovateľov."),
        QString(),
        QStringLiteral("2. Váš počítač nemá funkčné pripojenie na internet. Overte si to tak, že otvoríte "
                       "obyčajnú webovú stránku. Možno je vypnutý modem, prerušená linka alebo poskytovateľ "
                       "pripojenia nie je v prevádzke."),
        QString(),
        QStringLiteral("3. Pripojenie blokuje firewall. Nechajte ho zapnutý, ale pridajte doň službu pre "
                       "adresu servera %1 s externým aj interným portom %2 a protokolom TCP.")
            .arg(server)
            .arg(settings.server.port),
        QString(),
        QStringLiteral("Ak nič z toho nepomôže, dajte nám vedieť. ") + contact,
        QString(),
        QStringLiteral("Vaši Zorvanďáci"),
    };
}

// The stored, time-stamped line is what is emitted, so the window shows exactly what the log
// holds.
void StarterCore::appendLog(const QString& text)
{
    m_log.append(logLine(text));
    Q_EMIT logAppended(m_log.last());
}

void StarterCore::showButtons()
{
    m_buttonsVisible = true;
    Q_EMIT buttonsShown();
}

// ClientLost checks this flag, so a connection dropped after closing was asked for is not reported
// as an unreachable server.
void StarterCore::requestClose()
{
    m_closeRequested = true;
    Q_EMIT closing();
}

// The first call sets up: it shows the memo, activates the session, restarts the sequence counter
// at 1 and emits the change from kFirstInterval (500 ms) to kTickInterval (100 ms). Every later
// call only ticks the session.
void StarterCore::Timer1Timer()
{
    if (m_started) {
        m_session.tick();
        return;
    }
    m_started = true;
    m_memoVisible = true;
    Q_EMIT memoShown();
    m_session.activate();
    appendLog(QStringLiteral(" Klient Zorvanu nadväzuje spojenie ..."));
    m_sequence.reset(1);
    m_interval = kTickInterval;
    Q_EMIT intervalChanged(m_interval);
}

// Only what the server is told; packages are compared with installedClientVersion instead.
QByteArray StarterCore::installedVersion()
{
    bool ok = false;
    const QByteArray version = ReadVersionFile(m_settings.dataDir, &ok);
    if (ok)
        return version;
    // Without a readable file the oldest client is assumed, so the server offers the update.
    QFile file(versionPath());
    // A failed write is ignored and kFirstVersion is still returned; a successful one lets later
    // runs read it back.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray(kFirstVersion) + "\r\n");
    return kFirstVersion;
}

// The installed version goes out as a single string with the next sequence number.
void StarterCore::ClientConnect()
{
    appendLog(QStringLiteral(" Spojenie nadviazané. Je dostupná nová verzia ? ..."));
    const QByteArray version = installedVersion();
    m_session.QueuePacket(Msg::DownLoadIni, -1, 0, m_sequence.NextSequence(),
                          PayloadWriter().WriteStr(version).take());
}

// Progress overwrites the last log line rather than adding one per chunk; with an empty log it is
// appended instead.
void StarterCore::ClientRead(qint32 totalBytes)
{
    const QString line =
        logLine(QStringLiteral(" Sťahujem novú verziu klienta ...") + QString::number(totalBytes));
    if (m_log.isEmpty()) {
        m_log.append(line);
        Q_EMIT logAppended(line);
        return;
    }
    m_log.last() = line;
    Q_EMIT lastLogReplaced(line);
}

// Only the session's connection error text becomes the unreachable line with buttons; any other
// problem text is shown as a message through the prompts.
void StarterCore::ClientProblem(const QString& text)
{
    if (text == TSession::connectionErrorText()) {
        appendLog(QStringLiteral(" Server nedostupný! Pre bližšie info zvoľte POMOC"));
        showButtons();
        return;
    }
    m_prompts.showMessage(text);
}

void StarterCore::ClientLost()
{
    if (m_downloading) {
        abortDownload(connectionLostText());
        return;
    }
    // Lost before the version check was answered: as unreachable as a refused connection.
    if (!m_answered && !m_closeRequested) {
        appendLog(QStringLiteral(" Server nedostupný! Pre bližšie info zvoľte POMOC"));
        showButtons();
    }
}

void StarterCore::abortDownload(const QString& text)
{
    // Guarded so that a stall timeout, a lost connection and a bad chunk arriving together log
    // only one reason.
    if (!m_downloading)
        return;
    m_downloading = false;
    m_stall->stop();
    refusePackage(text);
}

// No acknowledgements: the starter answers nothing but its own two messages.
void StarterCore::Dispatch(const Packet& packet)
{
    if (packet.type() == Msg::DownLoadIni)
        handleDownLoadIni(packet);
    else if (packet.type() == Msg::DownLoad)
        handleDownLoad(packet);
}

void StarterCore::handleDownLoadIni(const Packet& packet)
{
    // One answer to one question: a repeated "versions match" must not start a second client.
    if (m_answered)
        return;
    // Strings are read until the payload ends or a read fails. Only an empty first string means
    // "current"; later empty strings stay as blank news lines.
    PayloadReader reader(packet.payload);
    QStringList news;
    QByteArray line;
    while (!reader.atEnd() && reader.ReadStr(line)) {
        if (news.isEmpty() && line.isEmpty())
            break; // a first empty string: the installed version is current
        news.append(fromCp1250(line));
    }
    // A payload that fails before yielding any line is dropped without marking the question
    // answered, so a later valid answer still counts; a failure after some lines keeps the lines
    // read.
    if (!reader.ok() && news.isEmpty())
        return;
    m_answered = true;

    if (news.isEmpty()) {
        appendLog(QStringLiteral(" Verzie sa zhodujú, spúšťam klienta ..."));
        // Nothing more is expected from the server once the versions match.
        m_session.deactivate();
        startClient();
        return;
    }

    // Install begins the chunk loop at offset 0 with the expected offset reset; RunCurrent starts
    // the installed client with the session left active; End only requests closing.
    switch (m_prompts.askNews(news)) {
    case NewsChoice::Install:
        appendLog(QStringLiteral(" Sťahujem novú verziu klienta ..."));
        m_downloading = true;
        m_expectedOffset = 0;
        requestChunk(0);
        break;
    case NewsChoice::RunCurrent:
        startClient();
        break;
    case NewsChoice::End:
        requestClose();
        break;
    }
}

// The wanted offset goes out as one int32, and the stall timer restarts, so the timeout measures
// the time since the last request.
void StarterCore::requestChunk(qint32 offset)
{
    m_session.QueuePacket(Msg::DownLoad, -1, 0, m_sequence.NextSequence(),
                          PayloadWriter().WriteInt32(offset).take());
    m_stall->start(m_stallTimeout);
}

void StarterCore::handleDownLoad(const Packet& packet)
{
    // Chunks only count while a download the member asked for is running.
    if (!m_downloading)
        return;
    PayloadReader reader(packet.payload);
    qint32 offset = 0;
    if (!reader.ReadInt32(offset))
        return;
    // Offset -1 is the server's end mark: the download stops and the file is checked as it stands.
    if (offset == -1) {
        m_downloading = false;
        m_stall->stop();
        startPackage();
        return;
    }

    // Everything after the offset field is chunk data.
    const QByteArrayView chunk = reader.data().sliced(reader.cursor());
    // Only the chunk asked for is written, and only where it was asked for.
    if (offset != m_expectedOffset) {
        abortDownload(unaskedChunkText());
        return;
    }
    // Checked before writing: the chunk's end may not pass maxPackageBytes plus the trailer. With
    // a limit of 100000, a 32000-byte chunk at 96000 ends at 128000, above 100104, and aborts.
    if (qint64(offset) + chunk.size() > m_settings.maxPackageBytes + PackageSignature::kTrailerSize) {
        abortDownload(tooLargeText());
        return;
    }
    QFile file(packagePath());
    // Offset 0 truncates any earlier download; later chunks need the existing file, so if it is
    // gone the open fails and the download aborts as a disk error.
    const bool opened = offset == 0 ? file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                                    : file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    // A failed open or seek yields -1, which never equals the chunk size; a short write fails the
    // same check.
    const qint64 written = opened && file.seek(offset) ? file.write(chunk.data(), chunk.size()) : -1;
    const bool flushed = written >= 0 && file.flush();
    file.close();
    if (written != chunk.size() || !flushed) {
        abortDownload(diskErrorText());
        return;
    }

    // The first full chunk of 32000 bytes at offset 0 moves the expected offset to 32000.
    m_expectedOffset = offset + written;
    // Only a chunk of exactly kChunkSize asks for more, so a package whose size is a multiple of
    // 32000 ends on an empty chunk or the -1 mark.
    if (chunk.size() == kChunkSize) {
        requestChunk(qint32(offset + written));
        return;
    }
    // A short chunk is the last one; asking for more would only loop if the package is refused.
    m_downloading = false;
    m_stall->stop();
    startPackage();
}

bool StarterCore::launch(const QString& program, const QStringList& arguments)
{
    // The data directory is the working directory; without a launcher, or when it fails, the
    // program's native path is logged beside the buttons.
    if (m_launcher && m_launcher(program, arguments, m_settings.dataDir))
        return true;
    appendLog(startFailedText() + QDir::toNativeSeparators(program));
    showButtons();
    return false;
}

void StarterCore::startClient()
{
    if (m_launched)
        return;
    // The client must see the same data directory and server as the starter did.
    const QStringList arguments = {
        QStringLiteral("--data-dir"), m_settings.dataDir,
        QStringLiteral("--address"),  m_settings.server.address,
        QStringLiteral("--server"),   m_settings.server.hostName,
        QStringLiteral("--port"),     QString::number(m_settings.server.port),
    };
    // Closing is requested only after a successful start; on failure launch has already logged and
    // the window stays.
    if (launch(m_clientProgram, arguments)) {
        m_launched = true;
        requestClose();
    }
}

void StarterCore::refusePackage(const QString& text)
{
    // Whatever else the server sends belongs to an update that is over; the reason stays the last line.
    m_session.deactivate();
    appendLog(text);
    showButtons();
}

void StarterCore::startPackage()
{
    if (m_launched)
        return;
    // Read once from the downloaded file, checked and copied in the same pass into a folder of the
    // starter's own: what runs is byte for byte what was verified, whatever happens to the data
    // directory meanwhile.
    QFile source(packagePath());
    if (!source.open(QIODevice::ReadOnly)) {
        refusePackage(verificationFailedText());
        return;
    }
    // Checked again on the file as opened, since the data directory may have changed after the
    // chunks were written.
    if (source.size() > m_settings.maxPackageBytes + PackageSignature::kTrailerSize) {
        refusePackage(tooLargeText());
        return;
    }
    // A configured private directory is used as it is; otherwise a new, uniquely named folder
    // under the temporary path is left in place for removeRunFolder. An empty path means no folder
    // could be made.
    m_runFolder = m_privateDir;
    if (m_runFolder.isEmpty()) {
        QTemporaryDir made(QDir(QDir::tempPath()).filePath(QLatin1String(kRunFolderPrefix) + QStringLiteral("XXXXXX")));
        made.setAutoRemove(false); // removed once the package has ended
        m_runFolder = made.isValid() ? made.path() : QString();
    }
    if (!m_runFolder.isEmpty()) {
        // Held until removeRunFolder unlocks it; if it cannot be taken at once, the package is
        // refused.
        m_runLock = std::make_unique<QLockFile>(QDir(m_runFolder).filePath(QLatin1String(kRunLock)));
        m_runLock->setStaleLockTime(0);
        if (!m_runLock->tryLock(0))
            m_runLock.reset();
    }
    const QString runPath = QDir(m_runFolder).filePath(QLatin1String(kPackageName));
    QFile copy(runPath);
    if (m_runFolder.isEmpty() || !m_runLock || !copy.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        removeRunFolder();
        refusePackage(startFailedText() + QDir::toNativeSeparators(runPath));
        return;
    }
    // Owner-only read and write while copying; execute is added only after the signature and
    // version checks pass, so an unverified copy is never marked executable.
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray version;
    // The package bytes, without the trailer, are written into copy as they are checked; version
    // is filled only on Valid.
    const PackageSignature::Result check =
        PackageSignature::verifyStream(source, m_settings.publisherKey, &copy, nullptr, &version);
    // A failed flush counts like a failed check, so a partly written copy is never run.
    const bool written = copy.flush();
    copy.close();
    if (check != PackageSignature::Result::Valid || !written) {
        removeRunFolder();
        refusePackage(verificationFailedText());
        return;
    }
    // A package signed for the installed version or an older one is a replay, not an update.
    if (PackageSignature::compareVersions(version, installedClientVersion()) <= 0) {
        removeRunFolder();
        refusePackage(notNewerText());
        return;
    }
    if (!copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        removeRunFolder();
        refusePackage(startFailedText() + QDir::toNativeSeparators(runPath));
        return;
    }
    // Set before the runner is called, so an ended callback that runs during the call clears it
    // instead of being overwritten.
    m_packageRunning = true;
    // The callback clears the flag, removes the run folder with its lock and emits packageEnded,
    // which ends waitForPackage's loop.
    const bool started = m_packageRunner && m_packageRunner(runPath, m_settings.dataDir, [this] {
                             m_packageRunning = false;
                             removeRunFolder();
                             Q_EMIT packageEnded();
                         });
    if (!started) {
        m_packageRunning = false;
        removeRunFolder();
        refusePackage(startFailedText() + QDir::toNativeSeparators(runPath));
        return;
    }
    m_launched = true;
    requestClose();
}

// Unlocked first so the lock file goes with the folder, including a configured private directory.
// Clearing the path makes a repeated call do nothing.
void StarterCore::removeRunFolder()
{
    if (m_runLock) {
        m_runLock->unlock();
        m_runLock.reset();
    }
    if (!m_runFolder.isEmpty())
        QDir(m_runFolder).removeRecursively();
    m_runFolder.clear();
}

// Without a running package it returns at once, since packageEnded would never come; otherwise a
// local event loop keeps the process and the runner's finished signal alive.
void StarterCore::waitForPackage()
{
    if (!m_packageRunning)
        return;
    QEventLoop loop;
    connect(this, &StarterCore::packageEnded, &loop, &QEventLoop::quit);
    loop.exec();
}

// Folders of other users or modified less than minAgeMs ago are skipped: with 60000, a folder
// touched 30 s ago stays. A lock that can be taken has no live holder; it is released before
// removal, and only folders removed completely are counted.
int StarterCore::removeStaleRunFolders(const QString& tempDir, qint64 minAgeMs)
{
    int removed = 0;
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList folders =
        QDir(tempDir).entryInfoList({QLatin1String(kRunFolderPrefix) + QLatin1Char('*')},
                                    QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : folders) {
        if (!ownedByMe(folder) || folder.lastModified().msecsTo(now) < minAgeMs)
            continue;
        QLockFile lock(QDir(folder.absoluteFilePath()).filePath(QLatin1String(kRunLock)));
        lock.setStaleLockTime(0); // only a starter that is gone gives its folder up
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        if (QDir(folder.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

void StarterCore::BtnHelpClick()
{
    // Each call reads help.dat again when it opens, replacing the text; lines lose trailing CR and
    // LF and pass through ScrambleText before CP1250 decoding. If it cannot be opened, the
    // previous text stays.
    QFile file(helpPath());
    if (file.open(QIODevice::ReadOnly)) {
        m_helpText.clear();
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            m_helpText.append(fromCp1250(ScrambleText(line)));
        }
    }
    m_prompts.showHelp(m_helpText);
}

void StarterCore::BtnEndClick()
{
    requestClose();
}

} // namespace zorvan
