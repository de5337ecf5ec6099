/*
 * Fills the moderator console's lists, converts between numbered prepared texts and the memo, and
 * turns one ConsoleChoice into the preview line and the packets to send. sending encodes the texts
 * and names with toCp1250, joins recipient, nick and text with the kField and kPair separators,
 * and picks the message type from the destination.
 */
#include "moderator_sending.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"

namespace zorvan::moderation {

namespace {

// kFieldChar has the same value as kField, as a character, for splitting Edit3.
constexpr char kField = 5;
constexpr char kPair = 6;
constexpr QChar kFieldChar(5);

QByteArray cp(const QString& text)
{
    return toCp1250(text);
}

} // namespace

QStringList kamItems()
{
    // The order must match Kam, because preview indexes this list with the enum's value.
    return {QStringLiteral("Verejné klábosy"), QStringLiteral("Súkromný kanál"), QStringLiteral("Skupina"),
            QStringLiteral("Dôležitá správa"), QStringLiteral("Jingl")};
}

QStringList komuItems()
{
    return {QStringLiteral("Všetkým"), QStringLiteral("Vybraným")};
}

QStringList jingleItems()
{
    return {QStringLiteral("Zvonček"), QStringLiteral("Vrana"), QStringLiteral("Stupeň víťazov")};
}

QStringList fileTexts(const QStringList& entries, const QString& memo)
{
    QStringList out = entries;
    if (memo.isEmpty())
        return out;
    QStringList lines = memo.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start an empty one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    // Numbering restarts at 1 on every call, even when entries already holds numbered texts: the
    // memo "a\r\nb\n" appends "1 a" and "2 b".
    int k = 1;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out.append(QString::number(k++) + QLatin1Char(' ') + line);
    }
    return out;
}

QString TextBezCisla(const QString& entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    // An entry without a blank yields an empty text.
    return blank < 0 ? QString() : entry.mid(blank + 1);
}

QString editTexts(const QString& memo, const QStringList& entries)
{
    QStringList lines;
    // Only one trailing line break is dropped, so the memo "x\n" with the entry "1 a" gives
    // "x\na".
    if (!memo.isEmpty())
        lines.append(memo.endsWith(QLatin1Char('\n')) ? memo.chopped(1) : memo);
    for (const QString& e : entries)
        lines.append(TextBezCisla(e));
    return lines.join(QLatin1Char('\n'));
}

KomuRule komuRule(Kam kam)
{
    // A private channel forces "Vybraným" and a group forces "Všetkým", and both disable the
    // choice; the other destinations leave it free.
    switch (kam) {
    case Kam::SukromnyKanal:
        return {false, Komu::Vybranym};
    case Kam::Skupina:
        return {false, Komu::Vsetkym};
    default:
        return {true, Komu::Vsetkym};
    }
}

QStringList selectedNames(const QString& edit3)
{
    QStringList names;
    qsizetype from = 0;
    while (from < edit3.size()) {
        const qsizetype end = edit3.indexOf(kFieldChar, from);
        // Empty pieces from doubled or final separators are skipped, so "Ana", 5, "Bo", 5 gives
        // [Ana, Bo].
        const QString name = edit3.mid(from, end < 0 ? -1 : end - from);
        if (!name.isEmpty())
            names.append(name);
        if (end < 0)
            break;
        from = end + 1;
    }
    return names;
}

QString preview(const ConsoleChoice& c)
{
    // For selected recipients the raw Edit3 text is shown, separators included.
    const QString who = c.komu == Komu::Vsetkym ? komuItems().at(0) : c.edit3;
    QString where;
    switch (c.kam) {
    case Kam::Skupina:
        where = QStringLiteral("Skupina:") + c.group;
        break;
    case Kam::Jingl:
        where = QStringLiteral("Jingl ") + c.jingle;
        break;
    default:
        where = kamItems().at(int(c.kam));
        break;
    }
    return who + QLatin1Char(' ') + where + QLatin1Char(' ') + c.text;
}

QList<Outgoing> sending(const ConsoleChoice& c)
{
    const QByteArray nick = c.nick;
    const QByteArray text = cp(c.text);
    // The nick goes out as given; only the text and names are converted.
    const QByteArray said = nick + ": " + text;
    const bool all = c.komu == Komu::Vsetkym;
    const QByteArray member = cp(c.member);
    QList<Outgoing> out;
    switch (c.kam) {
    case Kam::VerejneKlabosy:
        if (all) {
            out.append({Msg::Chat, said});
        } else {
            for (const QString& name : selectedNames(c.edit3))
                out.append({Msg::ICQ, nick + "->" + cp(name) + ": " + text});
        }
        break;
    case Kam::SukromnyKanal:
        // A private channel needs a selected member and "Vybraným"; otherwise nothing is sent.
        if (all || member.isEmpty())
            break;
        // Two Chat packets carry the pair in both orders, each followed by the spoken line.
        out.append({Msg::Chat, nick + kPair + member + kField + said});
        out.append({Msg::Chat, member + kPair + nick + kField + said});
        break;
    case Kam::Skupina:
        // The group is used whatever Komu says.
        out.append({Msg::Chat, cp(c.group) + kField + said});
        break;
    case Kam::DolezitaSprava:
        // For everyone the line starts with a bare separator and no name; otherwise the selected
        // member leads, and without one nothing is sent. Jingl below does the same, with the
        // jingle name after a second separator.
        if (all)
            out.append({Msg::Message, kField + text});
        else if (!member.isEmpty())
            out.append({Msg::Message, member + kField + text});
        break;
    case Kam::Jingl:
        if (all)
            out.append({Msg::Moderator, kField + text + kField + cp(c.jingle)});
        else if (!member.isEmpty())
            out.append({Msg::Moderator, member + kField + text + kField + cp(c.jingle)});
        break;
    }
    return out;
}

} // namespace zorvan::moderation
