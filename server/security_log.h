#pragma once
// The operator's record of hostile traffic: bursts of failed logins, limits hit, results refused,
// connections dropped. One line each: UTC time, event, address, nick, a short detail; never a
// password or a hash. Lines are appended to a file (or standard error) and flushed once per turn
// of the event loop; a flood of events is summarised instead of written line by line.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QString>

namespace zorvan::server {

class SecurityLog : public QObject
{
    Q_OBJECT
public:
    explicit SecurityLog(QObject* parent = nullptr);
    ~SecurityLog() override;

    // "-": standard error; a path: that file, appended to and readable by its owner only;
    // empty: no log.
    bool open(const QString& target, QString* error = nullptr);
    bool isOpen() const { return m_file.isOpen(); }

    void note(const char* event, const QHostAddress& address, const QByteArray& nick, const QString& detail = {});
    // Lines written so far (tests).
    int written() const { return m_written; }

private:
    void flushSoon();
    void write(const QByteArray& line);

    QFile m_file;
    QElapsedTimer m_clock;
    qint64 m_windowStart = 0;
    int m_inWindow = 0;
    int m_suppressed = 0;
    int m_written = 0;
    bool m_flushQueued = false;
};

} // namespace zorvan::server
