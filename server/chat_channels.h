#pragma once
// Chat groups and private talks. Every member of a channel sees it under the same tab caption:
// a group under its name, a private talk under "opener", character 6, "partner" — the form the
// moderator console addresses, sending its line under both orders of the two nicks.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

namespace zorvan::server {

class ChatChannels
{
public:
    enum Kind : char
    {
        Public = 1,
        Secret = 2,
        Private = 3
    };

    struct Channel
    {
        QByteArray caption;
        Kind kind = Public;
        QList<qint32> members;
    };

    struct Opened
    {
        QByteArray caption;
        Kind kind = Public;
        bool created = false;
        QList<qint32> added; // members who must be told to open the tab
    };

    // Joins the group whose name matches (blanks removed, upper case), or creates it with this kind.
    // Nothing when the name is unusable or the member is in that group already.
    std::optional<Opened> joinGroup(qint32 member, QByteArrayView name, Kind kind);
    // Opens the private talk of the two, or brings back whichever of them had left it.
    std::optional<Opened> openPrivate(qint32 member, QByteArrayView memberNick, qint32 partner,
                                      QByteArrayView partnerNick);
    bool leave(qint32 member, QByteArrayView caption);
    void leaveAll(qint32 member);

    const Channel* find(QByteArrayView caption) const;
    bool hasGroup(QByteArrayView name) const { return m_groupKeys.contains(groupKey(name)); }
    bool isMember(qint32 member, QByteArrayView caption) const;
    int count() const { return int(m_channels.size()); }

    static QByteArray groupKey(QByteArrayView name);
    static constexpr char kPairSeparator = 6;

private:
    void removeIfEmpty(const QByteArray& caption);

    QHash<QByteArray, Channel> m_channels;     // by exact caption
    QHash<QByteArray, QByteArray> m_groupKeys; // group key -> caption
};

} // namespace zorvan::server
