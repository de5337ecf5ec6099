#pragma once
// Routes every received packet to its owner. The shell installs its own routes at start-up and
// each feature adds the routes of the messages it owns from its install() function.

#include "protocol/payload.h"
#include "protocol/wire.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

namespace zorvan {

class TSession;
struct RemoteCommand;

class Dispatcher : public QObject
{
    Q_OBJECT
public:
    // The reader starts at the payload's first byte; a handler stops as soon as a Read* fails.
    using Handler = std::function<void(const Packet& packet, PayloadReader& reader)>;

    // memberNumber gives the MemberField of acknowledgements (the member's number at that moment).
    Dispatcher(TSession& session, std::function<qint32()> memberNumber);

    // The one owner of a message type; a later call replaces the earlier owner.
    void route(qint16 type, Handler handler);
    // Side effects that run after the owner (or alone when there is no owner), in the order added,
    // each with its own reader from the payload's start.
    void after(qint16 type, Handler handler);
    // Runs before the owner, in the order added, each with its own reader: for what must happen
    // even while the owner holds a modal box open (calling the member back, preparing folders).
    void before(qint16 type, Handler handler);

    // Remote commands that are not a plain window (the board-game offers 12, 29, 43, ...): the
    // handler gets the command and the reader at offset 280. Takes precedence over the registry.
    using RemoteHandler =
        std::function<void(const Packet& packet, const RemoteCommand& command, PayloadReader& reader)>;
    void routeRemote(qint16 command, RemoteHandler handler);
    RemoteHandler remoteRoute(qint16 command) const { return m_remote.value(command); }

    // Ack step, Ack stop, status line, then the route. Types outside 0..76 are ignored.
    void Dispatch(const Packet& packet);

Q_SIGNALS:
    // " Povel:" followed by the message name, for status panel 0.
    void statusText(const QString& text);

private:
    TSession& m_session;
    std::function<qint32()> m_memberNumber;
    QHash<qint16, Handler> m_routes;
    QHash<qint16, QList<Handler>> m_after;
    QHash<qint16, QList<Handler>> m_before;
    QHash<qint16, RemoteHandler> m_remote;
};

} // namespace zorvan
