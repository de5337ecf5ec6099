/*
 * Decides which listed files to fetch and writes downloaded chunks into the data directory.
 * handleFiles rebuilds m_list and returns the first request; each handleChunk writes one chunk and
 * returns a request for the same name at the new offset, together with the following name. pathOf
 * maps every server name to a path or refuses it.
 */
#include "file_sync.h"

#include "protocol/content_names.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <limits>

namespace zorvan {

namespace {
Q_LOGGING_CATEGORY(lcFileSync, "zorvan.filesync")

// A server may list thousands of names; the log keeps each refused one once, up to this many.
constexpr int kLoggedNames = 500;
} // namespace

QString FileSync::pathOf(const QByteArray& name)
{
    const QString relative = ContentNames::accept(fromCp1250(name));
    if (!relative.isEmpty())
        return QDir::cleanPath(QDir(m_dir).absoluteFilePath(relative));
    // Each refused name is logged once, and only the first kLoggedNames distinct ones; the closing
    // notice fires when the set reaches exactly that size.
    if (m_logged.size() < kLoggedNames && !m_logged.contains(name)) {
        m_logged.insert(name);
        qCWarning(lcFileSync, "refused the file name %s: not content the land synchronises",
                  QByteArray(name).toPercentEncoding("/ ").constData());
        if (m_logged.size() == kLoggedNames)
            qCWarning(lcFileSync, "further refused file names are not logged");
    }
    return {};
}

QByteArray FileSync::request(qint32 offset, const QByteArray& name, const QByteArray& next)
{
    PayloadWriter w;
    w.WriteInt32(offset).WriteStr(name);
    if (!next.isEmpty())
        w.WriteStr(next);
    return w.take();
}

std::optional<QByteArray> FileSync::handleFiles(QByteArrayView payload)
{
    m_list.clear();
    int used = 0;
    PayloadReader r(payload);
    while (!r.atEnd()) {
        QByteArray name;
        qint32 checksum = 0;
        if (!r.ReadStr(name) || !r.ReadInt32(checksum))
            break;
        const QString path = pathOf(name);
        if (path.isEmpty())
            continue;
        if (QFileInfo::exists(path) && FileChecksum(path) == checksum)
            continue;
        // A name costs its length plus one byte; the first name that no longer fits ends the list,
        // even if shorter names follow.
        if (used + 1 + name.size() > kListCapacity)
            break;
        used += 1 + int(name.size());
        m_list.append(name);
    }
    if (m_list.isEmpty())
        return std::nullopt;
    return request(0, m_list.first(), m_list.size() > 1 ? m_list.at(1) : QByteArray());
}

std::optional<QByteArray> FileSync::handleChunk(QByteArrayView payload)
{
    PayloadReader r(payload);
    qint32 offset = 0;
    QByteArray name;
    if (!r.ReadInt32(offset) || !r.ReadStr(name) || offset < 0)
        return std::nullopt;
    // Only what was asked for: a refused name never reached the list.
    if (!m_list.contains(name))
        return std::nullopt;
    const QString path = pathOf(name);
    if (path.isEmpty())
        return std::nullopt;
    const QByteArrayView bytes = payload.sliced(r.cursor());
    // The next request's offset is a qint32, so a chunk ending past its maximum is refused rather
    // than wrapped.
    if (qint64(offset) + bytes.size() > std::numeric_limits<qint32>::max())
        return std::nullopt;

    QFile file(path);
    // Offset 0 starts the file afresh, creating folders and truncating; any other offset needs the
    // file already there and seekable.
    if (offset == 0) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::nullopt;
    } else {
        if (!file.exists() || !file.open(QIODevice::ReadWrite) || !file.seek(offset))
            return std::nullopt;
    }
    const qint64 written = file.write(bytes.data(), bytes.size());
    file.close();
    if (written != bytes.size() || file.error() != QFileDevice::NoError)
        return std::nullopt;

    // Names ahead of this one are done: for example, the list [a,b,c] with a chunk for b leaves
    // [b,c] and asks for b again with c as the next name.
    while (!m_list.isEmpty() && m_list.first() != name)
        m_list.removeFirst();
    const QByteArray next = m_list.size() > 1 ? m_list.at(1) : QByteArray();
    return request(offset + qint32(written), name, next);
}

} // namespace zorvan
