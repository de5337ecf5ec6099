/*
 * Keeps the task file and the member's cell file in step with the NabojTasks model. loadTasks and
 * receive pass each line through ScrambleText, the checksum and processLine, then set the request
 * word from the file size and task-set version. loadCells copies stored marks into the model's
 * cell bytes, and saveCells writes the header, those bytes and any stored bytes beyond them.
 * m_cellsKnown marks how far the model's cells are settled, so readNewCells fills only cells past
 * it.
 */
#include "naboj_files.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zorvan {

namespace {

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Only commit() replaces the target; after a failed open or short write, the QSaveFile
    // destructor discards the temporary file and the old file stays.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QString upperNick(QByteArrayView nick)
{
    return fromCp1250(nick).toUpper();
}

} // namespace

NabojFiles::NabojFiles(QString programDir, QString nickDir, QByteArray nick)
    : m_programDir(std::move(programDir)), m_nickDir(std::move(nickDir)), m_nick(std::move(nick))
{
}

QString NabojFiles::taskPath() const
{
    return QDir(m_programDir).filePath(taskFileName());
}

QString NabojFiles::cellPath() const
{
    return m_nickDir.isEmpty() ? QString() : QDir(m_nickDir).filePath(cellFileName());
}

void NabojFiles::setRequestWord(qint64 size, quint8 version)
{
    // A 1000-byte file of version 3 gives 1000 | 3 << 24 = 0x030003E8.
    m_requestWord = qint32((quint32(size) & 0xFFFFFFu) | (quint32(version) << 24));
}

void NabojFiles::loadTasks(NabojTasks& tasks)
{
    tasks.clear();
    // Without a task file the model stays empty, and word 0 asks the server for the whole set.
    m_requestWord = 0;
    QFile file(taskPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        QByteArrayView line(all.constData() + start, end - start);
        // Lines end in \r\n as receive writes them; a last line without a break is still read, and
        // a trailing break adds no empty line.
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray plain = ScrambleText(line);
        AddTextBytes(plain, tasks.checksum);
        tasks.processLine(plain);
        start = end + 1;
    }
    setRequestWord(all.size(), tasks.version);
}

bool NabojFiles::receive(QByteArrayView payload, NabojTasks& tasks, QString* error)
{
    PayloadReader r(payload);
    qint32 offset = 0;
    // A payload too short for the offset is ignored and counts as success.
    if (!r.ReadInt32(offset))
        return true;
    QList<QByteArray> lines;
    QByteArray line;
    while (!r.atEnd() && r.ReadStr(line))
        lines.append(line);

    QByteArray content;
    QFile file(taskPath());
    qint64 size = 0;
    bool readable = false;
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        size = file.size();
        content = file.readAll();
        // A short read counts as no file, so only an answer at offset 0 is then taken.
        readable = content.size() == size;
        file.close();
    }
    if (!readable) {
        content.clear();
        size = 0;
    }
    // Lines continue either the whole copy or nothing. An answer to a request whose word is
    // already out of date (a second click before the first answer came) would otherwise be
    // taken for a rebuild and leave only its tail lines.
    if (offset != 0 && offset != size) {
        if (!readable)
            m_requestWord = 0; // the next request asks for everything
        return true;
    }
    if (offset == 0) {
        // The whole copy comes again (the server found ours outdated or damaged): the marks stay.
        content.clear();
        tasks.clearTasks();
    }

    for (const QByteArray& received : std::as_const(lines)) {
        AddTextBytes(received, tasks.checksum);
        // A line break inside a line would split it in two when the file is read again.
        QByteArray stored = received;
        stored.replace('\r', ' ').replace('\n', ' ');
        content += ScrambleText(stored) + "\r\n";
        tasks.processLine(received);
    }
    const bool written = writeWhole(taskPath(), content, error);
    // After a failed write, the word follows the file still on disk, so the next request's offset
    // matches what that file holds.
    setRequestWord(written ? content.size() : QFileInfo(taskPath()).size(), tasks.version);
    // Called after processLine, so the cells of crosswords that just arrived exist.
    readNewCells(tasks);
    return written;
}

