#pragma once
// A stream of mail lines cached in a file: Windows-1250 text, CR LF line ends, every line
// scrambled. The server is told how much is held (size word) and what (checksum) and sends the
// rest. The mail store derives from it and decides what a line means.

#include "protocol/payload.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zorvan {

class ZvnCache
{
public:
    virtual ~ZvnCache() = default;

    // Handles one plain (unscrambled) line.
    virtual void SpracujRiadok(const QByteArray& line) = 0;
    // A server update: int32 count of bytes the server thinks the cache holds, then lines.
    virtual void PrijmiZmeny(PayloadReader& reader);
    // Clears what is shown before the cache is rebuilt.
    virtual void VymazObsah() {}

    // Loads a cache file line by line into SpracujRiadok and the checksum; false when missing.
    bool NacitajSubor(const QString& path);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version & 0xFF; }
    // Cache size in bytes in the low 24 bits, format version in the top 8.
    qint32 sizeWord() const { return m_sizeWord; }
    qint32 checksum() const { return m_checksum; }

    // File helpers: the raw (still scrambled) lines of a file, and one line as written.
    static bool readRawLines(const QString& path, QList<QByteArray>& lines);
    static QByteArray fileLine(const QByteArray& plain);

protected:
    void setSizeWord(qint64 fileSize);

    QString m_fileName;
    int m_version = 1;
    qint32 m_sizeWord = 0;
    qint32 m_checksum = 0;
};

} // namespace zorvan
