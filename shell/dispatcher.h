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

class ClientContext;

class Dispatcher : public QObject
{
    Q_OBJECT
public:
    // The reader starts at the payload's first byte; a handler stops as soon as a Read* fails.
    using Handler = std::function<void(const Packet& packet, PayloadReader& reader)>;

    explicit Dispatcher(ClientContext& context);

    // The one owner of a message type; a later call replaces the earlier owner.
    void route(qint16 type, Handler handler);
    // Side effects that run after the owner (or alone when there is no owner), in the order added,
    // each with its own reader from the payload's start.
    void after(qint16 type, Handler handler);
    bool hasRoute(qint16 type) const { return m_routes.contains(type); }

    // Ack step, Ack stop, status line, then the route. Types outside 0..76 are ignored.
    void Dispatch(const Packet& packet);

Q_SIGNALS:
    // " Povel:" followed by the message name, for status panel 0.
    void statusText(const QString& text);

private:
    ClientContext& m_context;
    QHash<qint16, Handler> m_routes;
    QHash<qint16, QList<Handler>> m_after;
};

} // namespace zorvan
