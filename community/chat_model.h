#pragma once
// One chat tab's lines. A new line goes straight to its place in the order, so a room with
// thousands of lines costs a binary search and a short index shift per line, never a full sort.
// A list keeps the newest kScrollBack lines: a client left in a busy room all day stays small.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace zorvan {

struct ChatLine
{
    QString text;           // column "Klábos": the line without its channel prefix
    QString time;           // column "Time" as the codec formats it
    int face = -1;          // index into the face icons
    bool isPrivate = false; // ICQ lines are shown ghosted
    // Sort keys derived from text and time once, when the line arrives.
    QByteArray textKey;
    qint64 timeKey = 0;
    qint64 serial = 0; // arrival order: ties keep it
};

// The ordering shared by every tab of one chat window: the descending flag is the window's.
struct ChatOrder
{
    bool descending = false;
};

class ChatModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class SortType
    {
        Text,
        Data
    };
    enum Column
    {
        ColumnText = 0,
        ColumnTime = 1
    };
    // Extra data for a role the model does not answer itself (icons, the ghosted colour).
    using RoleProvider = std::function<QVariant(const ChatLine& line, int column, int role)>;

    // Lines a list keeps; the one that arrived first goes when a new one would exceed it.
    static constexpr int kScrollBack = 2000;

    explicit ChatModel(ChatOrder& order, QObject* parent = nullptr);

    // Adds a received line at the place the current order gives it and returns its row (after
    // the oldest line made room for it).
    int addLine(const QString& text, const QString& time, int face, bool isPrivate);
    // A header click: switch to this column's order, or toggle the window's descending flag when
    // the list is already ordered by it. Re-sorts this list.
    void ChatikColumnClick(int column);
    // Full re-sort under the current order (ties in arrival order).
    void resort();
    // Drops the lines the predicate picks (an ignored member's); returns how many went.
    int removeLinesIf(const std::function<bool(const ChatLine&)>& pick);

    SortType sortType() const { return m_sortType; }
    // A new tab starts with the main room's order.
    void setSortType(SortType type);
    const ChatLine& line(int row) const { return m_lines.at(m_order.at(row)); }
    int lineCount() const { return int(m_order.size()); }
    void setRoleProvider(RoleProvider provider) { m_roles = std::move(provider); }

    // ChatikCompare: <0, 0 or >0 for two lines under a sort type, without the descending flag.
    static int ChatikCompare(const ChatLine& a, const ChatLine& b, SortType type);
    // Captions compare with a-z in upper case only; accented letters stay as they are.
    static QByteArray textKey(const QString& text);
    // Seconds of the time text (kNoTimeKey for a text that is no date-time); a line whose time
    // cannot be read compares equal to every other line by time.
    static qint64 timeKey(const QString& time);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool before(int a, int b) const;
    // Drops the line that arrived first.
    void dropOldest();

    ChatOrder& m_shared;
    SortType m_sortType = SortType::Data;
    bool m_sortedDescending = false; // the flag the rows are ordered under now
    QList<ChatLine> m_lines;         // arrival order: appended at the end, dropped from the front
    QList<int> m_order;              // row -> index into m_lines
    qint64 m_nextSerial = 0;
    RoleProvider m_roles;
};

} // namespace zorvan
