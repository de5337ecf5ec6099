#pragma once
// Fetching the files the server lists: which are missing or changed, and writing the chunks as
// they come. Only content is taken (protocol/content_names.h): a name that would leave the data
// directory, names a program, library, script, plugin folder, hidden file or one of the client's
// own files is neither asked for nor written, and the rest of the list goes on without it.
// A chunk is written only for a name the client asked for.

#include <QByteArray>
#include <QList>
#include <QSet>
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
    // DownLoadF: writes the chunk; the next request, or nothing after a bad chunk, a name that was
    // not asked for or a file error.
    std::optional<QByteArray> handleChunk(QByteArrayView payload);

    const QList<QByteArray>& DownloadList() const { return m_list; }
    // Request payload: int32 offset, name, and the next name when there is one.
    static QByteArray request(qint32 offset, const QByteArray& name, const QByteArray& next);

private:
    // The absolute path for a name the server sent, or empty when it is refused (logged once).
    QString pathOf(const QByteArray& name);

    QString m_dir;
    QList<QByteArray> m_list;
    QSet<QByteArray> m_logged;
};

} // namespace zorvan
