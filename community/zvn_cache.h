#pragma once
// A stream of mail lines cached in a file: Windows-1250 text, CR LF line ends, every line
// scrambled. The server is told how much is held (size word) and what (checksum) and sends the
// rest. The mail store derives from it and decides what a line means.
//
// Every write either lands whole or leaves the file as it was: appends are rolled back when a
// write fails part way, whole files are replaced in one rename.

#include "protocol/payload.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QFileDevice;

namespace zorvan {

class ZvnCache
{
public:
    virtual ~ZvnCache() = default;

    // Handles one plain (unscrambled) line.
    virtual void SpracujRiadok(const QByteArray& line) = 0;
    // A server update: int32 count of bytes the server thinks the cache holds, then lines.
    // False when the lines could not be stored; the cache and what it shows are then unchanged.
    virtual bool PrijmiZmeny(PayloadReader& reader);
    // Clears what is shown before the cache is rebuilt.
    virtual void VymazObsah() {}

    // Loads a cache file line by line into SpracujRiadok and the checksum; false when missing.
    bool NacitajSubor(const QString& path);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version & 0xFF; }
    // Cache size in bytes in the low 24 bits, the current format version in the top 8.
    qint32 sizeWord() const { return qint32((quint32(m_size) & 0xFFFFFF) | (quint32(m_version) << 24)); }
    qint32 checksum() const { return m_checksum; }

    // File helpers: the raw (still scrambled) lines of a file, and one line as written.
    static bool readRawLines(const QString& path, QList<QByteArray>& lines);
    static QByteArray fileLine(const QByteArray& plain);
    // A received line as it is kept: CR and LF would split it in the file, so they become blanks.
    static QByteArray oneLine(QByteArray line);

    // Appends whole lines to a file (created when missing). A last line left without its line end
    // is finished first, so nothing is glued onto it. On a failed write the file is cut back to
    // what it held. False on any failure.
    bool appendLines(const QString& path, const QList<QByteArray>& plainLines);
    // Replaces a file with these lines in one step; the old file stays when anything fails.
    bool replaceFile(const QString& path, const QList<QByteArray>& plainLines);

    // Writes stop after this many more bytes, as on a full disk (tests); negative: no limit.
    void setDiskRoom(qint64 bytes) { m_diskRoom = bytes; }

protected:
    // Writes all of data or reports failure (respecting the disk room above).
    bool writeAll(QFileDevice& file, const QByteArray& data);
    void setSize(qint64 fileSize) { m_size = fileSize; }

    QString m_fileName;
    int m_version = 1;
    qint64 m_size = 0;
    qint32 m_checksum = 0;
    qint64 m_diskRoom = -1;
};

} // namespace zorvan
