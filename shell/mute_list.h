#pragma once
// The members whose lines this member does not want to see ("Ignorovať"), kept per member in the
// nick folder, one nick a line in Windows-1250. Nicks compare without regard to letter case.

#include <QByteArray>
#include <QList>
#include <QString>

namespace zorvan {

class MuteList
{
public:
    static constexpr char kFileName[] = "ignorovani.txt";
    static constexpr int kNickLength = 10;

    // Reads the list from the file; a missing file is an empty list. An empty path: no member,
    // nothing is kept.
    void load(const QString& path);
    // Writes the list; false when the file could not be replaced (the old one then stays).
    bool save() const;
    QString path() const { return m_path; }

    bool contains(QByteArrayView nick) const;
    // False when the nick is empty, too long or already in the list.
    bool add(QByteArrayView nick);
    bool remove(QByteArrayView nick);
    void setNicks(const QList<QByteArray>& nicks);
    const QList<QByteArray>& nicks() const { return m_nicks; }

    // Who wrote a chat or private line: the text before ": " (and before "->" in a private
    // line), when it looks like a nick; empty otherwise.
    static QByteArray senderOf(QByteArrayView lineText);
    // Whether a line as it arrives (a talk's line carries its tab's caption and the field
    // separator first) comes from a member in the list.
    bool mutes(QByteArrayView receivedLine) const;

private:
    QString m_path;
    QList<QByteArray> m_nicks;
};

} // namespace zorvan
