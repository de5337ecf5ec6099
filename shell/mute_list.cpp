/*
 * Keeps a list of nicks whose lines should be hidden, reads it from and writes it to a file with
 * one nick a line, and decides whether a received line comes from a listed sender. Every
 * comparison goes through key(), so contains(), add() and remove() agree on which nicks are equal
 * regardless of letter case. Both load() and setNicks() filter through usable() and contains(), so
 * the list never holds an empty, overlong or duplicate nick. save() writes to the path that load()
 * stored, so load() has to run first.
 */
#include "mute_list.h"

#include "protocol/cp1250.h"
#include "protocol/text_helpers.h"

#include <QFile>
#include <QSaveFile>

namespace zorvan {

namespace {

QByteArray key(QByteArrayView nick)
{
    // Nicks are compared by this upper-cased form. The stored nick keeps the case it was entered
    // with.
    return upperCp1250(nick);
}

bool usable(QByteArrayView nick)
{
    // A nick must fit kNickLength (10 bytes) and must not hold a line break or a NUL byte, since
    // either would split the one-nick-a-line file. For example, an 11-byte nick is refused.
    return !nick.isEmpty() && nick.size() <= MuteList::kNickLength && !nick.contains('\n') &&
           !nick.contains('\r') && !nick.contains('\0');
}

} // namespace

void MuteList::load(const QString& path)
{
    // The path is kept even when the file cannot be read, so a later save() can create the file.
    m_path = path;
    // The list is cleared before the early returns, so a missing or unreadable file leaves an
    // empty list.
    m_nicks.clear();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A list of nicks is small; anything far larger is not this file.
    const QByteArray all = file.read(64 * 1024);
    for (QByteArray line : all.split('\n')) {
        // Trimming drops the "\r" of the CRLF lines that save() writes. Of "Abc" and a later
        // "ABC", only the first is kept.
        line = line.trimmed();
        if (usable(line) && !contains(line))
            m_nicks.append(line);
    }
}

bool MuteList::save() const
{
    if (m_path.isEmpty())
        return false;
    // QSaveFile replaces the old file only on commit(), so a failed write leaves the previous list
    // on disk.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& nick : m_nicks)
        file.write(nick + "\r\n");
    return file.commit();
}

bool MuteList::contains(QByteArrayView nick) const
{
    // An empty nick never matches, so a line without a recognisable sender is never muted.
    if (nick.isEmpty())
        return false;
    const QByteArray k = key(nick);
    for (const QByteArray& n : m_nicks)
        if (key(n) == k)
            return true;
    return false;
}

bool MuteList::add(QByteArrayView nick)
{
    if (!usable(nick) || contains(nick))
        return false;
    m_nicks.append(nick.toByteArray());
    return true;
}

bool MuteList::remove(QByteArrayView nick)
{
    const QByteArray k = key(nick);
    // removeIf drops every entry with the same key and returns how many it dropped; the result is
    // true when at least one was removed.
    return m_nicks.removeIf([&](const QByteArray& n) { return key(n) == k; }) > 0;
}

void MuteList::setNicks(const QList<QByteArray>& nicks)
{
    m_nicks.clear();
    // Each nick goes through add(), so it gets the same trimming, validity and duplicate rules as
    // load().
    for (const QByteArray& n : nicks)
        add(n.trimmed());
}

QByteArray MuteList::senderOf(QByteArrayView lineText)
{
    // For "Jano: ahoj" the colon is at 4 and the head is "Jano". For "Jano->Fero: ahoj" the head
    // "Jano->Fero" is cut at the arrow to "Jano". A line that starts with ": " or has no ": " at
    // all gives an empty result.
    const qsizetype colon = lineText.indexOf(": ");
    if (colon <= 0)
        return {};
    QByteArrayView head = lineText.first(colon);
    const qsizetype arrow = head.indexOf("->");
    if (arrow >= 0)
        head = head.first(arrow);
    head = head.trimmed();
    return usable(head) ? head.toByteArray() : QByteArray();
}

bool MuteList::mutes(QByteArrayView receivedLine) const
{
    // Only the text after the first field separator is parsed. For example,
    // "caption<separator>Jano: hi" is read as "Jano: hi", and a line without a separator is parsed
    // whole.
    const qsizetype separator = receivedLine.indexOf(kFieldSeparator);
    return contains(senderOf(separator >= 0 ? receivedLine.sliced(separator + 1) : receivedLine));
}

} // namespace zorvan
