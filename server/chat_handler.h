#pragma once
// Talk: the main room and its history, private lines, groups and private talks, and the
// moderators' important messages.

#include "chat_channels.h"
#include "server_context.h"

#include "protocol/wire.h"

#include <QList>

namespace zorvan::server {

class LandHandler;

class ChatHandler
{
public:
    ChatHandler(ServerContext& context, LandHandler& land) : m_context(context), m_land(land) {}

    ChatChannels& channels() { return m_channels; }
    const ChatChannels& channels() const { return m_channels; }

    void handleChat(ServerConnection* c, const Packet& p);
    void handleIcq(ServerConnection* c, const Packet& p);
    void handleChannel(ServerConnection* c, const Packet& p);
    void handleMessage(ServerConnection* c, const Packet& p);

    // "nick: Prihlásenie" and the like, to everyone and into the history.
    void presence(ServerConnection* c, const char* event);
    QByteArray historyPayload() const;

private:
    // A member a moderator muted gets a notice instead of a line; true when that happened.
    bool refuseMuted(ServerConnection* c);

    ServerContext& m_context;
    LandHandler& m_land;
    ChatChannels m_channels;
    QList<QByteArray> m_history;
};

} // namespace zorvan::server
