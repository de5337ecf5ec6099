#include "mail_store.h"

#include "protocol/cp1250.h"
#include "protocol/text_helpers.h"
#include "time_key.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace zorvan {

namespace {

int letterIndex(char letter)
{
    for (int i = 0; i < MailStore::kFolders; ++i)
        if (MailStore::kLetters[i] == letter)
            return i;
    return -1;
}

// Leading blanks allowed, nothing else but digits.
int faceNumber(QByteArray field)
{
    while (field.startsWith(' '))
        field.remove(0, 1);
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok && value >= 0 && !field.startsWith('+') ? value : -1;
}

QByteArray upperAscii(const QByteArray& text)
{
    QByteArray out = text;
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    return out;
}

int sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

MailStore::MailStore(const QByteArray& nick, const QString& privatePath, const QString& publicPath,
                     const QString& tempPath)
    : m_ownerLine(upperCp1250(nick)), m_privatePath(privatePath), m_publicPath(publicPath),
      m_tempPath(tempPath)
{
    m_fileName = publicPath;
}

void MailStore::load()
{
    setVersion(1);
    m_descending = true;
    for (Folder& f : m_folders)
        f = Folder{};
    m_current = 2;
    m_ownerChecked = false;
    m_checksum = 0;

    m_privateLine = 0;
    const bool privateExists = QFileInfo::exists(m_privatePath);
    const bool privateRead = NacitajSubor(m_privatePath);
    m_privateLineCount = m_privateLine;
    m_privateLine = -1;
    m_checksum = 0;
    if (m_current == kOwnFolder)
        UzavriSpravu();
    m_sizeWord = 0;
    if (!m_ownerChecked) {
        // A file that exists but cannot be read is left alone: rewriting it would lose its mail.
        if (!privateExists || privateRead)
            rewritePrivateFile();
        m_ownerChecked = true;
    }

    NacitajSubor(m_publicPath);
    UzavriSpravu();
    *m_newMail = false;
}

bool MailStore::rewritePrivateFile()
{
    QFile file(m_privatePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(fileLine(m_ownerLine));
    m_privateLineCount = 1;
    for (Folder& f : m_folders)
        for (MailItem& item : f.items)
            item.fileLine = -1;
    return file.flush();
}

void MailStore::SpracujRiadok(const QByteArray& line)
{
    const int lineInFile = m_privateLine >= 0 ? m_privateLine++ : -1;
    if (!m_ownerChecked) {
        if (line == m_ownerLine)
            m_ownerChecked = true;
        return;
    }
    if (!line.startsWith('%')) {
        cur().lines.append(line);
        return;
    }
    if (cur().sort == SortType::None)
        closeOpen(cur());
    const char letter = line.size() > 1 ? line.at(1) : '\0';
    const int index = letterIndex(letter);
    if (index >= 0) {
        m_current = index;
    } else if (letter == 'V') {
        int pos = 3;
        setVersion(ReadNumber(line, pos));
        return;
    }
    Folder& f = cur();
    f.saved = f.sort;
    f.sort = SortType::None;
    *m_newMail = true;

    const QByteArray text = line.mid(2);
    MailItem item;
    const qsizetype mark = text.indexOf('\x01');
    item.sender = mark >= 0 ? text.left(mark) : text.left(10);
    item.subject = text.mid(34);
    item.time = text.mid(15, 19);
    item.timeKey = TimeTextKey(item.time);
    item.face = faceNumber(text.mid(10, 5));
    item.first = int(f.lines.size());
    item.last = -1;
    item.fileLine = lineInFile;
    item.serial = m_serial++;
    f.items.append(item);
}

void MailStore::closeOpen(Folder& f)
{
    if (!f.items.isEmpty())
        f.items.last().last = int(f.lines.size()) - 1;
    f.sort = f.saved == SortType::None ? SortType::Data : f.saved;
}

void MailStore::UzavriSpravu()
{
    Folder& f = cur();
    if (f.items.isEmpty() || f.items.last().last != -1)
        return;
    closeOpen(f);
    f.selected = f.items.first().serial;
    resort(m_current);
}

void MailStore::PrijmiZmeny(PayloadReader& reader)
{
    ZvnCache::PrijmiZmeny(reader);
}

void MailStore::VymazObsah()
{
    for (int i = 0; i < kOwnFolder; ++i) {
        const Folder kept = m_folders[i];
        m_folders[i] = Folder{};
        m_folders[i].sort = kept.sort == SortType::None ? kept.saved : kept.sort;
        m_folders[i].sortedDescending = kept.sortedDescending;
    }
}

QList<QByteArray> MailStore::serverLines(QByteArrayView payload)
{
    QList<QByteArray> lines;
    PayloadReader r(payload);
    if (!r.Skip(4))
        return lines;
    QByteArray line;
    while (!r.atEnd() && r.ReadStr(line))
        lines.append(line);
    return lines;
}

QByteArray MailStore::ownCopyHeader(const QByteArray& header)
{
    if (header.size() < 2 || header.at(0) != '%')
        return header;
    QByteArray recipient = header.mid(2, 10);
    if (const qsizetype mark = recipient.indexOf('\x01'); mark >= 0)
        recipient.truncate(mark);
    QByteArray out = header;
    out.remove(2, 10);
    out.insert(std::min<qsizetype>(36, out.size()), "->" + recipient + ": ");
    out.truncate(255);
    return out;
}

bool MailStore::UlozSukromnu(const QList<QByteArray>& lines, bool fromServer)
{
    const bool flagBefore = *m_newMail;
    QFile file(m_privatePath);
    const bool existed = file.exists();
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok && !existed) {
        for (Folder& f : m_folders)
            for (MailItem& item : f.items)
                item.fileLine = -1;
        ok = file.write(fileLine(m_ownerLine)) > 0;
        m_privateLineCount = 1;
    }
    m_privateLine = ok ? m_privateLineCount : -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = !fromServer && i == 0 ? ownCopyHeader(lines.at(i)) : lines.at(i);
        if (ok && file.write(fileLine(line)) < 0) {
            ok = false;
            m_privateLine = -1;
        }
        SpracujRiadok(line);
    }
    if (m_privateLine >= 0)
        m_privateLineCount = m_privateLine;
    m_privateLine = -1;
    UzavriSpravu();
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!fromServer)
        *m_newMail = flagBefore; // the member's own copy raises no indicator
    return ok;
}

