#pragma once
// Whole-list broadcasts (the members on line, the boards and matches) built once per event-loop
// turn, however many changes the turn made: a storm of board takes costs one list, not one per take.

#include <QList>
#include <QObject>
#include <functional>

namespace zorvan::server {

class ListBroadcasts : public QObject
{
    Q_OBJECT
public:
    explicit ListBroadcasts(std::function<void(qint16 type)> send, QObject* parent = nullptr);

    void mark(qint16 type);

private:
    void flush();

    std::function<void(qint16)> m_send;
    QList<qint16> m_dirty;
    bool m_queued = false;
};

} // namespace zorvan::server
