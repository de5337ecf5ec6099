#include "zvn_cache.h"

#include "protocol/text_helpers.h"

#include <QFile>
#include <QFileInfo>

namespace zorvan {

bool ZvnCache::readRawLines(const QString& path, QList<QByteArray>& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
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

void ZvnCache::setSizeWord(qint64 fileSize)
{
    m_sizeWord = qint32(quint32(fileSize) | (quint32(m_version) << 24));
}

bool ZvnCache::NacitajSubor(const QString& path)
{
    m_fileName = path;
    QList<QByteArray> lines;
    if (!QFileInfo::exists(path) || !readRawLines(path, lines))
        return false;
    const qint64 size = QFileInfo(path).size();
    for (const QByteArray& raw : lines) {
        const QByteArray line = ScrambleText(raw);
        AddTextBytes(line, m_checksum);
        SpracujRiadok(line);
    }
    setSizeWord(size);
    return true;
}

void ZvnCache::PrijmiZmeny(PayloadReader& reader)
{
    qint32 serverCount = 0;
    if (!reader.ReadInt32(serverCount))
        return;
    QFile file(m_fileName);
    bool open = false;
    if (file.exists()) {
        if (file.size() > serverCount) {
            // The server holds less than we do: our copy is stale, start again from its lines.
            open = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            VymazObsah();
            m_checksum = 0;
        } else {
            open = file.open(QIODevice::WriteOnly | QIODevice::Append);
        }
    }
    if (!open) {
        file.close();
        open = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        m_checksum = 0;
    }
    QByteArray line;
    while (!reader.atEnd() && reader.ReadStr(line)) {
        AddTextBytes(line, m_checksum);
        if (open)
            file.write(fileLine(line));
        SpracujRiadok(line);
    }
    file.close();
    setSizeWord(QFileInfo(m_fileName).size());
}

} // namespace zorvan