MailStore::DeleteResult MailStore::SpeedDelClick()
{
    if (m_current != kOwnFolder)
        return DeleteResult::Nothing;
    Folder& f = m_folders[kOwnFolder];
    const auto at = std::find_if(f.items.begin(), f.items.end(),
                                 [&f](const MailItem& i) { return i.serial == f.selected; });
    if (at == f.items.end() || !QFileInfo::exists(m_privatePath))
        return DeleteResult::Nothing;
    const MailItem item = *at;
    const int bodyCount = item.last >= item.first ? item.last - item.first + 1 : 0;

    if (item.fileLine >= 0) {
        QList<QByteArray> raw;
        if (!readRawLines(m_privatePath, raw))
            return DeleteResult::Failed;
        const int from = item.fileLine;
        const int to = item.fileLine + bodyCount;
        // The file must still hold this message where it was read, or another one would go.
        if (to >= raw.size() || !ScrambleText(raw.at(from)).startsWith('%'))
            return DeleteResult::Failed;
        QFile temp(m_tempPath);
        if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return DeleteResult::Failed;
        bool written = true;
        for (int i = 0; i < raw.size() && written; ++i)
            if (i < from || i > to)
                written = temp.write(raw.at(i) + "\r\n") >= 0;
        temp.close();
        if (!written || temp.error() != QFileDevice::NoError) {
            temp.remove();
            return DeleteResult::Failed;
        }
        // One step that replaces the private file, so it is never missing or half written.
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(m_tempPath).toStdString()),
                                std::filesystem::path(QFile::encodeName(m_privatePath).toStdString()), error);
        if (error) {
            QFile::remove(m_tempPath);
            return DeleteResult::Failed;
        }
        const int removed = bodyCount + 1;
        for (Folder& g : m_folders)
            for (MailItem& other : g.items)
                if (other.fileLine > item.fileLine)
                    other.fileLine -= removed;
        m_privateLineCount -= removed;
    }

    f.lines.remove(item.first, bodyCount);
    for (MailItem& other : f.items) {
        if (other.first > item.first) {
            other.first -= bodyCount;
            if (other.last >= 0)
                other.last -= bodyCount;
        }
    }
    f.items.erase(std::find_if(f.items.begin(), f.items.end(),
                               [&item](const MailItem& i) { return i.serial == item.serial; }));
    f.selected = -1;
    return DeleteResult::Deleted;
}

