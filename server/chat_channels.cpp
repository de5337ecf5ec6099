/*
 * Keeps chat groups and private talks by exact tab caption, with a second map from each group's
 * folded key to its caption. joinGroup and openPrivate create channels on first use and report
 * which members must open the tab. leave and leaveAll remove members, and removeIfEmpty drops an
 * empty channel together with its group key, which keeps both maps in step.
 */
#include "chat_channels.h"

#include "protocol/cp1250.h"
#include "protocol/text_helpers.h"

namespace zorvan::server {

QByteArray ChatChannels::groupKey(QByteArrayView name)
{
    return upperCp1250(RemoveSpaces(name));
}

std::optional<ChatChannels::Opened> ChatChannels::joinGroup(qint32 member, QByteArrayView name, Kind kind)
{
    // Control characters would clash with the separators of chat lines and private captions.
    for (char c : name)
        if (quint8(c) < 32)
            return std::nullopt;
    const QByteArray key = groupKey(name);
    if (key.isEmpty())
        return std::nullopt;
    Opened result;
    auto it = m_groupKeys.constFind(key);
    // The first joiner creates the group, and its caption keeps the name exactly as that member
    // typed it; later joiners see that caption whatever spelling they used.
    if (it == m_groupKeys.constEnd()) {
        Channel c;
        c.caption = name.toByteArray();
        c.kind = kind;
        m_groupKeys.insert(key, c.caption);
        // The iterator was end(), so it is looked up again to point at the stored caption.
        it = m_groupKeys.constFind(key);
        m_channels.insert(c.caption, c);
        result.created = true;
    }
    // Each group key maps to a caption that exists in m_channels, so this finds the channel rather
    // than inserting a blank one.
    Channel& channel = m_channels[*it];
    if (channel.members.contains(member))
        return std::nullopt;
    channel.members.append(member);
    result.caption = channel.caption;
    result.kind = channel.kind;
    result.added = {member};
    return result;
}

std::optional<ChatChannels::Opened> ChatChannels::openPrivate(qint32 member, QByteArrayView memberNick,
                                                              qint32 partner, QByteArrayView partnerNick)
{
    if (member == partner || memberNick.isEmpty() || partnerNick.isEmpty())
        return std::nullopt;
    const QByteArray sep(1, kPairSeparator);
    // Jano opening a talk with Fero makes "Jano", separator, "Fero". When Fero later opens one
    // with Jano, that caption already exists and is reused, so both orders reach one talk.
    const QByteArray mine = memberNick.toByteArray() + sep + partnerNick.toByteArray();
    const QByteArray theirs = partnerNick.toByteArray() + sep + memberNick.toByteArray();
    Opened result;
    result.kind = Private;
    QByteArray caption = m_channels.contains(theirs) ? theirs : mine;
    if (!m_channels.contains(caption)) {
        Channel c;
        c.caption = caption;
        c.kind = Private;
        m_channels.insert(caption, c);
        result.created = true;
    }
    Channel& channel = m_channels[caption];
    for (qint32 m : {member, partner}) {
        if (!channel.members.contains(m)) {
            channel.members.append(m);
            result.added.append(m);
        }
    }
    if (result.added.isEmpty())
        return std::nullopt;
    result.caption = caption;
    return result;
}

bool ChatChannels::leave(qint32 member, QByteArrayView caption)
{
    auto it = m_channels.find(caption.toByteArray());
    if (it == m_channels.end() || !it->members.removeOne(member))
        return false;
    removeIfEmpty(it->caption);
    return true;
}

void ChatChannels::leaveAll(qint32 member)
{
    QList<QByteArray> emptied;
    // Empty channels are only collected here and erased afterwards, because removing them from the
    // hash while iterating it would break the loop.
    for (Channel& c : m_channels) {
        c.members.removeAll(member);
        if (c.members.isEmpty())
            emptied.append(c.caption);
    }
    for (const QByteArray& caption : emptied)
        removeIfEmpty(caption);
}

void ChatChannels::removeIfEmpty(const QByteArray& caption)
{
    auto it = m_channels.find(caption);
    if (it == m_channels.end() || !it->members.isEmpty())
        return;
    // Private talks never enter m_groupKeys, so only groups have a key to remove.
    if (it->kind != Private)
        m_groupKeys.remove(groupKey(caption));
    m_channels.erase(it);
}

const ChatChannels::Channel* ChatChannels::find(QByteArrayView caption) const
{
    auto it = m_channels.constFind(caption.toByteArray());
    return it == m_channels.constEnd() ? nullptr : &*it;
}

bool ChatChannels::isMember(qint32 member, QByteArrayView caption) const
{
    const Channel* c = find(caption);
    return c && c->members.contains(member);
}

} // namespace zorvan::server
