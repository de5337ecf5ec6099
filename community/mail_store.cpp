/*
 * Parses the member's private mail file and the public cache line by line into four folders, then
 * sorts, selects, deletes and quotes their messages. SpracujRiadok gets every line: a line
 * starting with "%" opens a message in the folder its letter names, and any other line is body for
 * the open message of the current folder. Items point into their folder's line store by index, and
 * headers read from the private file also record their line in it, so a deletion can cut exactly
 * that range from the file. load must run first: it sets the owner check that SpracujRiadok needs
 * before it keeps any line. After each batch of lines, UzavriSpravu closes the open message and
 * resorts the folders that got new messages.
 */
#include "mail_store.h"

#include "protocol/cp1250.h"
#include "protocol/text_helpers.h"
#include "time_key.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace zorvan {

namespace {

// Position of a folder letter in kLetters, for example 'F' gives 2; -1 for any other letter.
int letterIndex(char letter)
{
    for (int i = 0; i < MailStore::kFolders; ++i)
        if (MailStore::kLetters[i] == letter)
            return i;
    return -1;
}

// Leading blanks allowed, then only digits: a field with a blank behind the number is no number.
int faceNumber(const QByteArray& field)
{
    // "   7" gives 7, while "  12 " and an all-blank field give -1. The check on value before each
    // multiply keeps the number from overflowing.
    qsizetype i = 0;
    while (i < field.size() && field.at(i) == ' ')
        ++i;
    if (i == field.size())
        return -1;
    int value = 0;
    for (; i < field.size(); ++i) {
        const char ch = field.at(i);
        if (ch < '0' || ch > '9' || value > 100000)
            return -1;
        value = value * 10 + (ch - '0');
    }
    return value;
}

// Only a to z change, so sender sorting ignores case for ASCII letters only and leaves CP1250
// letters as they are.
QByteArray upperAscii(const QByteArray& text)
{
    QByteArray out = text;
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    return out;
}

// QByteArray::compare may return any int; this reduces it to -1, 0 or 1.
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
    // Reset to the forum folder, as at construction, so lines that come before any header still
    // have a folder.
    m_current = 2;
    m_ownerChecked = false;
    m_checksum = 0;

