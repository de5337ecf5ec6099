/*
 * Reads and writes the scrambled line file behind ZvnCache. Loading splits the file into raw
 * lines, passes each through ScrambleText and feeds the result to the checksum and SpracujRiadok.
 * A server update stores its lines first, by appending them or by replacing the file, and only
 * then feeds the same lines through the same path. Each write goes through writeAll, so the
 * disk-room limit applies to appends and replacements alike.
 */
#include "zvn_cache.h"

#include "protocol/text_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

namespace zorvan {

bool ZvnCache::readRawLines(const QString& path, QList<QByteArray>& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // A file that ends with its line end splits with an empty last piece: "a\r\nb\r\n" gives
    // "a\r", "b\r", "" and finally "a", "b"; an empty file gives no lines.
    lines = all.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return true;
}

QByteArray ZvnCache::fileLine(const QByteArray& plain)
{
    return ScrambleText(plain) + "\r\n";
}

QByteArray ZvnCache::oneLine(QByteArray line)
{
    // The length stays the same: "a\r\nb" becomes "a  b".
    for (char& ch : line)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    return line;
}

bool ZvnCache::writeAll(QFileDevice& file, const QByteArray& data)
{
    QByteArrayView part = data;
    bool full = false;
    // With room 10 and 25 bytes, only 10 are written, the room drops to 0 and the result is false.
    if (m_diskRoom >= 0 && m_diskRoom < part.size()) {
        part = part.first(m_diskRoom);
        full = true;
    }
    const qint64 written = file.write(part.data(), part.size());
    if (m_diskRoom >= 0 && written > 0)
        m_diskRoom -= written;
    return !full && written == data.size();
}

bool ZvnCache::appendLines(const QString& path, const QList<QByteArray>& plainLines)
{
    QFile file(path);
    const bool existed = file.exists();
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 before = file.size();
    QByteArray out;
    // The last one or two bytes decide what finishes an unended line: "abc" gets CR LF first,
    // "abc\r" gets only LF.
    if (before > 0) {
        const qint64 tailSize = qMin<qint64>(before, 2);
        QByteArray tail;
        if (file.seek(before - tailSize))
            tail = file.read(tailSize);
        // A failed tail read stops before anything is written.
        if (tail.size() != tailSize)
            return false;
        if (!tail.endsWith('\n'))
            out += tail.endsWith('\r') ? QByteArray("\n") : QByteArray("\r\n");
    }
    for (const QByteArray& line : plainLines)
        out += fileLine(line);
    // The steps short-circuit in order, and fsync puts the data on the disk before success is
    // reported.
    bool ok = file.seek(before) && writeAll(file, out) && file.flush();
    ok = ok && ::fsync(file.handle()) == 0;
    if (!ok) {
        // Cut back whatever part of the lines reached the file.
        file.resize(before);
        file.close();
        if (!existed)
            file.remove();
        return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

bool ZvnCache::replaceFile(const QString& path, const QList<QByteArray>& plainLines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QByteArray& line : plainLines)
        out += fileLine(line);
    // QSaveFile commits nothing after cancelWriting; the temporary file is dropped and the old
    // file stays.
    if (!writeAll(file, out)) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

bool ZvnCache::NacitajSubor(const QString& path)
{
    // The path is kept even when loading fails, so later updates write to it.
    m_fileName = path;
    QList<QByteArray> lines;
    if (path.isEmpty() || !QFileInfo::exists(path) || !readRawLines(path, lines))
        return false;
    const qint64 size = QFileInfo(path).size();
    for (const QByteArray& raw : lines) {
        const QByteArray line = ScrambleText(raw);
        AddTextBytes(line, m_checksum);
        SpracujRiadok(line);
    }
    setSize(size);
    return true;
}

bool ZvnCache::PrijmiZmeny(PayloadReader& reader)
{
    qint32 serverCount = 0;
    // Without a count nothing is read or changed, and this counts as success.
    if (!reader.ReadInt32(serverCount))
        return true;
    QList<QByteArray> lines;
    QByteArray line;
    while (!reader.atEnd() && reader.ReadStr(line))
        lines.append(oneLine(line));

    const QFileInfo info(m_fileName);
    bool appended = false;
    // Example: a 1200-byte file with a server count of 1500 is appended to; at 1600 bytes it is
    // replaced. The probe open sends an unwritable file down the replace path.
    if (info.exists() && info.size() <= serverCount) {
        QFile probe(m_fileName);
        if (probe.open(QIODevice::ReadWrite)) {
            probe.close();
            if (!appendLines(m_fileName, lines))
                return false; // nothing reached the file: nothing is counted or shown
            appended = true;
        }
    }
    if (!appended) {
        // Missing, unusable, or holding more than the server counts (stale): rebuilt from the
        // lines that follow. The old cache stays until the new one is complete.
        if (!replaceFile(m_fileName, lines))
            return false;
        // info describes the old file, so only a cache that held more than the server counts
        // clears what is shown; the checksum restarts because the file now holds only these lines.
        if (info.exists() && info.size() > serverCount)
            VymazObsah();
        m_checksum = 0;
    }
    for (const QByteArray& l : lines) {
        AddTextBytes(l, m_checksum);
        SpracujRiadok(l);
    }
    // The size is read back from the file, so CR LF ends and any finished last line are counted.
    setSize(QFileInfo(m_fileName).size());
    return true;
}

} // namespace zorvan
