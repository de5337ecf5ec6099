#pragma once
// Where each message a client sends goes: one handler of one subsystem per type, with what the
// request may ask of others (the rate bucket it counts against). Every limit on what members send
// is applied here, in one place, before any handler runs.

#include "rate_limits.h"

#include "protocol/wire.h"

#include <functional>
#include <optional>
#include <vector>

namespace zorvan::server {

class ServerConnection;

class RouteTable
{
public:
    using Handler = std::function<void(ServerConnection*, const Packet&)>;
    // The bucket a request counts against, or none (a request that costs nobody else anything).
    using Limit = std::function<std::optional<RateLimits::Kind>(ServerConnection*, const Packet&)>;

    enum Flag : unsigned
    {
        // MemberField must be the sender's own number; any other is refused.
        CarriesMember = 1,
        // Acted on before login too.
        BeforeLogin = 2,
    };

    struct Route
    {
        const char* subsystem = nullptr;
        unsigned flags = 0;
        Limit limit;
        Handler handle;
    };

    void add(qint16 type, const char* subsystem, unsigned flags, Limit limit, Handler handle)
    {
        if (type < 0)
            return;
        if (size_t(type) >= m_routes.size())
            m_routes.resize(size_t(type) + 1);
        m_routes[size_t(type)] = Route{subsystem, flags, std::move(limit), std::move(handle)};
    }

    const Route* find(qint16 type) const
    {
        if (type < 0 || size_t(type) >= m_routes.size() || !m_routes[size_t(type)].handle)
            return nullptr;
        return &m_routes[size_t(type)];
    }

    static Limit always(RateLimits::Kind kind)
    {
        return [kind](ServerConnection*, const Packet&) { return std::optional<RateLimits::Kind>(kind); };
    }

private:
    std::vector<Route> m_routes;
};

} // namespace zorvan::server
