/*
 * Builds one client around TMainForm for feature tests and steps its Timer1 by hand. build points
 * the settings at the fixture's peer or another port and creates the form with the scripted
 * prompts. It stops the form's timers so only the test ticks them, runs the install hook, then
 * sizes the form and shows it. connect, deliver, logIn, sendAll and roundTrip each tick and wait
 * through waitUntil, so on a timeout they return false instead of blocking.
 */
#include "tests/support/client_fixture.h"

#include "protocol/messages.h"
#include "protocol/session.h"
#include "protocol/wire.h"

#include <QDir>

namespace zorvan::test {

ClientFixture::ClientFixture()
{
    build(Options());
}

ClientFixture::ClientFixture(const Options& options)
{
    build(options);
}

ClientFixture::~ClientFixture() = default;

void ClientFixture::build(const Options& options)
{
    // mkpath creates the directory whether it is the default or a path the test named.
    dataDir = options.dataDir.isEmpty() ? dir.filePath(QStringLiteral("data")) : options.dataDir;
    QDir().mkpath(dataDir);
    ProgramSettings settings;
    settings.dataDir = dataDir;
    settings.server.address = QStringLiteral("127.0.0.1");
    settings.server.hostName = QStringLiteral("127.0.0.1");
    // A port of 0 in the options means the fixture's own peer is the server.
    settings.server.port = options.serverPort ? options.serverPort : peer.port();
    if (!options.portalBase.isEmpty())
        settings.portalBase = options.portalBase;
    form = std::make_unique<TMainForm>(settings, prompts, nullptr, options.assembly);
    // Parenting the prompts to the form makes real dialogs open over the main window.
    prompts.setParentWidget(form.get());
    // Timers stop before install runs, so the only Timer1 ticks come from the test helpers.
    form->stopTimers();
    if (options.install)
        options.install(*form);
    form->resize(options.size);
    if (options.show)
        form->show();
}

QString ClientFixture::file(const QString& name) const
{
    return QDir(dataDir).filePath(name);
}

bool ClientFixture::connect()
{
    form->start();
    // The three waits run in order: the peer accepted a client, the session exists, and the login
    // dialog was shown.
    return peer.waitForClients(1) && waitUntil([this] { return ctx().session().hasSession(); }) &&
           waitUntil([this] { return prompts.dialogs().contains(QStringLiteral("TPrihlasDlg")); });
}

bool ClientFixture::pump(const std::function<bool()>& pred, int timeoutMs)
{
    return waitUntil(
        [&] {
            form->Timer1Timer();
            return pred();
        },
        timeoutMs);
}

bool ClientFixture::deliver(qint16 type, qint32 member, qint16 sequenceNumber, const QByteArray& payload)
{
    const int before = ctx().session().BytesReceived();
    peer.send(type, member, sequenceNumber, payload);
    // For example, 100 bytes received before and a 20-byte payload give an expected count of 100 +
    // kHeaderSize + 20.
    const int expected = before + kHeaderSize + int(payload.size());
    // The bytes land in the ring as they arrive; one Timer1 tick then dispatches them.
    if (!waitUntil([&] { return ctx().session().BytesReceived() >= expected; }))
        return false;
    form->Timer1Timer();
    return true;
}

bool ClientFixture::deliver(qint16 type, qint32 member, const QByteArray& payload)
{
    // Pre-increment: the first call sends sequence 101.
    return deliver(type, member, ++sequence, payload);
}

MemberRecord ClientFixture::record(const QByteArray& nick, qint16 picture, quint8 rights, qint8 schoolYear)
{
    MemberRecord r = MemberRecord::newRegistration();
    r.setText(MemberRecord::LoginName, nick.toUpper());
    r.setText(MemberRecord::Nick, nick);
    r.setSchoolYear(schoolYear);
    r.setPicture(picture);
    QByteArray bytes = r.bytes();
    // The rights byte is written straight into the raw record at the Rights offset, and the record
    // is parsed again from those bytes.
    bytes[MemberRecord::Rights] = char(rights);
    return MemberRecord::fromBytes(bytes);
}

bool ClientFixture::logIn(const QByteArray& nick, qint32 member, qint16 picture, quint8 rights)
{
    if (!ctx().session().hasSession() && !connect())
        return false;
    // This succeeds only if the client took the nick from the delivered record.
    return deliver(Msg::PrihlasOk, member, record(nick, picture, rights).bytes()) && ctx().nick() == nick;
}

bool ClientFixture::sendAll()
{
    return pump([this] { return ctx().session().sendQueue().isEmpty(); });
}

bool ClientFixture::roundTrip()
{
    // The queue is drained first, and then the peer's round trip runs while Timer1 keeps ticking.
    return sendAll() && peer.roundTrip([this] { form->Timer1Timer(); });
}

} // namespace zorvan::test