    m_privateLine = 0;
    const bool privateExists = !m_privatePath.isEmpty() && QFileInfo::exists(m_privatePath);
    const bool privateRead = NacitajSubor(m_privatePath);
    m_privateLineCount = m_privateLine;
    m_privateLine = -1;
    m_checksum = 0;
    // Closes the private file's last message so that public lines cannot extend it while the own
    // folder is still current.
    if (m_current == kOwnFolder)
        UzavriSpravu();
    setSize(0);
    // No matching owner line means the file is missing, empty or belongs to another member; until
    // a match, SpracujRiadok drops every line.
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

// Leaves only the owner line, so every recorded file position is void and is set to -1.
bool MailStore::rewritePrivateFile()
{
    if (m_privatePath.isEmpty() || !replaceFile(m_privatePath, {m_ownerLine}))
        return false;
    m_privateLineCount = 1;
    for (Folder& f : m_folders)
        for (MailItem& item : f.items)
            item.fileLine = -1;
    return true;
}

void MailStore::SpracujRiadok(const QByteArray& line)
{
    // The counter advances only while private lines flow; any other line gets -1.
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
    // A sort of None marks a folder whose last message is still open. Only the current folder can
    // be in that state, because each header closes it here before the switch.
    if (cur().sort == SortType::None)
        closeOpen(cur());
    // "%V" carries the version from byte 3 and opens no message. Any other unknown letter opens a
    // message in the current folder.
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
    f.fresh = true;
    *m_newMail = true;

    // Header layout after "%" and the letter: sender in bytes 0 to 9 (or up to a \x01), face in 10
    // to 14, time in 15 to 33, subject from 34.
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

// A message with no body gets last = first - 1, which later code reads as zero body lines.
void MailStore::closeOpen(Folder& f)
{
    if (!f.items.isEmpty())
        f.items.last().last = int(f.lines.size()) - 1;
    f.sort = f.saved == SortType::None ? SortType::Data : f.saved;
}

void MailStore::UzavriSpravu()
{
    Folder& f = cur();
    if (!f.items.isEmpty() && f.items.last().last == -1)
        closeOpen(f);
    for (int i = 0; i < kFolders; ++i) {
        if (!m_folders[i].fresh || m_folders[i].sort == SortType::None)
            continue;
        m_folders[i].fresh = false;
        resort(i);
        selectTop(i);
    }
}

void MailStore::selectTop(int folder)
{
    Folder& f = m_folders[folder];
    f.selected = f.items.isEmpty() ? -1 : f.items.first().serial;
}

bool MailStore::PrijmiZmeny(PayloadReader& reader)
{
    return ZvnCache::PrijmiZmeny(reader);
}

// Empties folders 0 to 2 but keeps their sort type (the saved one when a message was open) and
// direction; the own folder is kept.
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
    // Fewer than 4 bytes yields no lines; reading stops at the first string that fails.
    if (!r.Skip(4))
        return lines;
    QByteArray line;
    while (!r.atEnd() && r.ReadStr(line))
        lines.append(line);
    return lines;
}

// The sent header carries the recipient's 10-byte field right after "%" and the letter. Removing
// it gives the stored layout, and offset 36 (2 + 34) is where SpracujRiadok reads the subject, so
// the marker lands in front of it.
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

// Needs load first, since SpracujRiadok drops lines until the owner line has been checked.
bool MailStore::UlozSukromnu(const QList<QByteArray>& lines, bool fromServer)
{
    const bool flagBefore = *m_newMail;
    QList<QByteArray> stored;
    stored.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        stored.append(oneLine(!fromServer && i == 0 ? ownCopyHeader(lines.at(i)) : lines.at(i)));

    // The file is written first, so m_privateLineCount is still its old length. For example, 5
    // lines plus a 3-line message gives the header fileLine 5 and a new count of 8; a new file
    // gets the owner line at 0 and the header at 1.
    bool ok = false;
    if (!m_privatePath.isEmpty()) {
        const bool existed = QFileInfo::exists(m_privatePath);
        QList<QByteArray> toFile = stored;
        if (!existed)
            toFile.prepend(m_ownerLine);
        ok = appendLines(m_privatePath, toFile);
        if (ok && !existed) {
            for (Folder& f : m_folders)
                for (MailItem& item : f.items)
                    item.fileLine = -1;
            m_privateLineCount = 1;
        }
    }
    // Shown either way; only lines that reached the file know their place in it.
    m_privateLine = ok ? m_privateLineCount : -1;
    for (const QByteArray& line : stored)
        SpracujRiadok(line);
    if (ok)
        m_privateLineCount = m_privateLine;
    m_privateLine = -1;
    UzavriSpravu();
    if (!fromServer)
        *m_newMail = flagBefore; // the member's own copy raises no indicator
    return ok;
}

MailStore::DeleteResult MailStore::SpeedDelClick()
{
    // Only the own folder lives in the private file; other folders delete nothing.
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
        QByteArray kept;
        for (int i = 0; i < raw.size(); ++i)
            if (i < from || i > to)
                kept += raw.at(i) + "\r\n";
        // temp.dat must be whole and on the disk before it takes the private file's place.
        bool written = writeAll(temp, kept) && temp.flush() && ::fsync(temp.handle()) == 0;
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

    // A message that is only in memory (fileLine -1) skips the file step and is removed just from
    // the store.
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

// The direction is shared by all folders while the sort type belongs to each folder, so a folder
// last sorted the other way is sorted again on entry.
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

// A lost selection is replaced by the top item after a resort. The range is clamped, and a message
// with last below first yields an empty body.
QList<QByteArray> MailStore::RozsahSpravy()
{
    Folder& f = cur();
    if (f.items.isEmpty())
        return {};
    if (!selectedItem()) {
        resort(m_current);
        selectTop(m_current);
    }
    const MailItem* item = selectedItem();
    const int first = std::max(0, item->first);
    const int last = std::min(item->last, int(f.lines.size()) - 1);
    QList<QByteArray> body;
    for (int i = first; i <= last; ++i)
        body.append(f.lines.at(i));
    return body;
}

// Text compares senders without ASCII case, Both compares subjects and Data compares time keys;
// None gives -1.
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
    // The stable sort breaks ties by serial, so equal keys keep their arrival order in both
    // directions.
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
    // Column 0 sorts by sender, 1 by subject and any other by time. Clicking the active column
    // flips the shared direction; another column keeps the direction.
    const SortType wanted = column == 0 ? SortType::Text : (column == 1 ? SortType::Both : SortType::Data);
    if (f.sort == wanted)
        m_descending = !m_descending;
    else
        f.sort = wanted;
    resort(m_current);
}

MailStore::Reply MailStore::SpeedOdpClick() const
{
    // With no selection the reply carries only the current folder's letter.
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
