#pragma once
// What the chat window's input line and menus turn into: outgoing lines, smileys, the group-name
// rule, and the split of a received line into its tab caption and text. Bytes are Windows-1250.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorvan {

class ChatInput
{
public:
    struct Outgoing
    {
        qint16 type = 0; // Chat (7) or ICQ (34)
        QByteArray text; // the one string of the payload
    };
    // Enter on the input line of the tab at tabIndex (0 = "Verejné"); nothing for an empty line.
    static std::optional<Outgoing> Enter(const QString& input, int tabIndex, const QString& tabCaption,
                                         const QByteArray& nick);
    // An ordinary line: [caption, char 5] nick ": " text, cut to 255 bytes.
    static QByteArray PosliKlabos(const QByteArray& input, const QByteArray& nick);

    // F2..F9 (Qt::Key_F2..Qt::Key_F9); empty for any other key.
    static QString smiley(int key);
    // Replaces the selection with the smiley; keeps at most 254 characters behind it and puts
    // the caret just behind the smiley.
    static void insertSmiley(QString& text, int& caret, int selectionStart, int selectionLength,
                             const QString& smiley);

    enum class GroupCheck
    {
        Ok,
        Clash,
        Empty
    };
    // Blanks removed and upper-cased by the code page's rules, the name must differ from every
    // tab caption treated the same way.
    static GroupCheck VytvorSkupinu(const QString& name, const QList<QString>& tabCaptions);
    static QString clashText(const QString& name);
    static QString emptyNameText();

    // Nicks in the order a Slovak reader expects: Á with A, Č after C, case ignored.
    static void sortNicks(QStringList& nicks);

    struct Received
    {
        bool forTab = false; // the line carried a tab caption
        QByteArray caption;
        QByteArray text;
    };
    static Received split(const QByteArray& line);
};

} // namespace zorvan
