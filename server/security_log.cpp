/*
 * Writes one line per noted event to the opened target, limited by fixed 10-second windows timed
 * on a monotonic clock started at construction. The first 50 notes of a window are written and the
 * rest are only counted. That count goes out as one suppressed line, written by the first note of
 * a later window, so after a quiet spell it stays unwritten until the next note arrives. Each
 * write queues at most one flush for the event loop.
 */
#include "security_log.h"

#include "protocol/cp1250.h"

#include <QDateTime>
#include <QMetaObject>
#include <cstdio>

namespace zorvan::server {

namespace {
// Lines per window before the rest of the window is only counted.
constexpr int kLinesPerWindow = 50;
constexpr qint64 kWindowMs = 10000;

// A member's nick or a detail on one line: no control characters, no blanks that split fields.
QByteArray field(const QString& text, int room)
{
    // Cuts to room characters before replacing, so a 60-character nick keeps 40. An empty result
    // becomes - so every line keeps its five blank-separated fields.
    QString out;
    for (const QChar ch : text.left(room))
        out.append(ch.isPrint() && !ch.isSpace() ? ch : QLatin1Char('_'));
    return out.isEmpty() ? QByteArrayLiteral("-") : out.toUtf8();
}
} // namespace

SecurityLog::SecurityLog(QObject* parent) : QObject(parent)
{
    m_clock.start();
}

SecurityLog::~SecurityLog()
{
    if (m_file.isOpen())
        m_file.flush();
}

bool SecurityLog::open(const QString& target, QString* error)
{
    if (m_file.isOpen())
        m_file.close();
    if (target.isEmpty())
        return true;
    if (target != QLatin1String("-"))
        m_file.setFileName(target);
    // For - the existing standard error handle is wrapped; no file name is set and no permissions
    // are changed.
    const bool ok = target == QLatin1String("-")
                        ? m_file.open(stderr, QIODevice::WriteOnly | QIODevice::Append)
                        : m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok && target != QLatin1String("-"))
        m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ok && error)
        *error = m_file.errorString();
    return ok;
}

void SecurityLog::note(const char* event, const QHostAddress& address, const QByteArray& nick, const QString& detail)
{
    if (!m_file.isOpen())
        return;
    const qint64 now = m_clock.elapsed();
    if (now - m_windowStart >= kWindowMs) {
        if (m_suppressed > 0)
            write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + " suppressed - - " +
                  QByteArray::number(m_suppressed) + "_more_events\n");
        m_windowStart = now;
        m_inWindow = 0;
        m_suppressed = 0;
    }
    // The count goes on past the limit: the 51st note of a window is counted as suppressed, not
    // written.
    if (++m_inWindow > kLinesPerWindow) {
        ++m_suppressed;
        return;
    }
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    // An IPv4-mapped IPv6 peer is shown as plain IPv4, the same form addressKeyOf gives.
    const QString where = address.isNull() ? QStringLiteral("-") : v4 ? QHostAddress(ip4).toString() : address.toString();
    write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + ' ' + event + ' ' + where.toLatin1() +
          ' ' + field(fromCp1250(nick), 40) + ' ' + field(detail, 120) + '\n');
}

void SecurityLog::write(const QByteArray& line)
{
    m_file.write(line);
    ++m_written;
    flushSoon();
}

void SecurityLog::flushSoon()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushQueued = false;
            // The file may have been closed by a reopen before the queued call runs.
            if (m_file.isOpen())
                m_file.flush();
        },
        Qt::QueuedConnection);
}

} // namespace zorvan::server
