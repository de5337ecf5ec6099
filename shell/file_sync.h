#pragma once
// Fetching the files the server lists: which are missing or changed, and writing the chunks as
// they come. Every name stays inside the data directory; a name that would leave it, or that
// names one of the client's own files, is neither listed nor written.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace zorvan {

class FileSync
{
public:
    // Room of the download list, counted as the strings it holds (length byte + name).
    static constexpr int kListCapacity = 65000;

    explicit FileSync(QString dir) : m_dir(std::move(dir)) {}

    // Files: rebuilds the list; the DownLoadF request to send, or nothing when all files are current.
    std::optional<QByteArray> handleFiles(QByteArrayView payload);
    // DownLoadF: writes the chunk; the next request, or nothing after a bad chunk or a file error.
    std::optional<QByteArray> handleChunk(QByteArrayView payload);

    const QList<QByteArray>& DownloadList() const { return m_list; }
    // The client's own files (settings, "version.dat", the publisher key, the programs and the
    // update package), by their path relative to the data directory: never listed nor written.
    static bool isProtected(const QString& relativePath);
    // Request payload: int32 offset, name, and the next name when there is one.
    static QByteArray request(qint32 offset, const QByteArray& name, const QByteArray& next);

private:
    QString pathOf(const QByteArray& name) const;

    QString m_dir;
    QList<QByteArray> m_list;
};

} // namespace zorvan
