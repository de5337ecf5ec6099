#pragma once
// Everything the mail window knows, without the window: four folders of messages, each a list of
// items over a store of body lines; the public cache "postc.dat" and the member's private file
// (nick folder, "postic.dat", first line the owner's nick in upper case).

#include "zvn_cache.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zorvan {

struct MailItem
{
    QByteArray sender;  // caption, column "Od koho :"
    QByteArray subject; // column "Predmet správy :"
    QByteArray time;    // column "Čas odoslania :"
    qint64 timeKey = 0; // time as a sort key
    int face = -1;      // face icon, -1 when the header's field is not a number
    int first = 0;      // first body line in the folder's line store
    int last = -1;      // last body line; -1 while the message is still open
    int fileLine = -1;  // the header's line in the private file; -1 when it is not there
    qint64 serial = 0;  // arrival order: ties in sorting keep it
};

class MailStore : public ZvnCache
{
public:
    enum class SortType
    {
        None,
        Data,
        Text,
        Both
    };
    static constexpr int kFolders = 4;
    static constexpr int kOwnFolder = 3;
    // The folder letters in folder order.
    static constexpr char kLetters[] = "PSFI";

    struct Folder
    {
        QList<QByteArray> lines;
        QList<MailItem> items; // in display order once closed
        SortType sort = SortType::Data;
        SortType saved = SortType::Data;
        bool sortedDescending = true;
        qint64 selected = -1; // serial of the selected item
        bool fresh = false;   // messages arrived since the folder was last closed
    };

    // nick: the member's nick as on the wire; the three paths are the private file, the public
    // cache and the scratch file used while deleting.
    MailStore(const QByteArray& nick, const QString& privatePath, const QString& publicPath,
              const QString& tempPath);

    // The new-mail flag lives with the main window; until set the store keeps its own.
    void setNewMailFlag(bool* flag) { m_newMail = flag ? flag : &m_ownNewMail; }
    bool newMail() const { return *m_newMail; }

    // FormCreate: loads the private file (rewriting it when it is missing or another member's),
    // then the public cache.
    void load();

    void SpracujRiadok(const QByteArray& line) override;
    bool PrijmiZmeny(PayloadReader& reader) override;
    void VymazObsah() override;
    // Closes the message still open after a load and shows every folder that got new messages
    // from its top: the newest first, selected.
    void UzavriSpravu();
    // Mail for the own folder. From the server the lines follow an int32; an own copy (the lines
    // just sent) gets the recipient moved into its subject. False when the file could not be written.
    bool UlozSukromnu(const QList<QByteArray>& lines, bool fromServer);
    // The strings of a PostaSukr payload (after its int32).
    static QList<QByteArray> serverLines(QByteArrayView payload);
    // The own copy's header: "->", the recipient, ": " before the subject, recipient field removed.
    static QByteArray ownCopyHeader(const QByteArray& header);

    // Deletes the selected message of the own folder from the private file and the store.
    enum class DeleteResult
    {
        Deleted,
        Nothing,
        Failed
    };
    DeleteResult SpeedDelClick();

    // Folders and selection.
    int current() const { return m_current; }
    void setCurrent(int folder);
    const Folder& folder(int index) const { return m_folders[index]; }
    const MailItem* selectedItem() const;
    void select(int folder, int row);
    void clearSelection(int folder);
    // RozsahSpravy: the selected message's body lines (selecting the first when none is).
    QList<QByteArray> RozsahSpravy();

    // Sorting of the current folder.
    void PostaColumnClick(int column);
    void resort(int folder);
    bool descending() const { return m_descending; }
    static int PostaCompare(const MailItem& a, const MailItem& b, SortType type);

    // What the contribution dialog starts with for a reply to the selected message.
    struct Reply
    {
        QByteArray recipient;
        QByteArray subject;
        QList<QByteArray> body;
        char letter = 'P';
    };
    Reply SpeedOdpClick() const;

    QByteArray ownerLine() const { return m_ownerLine; }
    QString privatePath() const { return m_privatePath; }

private:
    Folder& cur() { return m_folders[m_current]; }
    void closeOpen(Folder& f);
    void selectTop(int folder);
    bool rewritePrivateFile();

    Folder m_folders[kFolders];
    QByteArray m_ownerLine;
    QString m_privatePath;
    QString m_publicPath;
    QString m_tempPath;
    int m_current = 2; // the forum tab is active at start
    bool m_descending = true;
    bool m_ownerChecked = false;
    bool m_ownNewMail = false;
    bool* m_newMail = &m_ownNewMail;
    qint64 m_serial = 0;
    // While lines come from or go to the private file: the file line the next line has.
    int m_privateLine = -1;
    int m_privateLineCount = 0;
};

} // namespace zorvan