QByteArray NabojFiles::cellHeader(const QByteArray& nick)
{
    const QByteArray name = nick.left(10);
    // Eleven bytes: a length byte, then the scrambled nick, zero padded; nick "abc" fills bytes 1
    // to 3 and leaves 4 to 10 zero.
    QByteArray header(kCellHeader, '\0');
    header[0] = char(name.size());
    const QByteArray scrambled = ScrambleText(name);
    for (qsizetype i = 0; i < scrambled.size(); ++i)
        header[1 + i] = scrambled.at(i);
    return header;
}

QByteArray NabojFiles::headerNick(QByteArrayView header)
{
    if (header.size() < kCellHeader)
        return {};
    // The clamp keeps a damaged length byte from reading past the eleven header bytes.
    const int length = qMin(10, int(quint8(header[0])));
    return ScrambleText(header.sliced(1, length));
}

QByteArray NabojFiles::storedCells() const
{
    const QString path = cellPath();
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(kCellHeader);
    // Nicks are compared ignoring case, over the first 10 bytes only, as cellHeader stores them.
    if (header.size() < kCellHeader || upperNick(headerNick(header)) != upperNick(m_nick.left(10)))
        return {};
    return file.readAll();
}

void NabojFiles::loadCells(NabojTasks& tasks)
{
    QByteArray& cells = tasks.cells();
    m_cellsKnown = cells.size();
    const QString older = QDir(m_programDir).filePath(cellFileName());
    // The older file is taken over only while logged in: its marks go into the model, the model is
    // marked dirty, and the older file is deleted only after the new one is written. The
    // new-layout file is then not read.
    if (!m_nickDir.isEmpty() && QFileInfo::exists(older)) {
        QFile file(older);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray states = file.readAll();
            file.close();
            cells.replace(0, qMin(states.size(), cells.size()), states.left(cells.size()));
            tasks.cellsDirty = true;
            // Marks beyond the crosswords known so far go over too.
            if (writeCells(tasks, states))
                QFile::remove(older);
        }
        return;
    }
    const QString path = cellPath();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(m_nickDir);
        // An empty file has no header, so storedCells reads it as holding no marks.
        writeWhole(path, {}, nullptr);
        return;
    }
    const QByteArray states = storedCells();
    // A shorter file fills only the leading cells and leaves the rest as the model had them; bytes
    // past the model's cells are not copied here.
    cells.replace(0, qMin(states.size(), cells.size()), states.left(cells.size()));
}

void NabojFiles::readNewCells(NabojTasks& tasks)
{
    QByteArray& cells = tasks.cells();
    if (cells.size() <= m_cellsKnown)
        return;
    // Cells of crosswords that have just arrived: the file may already hold their marks.
    const QByteArray states = storedCells();
    // With 200 cells known and 300 now, cells 200 to 299 take file bytes wherever the file has
    // them.
    for (qsizetype i = m_cellsKnown; i < cells.size() && i < states.size(); ++i)
        cells[i] = states.at(i);
    m_cellsKnown = cells.size();
}

bool NabojFiles::writeCells(NabojTasks& tasks, const QByteArray& stored, QString* error)
{
    const QString path = cellPath();
    if (path.isEmpty())
        return false;
    QByteArray states = tasks.cells();
    // The file may know more crosswords than the tasks read so far: their marks are kept.
    if (stored.size() > states.size())
        states += stored.mid(states.size());
    QDir().mkpath(m_nickDir);
    if (!writeWhole(path, cellHeader(m_nick) + states, error))
        return false;
    tasks.cellsDirty = false;
    // Cells just written count as settled, so readNewCells will not overwrite them.
    m_cellsKnown = qMax(m_cellsKnown, tasks.cells().size());
    return true;
}

bool NabojFiles::saveCells(NabojTasks& tasks, QString* error)
{
    // Rereading the stored cells first keeps the marks for crosswords the model does not know yet.
    return writeCells(tasks, storedCells(), error);
}

} // namespace zorvan
