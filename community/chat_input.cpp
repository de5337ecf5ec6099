/*
 * Turns what the member types into the payload of an outgoing Chat or ICQ line, and a received
 * line back into its tab caption and text, all as Windows-1250 bytes. It also holds the smiley
 * keys, the group-name check and the Slovak nick order. Every function is static and keeps no
 * state: the chat window calls them and sends or shows what they return.
 */
#include "chat_input.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/text_helpers.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace zorvan {

namespace {
constexpr int kMaxWire = 255;
}

std::optional<ChatInput::Outgoing> ChatInput::Enter(const QString& input, int tabIndex,
                                                    const QString& tabCaption, const QByteArray& nick)
{
    if (input.isEmpty())
        return std::nullopt;
    QByteArray line = toCp1250(input);
    // The tab prefix comes first, so a private line can only be started on the main room.
    if (tabIndex != 0)
        line = toCp1250(tabCaption) + kFieldSeparator + line;
    // A line that opens with a quoted name becomes a private ICQ line. Example: nick "Jo" and
    // input "Eva"ahoj on the main tab give "Jo->Eva: ahoj". Without a closing quote, the line
    // falls through as an ordinary one.
    if (line.startsWith('"')) {
        const QByteArray rest = line.mid(1);
        const qsizetype quote = rest.indexOf('"');
        if (quote >= 0) {
            // The sender part is cut to 12 bytes with the arrow included, so a long nick loses its
            // end.
            const QByteArray prefix = (nick + "->").left(12);
            QByteArray text = prefix + rest.left(quote) + ": " + rest.mid(quote + 1);
            text.truncate(kMaxWire);
            return Outgoing{Msg::ICQ, text};
        }
    }
    return Outgoing{Msg::Chat, PosliKlabos(line, nick)};
}

QByteArray ChatInput::PosliKlabos(const QByteArray& input, const QByteArray& nick)
{
    // With no separator, sep is -1, so left(0) is empty and the nick leads the line. With a
    // separator, the caption and separator stay in front. Example: "Grp", separator, "hi" with
    // nick "Jo" gives "Grp", separator, "Jo: hi".
    const qsizetype sep = input.indexOf(kFieldSeparator);
    QByteArray text = input.left(sep + 1) + nick + ": " + input.mid(sep + 1);
    text.truncate(kMaxWire);
    return text;
}

QString ChatInput::smiley(int key)
{
    switch (key) {
    case Qt::Key_F2:
        return QStringLiteral(":-)");
    case Qt::Key_F3:
        return QStringLiteral(";-)");
    case Qt::Key_F4:
        return QStringLiteral(":-D");
    case Qt::Key_F5:
        return QStringLiteral(":-)))");
    case Qt::Key_F6:
        return QStringLiteral(":-/");
    case Qt::Key_F7:
        return QStringLiteral("8-O");
    case Qt::Key_F8:
        return QStringLiteral(":-(");
    case Qt::Key_F9:
        return QStringLiteral("8-)");
    default:
        return {};
    }
}

void ChatInput::insertSmiley(QString& text, int& caret, int selectionStart, int selectionLength,
                             const QString& smiley)
{
    // Both bounds are clamped, so a selection past the end inserts at the end. Example: text
    // "ahoj", start 1, length 2 and ":-)" give "a:-)j" with the caret at 4.
    const int start = qBound(0, selectionStart, int(text.size()));
    const int length = qBound(0, selectionLength, int(text.size()) - start);
    text = text.left(start) + smiley + text.mid(start + length, 254);
    caret = start + int(smiley.size());
}

static QByteArray groupKey(const QString& name)
{
    return upperCp1250(RemoveSpaces(toCp1250(name)));
}

ChatInput::GroupCheck ChatInput::VytvorSkupinu(const QString& name, const QList<QString>& tabCaptions)
{
    // The clash test runs first. A name only reaches the empty check when no caption matches it,
    // tab 0's "Verejné" included.
    const QByteArray key = groupKey(name);
    for (const QString& caption : tabCaptions)
        if (groupKey(caption) == key)
            return GroupCheck::Clash;
    if (name.isEmpty())
        return GroupCheck::Empty;
    return GroupCheck::Ok;
}

QString ChatInput::clashText(const QString& name)
{
    return QStringLiteral("Klábosnú skupinu s názvom \"%1\" už máš otvorenú").arg(name);
}

QString ChatInput::emptyNameText()
{
    return QStringLiteral("Klábosnú skupinu s názvom \"\" nie je možné vytvoriť");
}

ChatInput::Received ChatInput::split(const QByteArray& line)
{
    Received r;
    const qsizetype sep = line.indexOf(kFieldSeparator);
    if (sep < 0) {
        r.text = line;
        return r;
    }
    r.forTab = true;
    r.caption = line.left(sep);
    r.text = line.mid(sep + 1);
    return r;
}

void ChatInput::sortNicks(QStringList& nicks)
{
    // The sort is stable, so nicks the collator calls equal keep the order they came in.
    QCollator collator(QLocale(QLocale::Slovak, QLocale::Slovakia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(nicks.begin(), nicks.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

} // namespace zorvan