void MailStore::setCurrent(int folder)
{
    if (folder < 0 || folder >= kFolders)
        return;
    m_current = folder;
    Folder& f = cur();
    if (f.sort != SortType::None && f.sortedDescending != m_descending)
        resort(folder);
}

const MailItem* MailStore::selectedItem() const
{
    const Folder& f = m_folders[m_current];
    for (const MailItem& item : f.items)
        if (item.serial == f.selected)
            return &item;
    return nullptr;
}

void MailStore::select(int folder, int row)
{
    if (folder < 0 || folder >= kFolders)
        return;
    Folder& f = m_folders[folder];
    f.selected = row >= 0 && row < f.items.size() ? f.items.at(row).serial : -1;
}

void MailStore::clearSelection(int folder)
{
    select(folder, -1);
}

QList<QByteArray> MailStore::RozsahSpravy()
{
    Folder& f = cur();
    if (f.items.isEmpty())
        return {};
    if (!selectedItem()) {
        f.selected = f.items.first().serial;
        resort(m_current);
    }
    const MailItem* item = selectedItem();
    const int first = std::max(0, item->first);
    const int last = std::min(item->last, int(f.lines.size()) - 1);
    QList<QByteArray> body;
    for (int i = first; i <= last; ++i)
        body.append(f.lines.at(i));
    return body;
}

int MailStore::PostaCompare(const MailItem& a, const MailItem& b, SortType type)
{
    switch (type) {
    case SortType::Data: {
        return a.timeKey < b.timeKey ? -1 : (a.timeKey > b.timeKey ? 1 : 0);
    }
    case SortType::Text:
        return sign(upperAscii(a.sender).compare(upperAscii(b.sender)));
    case SortType::Both:
        return sign(a.subject.compare(b.subject));
    case SortType::None:
        break;
    }
    return -1;
}

void MailStore::resort(int folder)
{
    Folder& f = m_folders[folder];
    if (f.sort == SortType::None)
        return;
    f.sortedDescending = m_descending;
    const SortType type = f.sort;
    const bool desc = m_descending;
    std::stable_sort(f.items.begin(), f.items.end(), [type, desc](const MailItem& a, const MailItem& b) {
        const int c = PostaCompare(a, b, type);
        if (c != 0)
            return desc ? c > 0 : c < 0;
        return a.serial < b.serial;
    });
}

void MailStore::PostaColumnClick(int column)
{
    Folder& f = cur();
    const SortType wanted = column == 0 ? SortType::Text : (column == 1 ? SortType::Both : SortType::Data);
    if (f.sort == wanted)
        m_descending = !m_descending;
    else
        f.sort = wanted;
    resort(m_current);
}

MailStore::Reply MailStore::SpeedOdpClick() const
{
    Reply reply;
    reply.letter = kLetters[m_current];
    const MailItem* item = selectedItem();
    if (!item)
        return reply;
    const Folder& f = m_folders[m_current];
    reply.recipient = item->sender;
    reply.subject = "RE:" + item->subject;
    reply.body << QByteArray() << toCp1250(u">>>Pôvodná správa<<<") << toCp1250(u">Odoslal :") + item->sender
               << toCp1250(u">Predmet :") + item->subject << toCp1250(u">Čas odoslania :") + item->time
               << ">" + QByteArray(44, '-');
    for (int i = std::max(0, item->first); i <= item->last && i < f.lines.size(); ++i)
        reply.body << ">" + f.lines.at(i);
    return reply;
}

} // namespace zorvan
