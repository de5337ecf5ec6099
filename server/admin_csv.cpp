/*
 * Turns a teacher's CSV upload into checked pupil rows, and writes result rows back out as CSV.
 * readClassList decodes the bytes (UTF-8, falling back to Windows-1250) and picks the separator
 * from the first line. It then splits quoted cells into rows tagged with the line where each
 * starts and drops a "login" header and blank rows. Each row's fields are checked against the
 * member record capacities and the Windows-1250 character set, and logins and nicks repeated
 * within the file are caught. line and bom produce the export side, with ';' between cells and
 * cells kept from being read as formulas.
 */
#include "admin_csv.h"

#include "member_store.h"

#include "protocol/cp1250.h"
#include "protocol/member_record.h"

#include <QHash>
#include <QStringDecoder>

namespace zorvan::server::AdminCsv {

namespace {

// The position in this list is the school-year number that parseYear returns and yearText shows,
// so reordering it changes how stored numbers display.
const char* const kYears[] = {
    "predškolák",   "1.ročník ZŠ",  "2.ročník ZŠ",  "3.ročník ZŠ",  "4.ročník ZŠ",  "5.ročník ZŠ",
    "6.ročník ZŠ",  "7.ročník ZŠ",  "8.ročník ZŠ",  "9.ročník ZŠ",  "príma 8rG",    "sekunda 8rG",
    "tercia 8rG",   "kvarta 8rG",   "kvinta 8rG",   "hexta 8rG",    "septima 8rG",  "oktáva 8rG",
    "1.ročník SŠ",  "2.ročník SŠ",  "3.ročník SŠ",  "4.ročník SŠ",  "1.ročník VŠ",  "2.ročník VŠ",
    "3.ročník VŠ",  "4.ročník VŠ",  "5.ročník VŠ",  "absolvent ZŠ", "absolvent SŠ", "absolvent VŠ",
};
constexpr int kYearCount = int(std::size(kYears));

QString decode(const QByteArray& bytes)
{
    QByteArray body = bytes;
    // A UTF-8 byte-order mark is stripped before decoding.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    // Any invalid UTF-8 sequence switches the whole file to Windows-1250, with the BOM already
    // removed.
    return fromCp1250(body);
}

// Cells of every line; quotes may hold separators and line breaks. The line number of each row
// is where it starts.
QList<std::pair<int, QStringList>> split(const QString& text, QChar sep)
{
    QList<std::pair<int, QStringList>> rows;
    QStringList cells;
    QString cell;
    bool quoted = false;
    bool any = false;
    int lineNo = 1;
    int rowStart = 1;
    // Adds the last cell and the row only if the row had any text or separator, so a line with no
    // characters adds no row.
    auto endRow = [&] {
        if (any || !cell.isEmpty() || !cells.isEmpty()) {
            cells << cell;
            rows.append({rowStart, cells});
        }
        cells.clear();
        cell.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one quote. A single quote ends the
                // quoted part, and any later characters are appended to the same cell.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside quotes stays in the cell but is still counted, so the next
                // row gets the right starting line.
                if (ch == QLatin1Char('\n'))
                    ++lineNo;
                cell += ch;
            }
            continue;
        }
        // A quote opens quoting only at the start of a cell, after blanks, which are discarded.
        // Anywhere else it is an ordinary character.
        if (ch == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = true;
            any = true;
        } else if (ch == sep) {
            cells << cell;
            cell.clear();
            any = true;
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            // CR LF counts as one line break, and a lone CR also ends a row.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
            ++lineNo;
            rowStart = lineNo;
        } else {
            cell += ch;
        }
    }
    // The last row need not end with a line break.
    endRow();
    return rows;
}

bool fitsCp1250(const QString& text)
{
    // Control characters below 32 are refused outright, because they would survive the round trip
    // below.
    for (const QChar ch : text)
        if (ch.unicode() < 32)
            return false;
    // A text fits when encoding it to Windows-1250 and decoding it back gives the same text;
    // characters the encoding lacks come back changed.
    return fromCp1250(toCp1250(text)) == text;
}

QString key(const QString& text)
{
    // Uses the store's own name key on the Windows-1250 bytes, so spellings the store treats as
    // one name also collide here; hex turns the key into a hash key.
    return QString::fromLatin1(MemberStore::nameKey(toCp1250(text)).toHex());
}

// Drops all white space and lower-cases the rest, so " 5. Ročník  zš" matches "5.ročník ZŠ".
QString folded(const QString& text)
{
    QString out;
    for (const QChar ch : text)
        if (!ch.isSpace())
            out += ch.toLower();
    return out;
}

} // namespace

bool ClassList::ok() const
{
    // A list can be imported only when the file was read, it has at least one pupil and no row has
    // an error.
    if (!fileError.isEmpty() || pupils.isEmpty())
        return false;
    for (const Pupil& p : pupils)
        if (!p.errors.isEmpty())
            return false;
    return true;
}

QString yearText(int index)
{
    // An out-of-range index, including -1 for "not given", gives an empty string.
    return index >= 0 && index < kYearCount ? QString::fromUtf8(kYears[index]) : QString();
}

int parseYear(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    bool number = false;
    // Example: "7" gives 7 and "30" gives -2; text that is not a number goes on to the name
    // comparison below.
    const int n = t.toInt(&number);
    if (number)
        return n >= 0 && n < kYearCount ? n : -2;
    for (int i = 0; i < kYearCount; ++i)
        if (folded(QString::fromUtf8(kYears[i])) == folded(t))
            return i;
    return -2;
}

ClassList readClassList(const QByteArray& bytes)
{
    ClassList list;
    const QString text = decode(bytes);
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    // Only the first line decides. Example: "a;b,c" has one of each and contains ';', so ';' wins;
    // "a,b", or a line with neither, gives ','.
    const QChar sep = first.count(QLatin1Char(';')) >= first.count(QLatin1Char(',')) && first.contains(QLatin1Char(';'))
                          ? QLatin1Char(';')
                          : QLatin1Char(',');
    QList<std::pair<int, QStringList>> rows = split(text, sep);
    // The header is recognised only by its first cell, ignoring case.
    if (!rows.isEmpty() && rows.first().second.value(0).trimmed().compare(QLatin1String("login"), Qt::CaseInsensitive) == 0)
        rows.removeFirst();
    // Empty lines are no pupils.
    rows.removeIf([](const std::pair<int, QStringList>& r) {
        for (const QString& c : r.second)
            if (!c.trimmed().isEmpty())
                return false;
        return true;
    });
    if (rows.isEmpty()) {
        list.fileError = QStringLiteral("Súbor neobsahuje žiadneho žiaka.");
        return list;
    }
    // Counted after blank rows are removed, so only real pupils count toward kMaxRows.
    if (rows.size() > kMaxRows) {
        list.fileError = QStringLiteral("Súbor má priveľa riadkov (najviac %1 žiakov naraz).").arg(kMaxRows);
        return list;
    }
    // Field lengths are limited by the member record's capacities; Windows-1250 has one byte per
    // character, so counting characters of the text matches.
    const int loginRoom = MemberRecord::capacity(MemberRecord::LoginName);
    const int passwordRoom = MemberRecord::capacity(MemberRecord::Password);
    const int nameRoom = MemberRecord::capacity(MemberRecord::FullName);
    const int nickRoom = MemberRecord::capacity(MemberRecord::Nick);
    QHash<QString, int> logins;
    QHash<QString, int> nicks;
    for (const auto& [lineNo, cells] : rows) {
        Pupil p;
        p.line = lineNo;
        p.login = cells.value(0).trimmed();
        p.password = cells.value(1).trimmed();
        p.name = cells.value(2).trimmed();
        p.nick = cells.value(3).trimmed();
        QStringList& e = p.errors;
        // Four cells are accepted, leaving the year empty. With six or more cells the row gets an
        // error, but its first five cells are still checked.
        if (cells.size() < 4 || cells.size() > 5)
            e << QStringLiteral("Riadok má %1 stĺpcov, má ich mať 5: login, heslo, meno, nick, ročník.").arg(cells.size());
        if (p.login.isEmpty())
            e << QStringLiteral("Chýba prihlasovacie meno.");
        else if (!fitsCp1250(p.login))
            e << QStringLiteral("Prihlasovacie meno obsahuje znaky, ktoré Zorvan nepozná.");
        else if (p.login.size() > loginRoom)
            e << QStringLiteral("Prihlasovacie meno je dlhšie ako %1 znakov.").arg(loginRoom);
        // Unlike the other fields, the password's length is checked before its characters, and an
        // empty password fails the length test.
        if (p.password.size() < 4)
            e << QStringLiteral("Heslo musí mať aspoň 4 znaky");
        else if (!fitsCp1250(p.password))
            e << QStringLiteral("Heslo obsahuje znaky, ktoré Zorvan nepozná.");
        else if (p.password.size() > passwordRoom)
            e << QStringLiteral("Heslo je dlhšie ako %1 znakov.").arg(passwordRoom);
        // An empty name passes; only its characters and length are checked.
        if (!fitsCp1250(p.name))
            e << QStringLiteral("Meno obsahuje znaky, ktoré Zorvan nepozná.");
        else if (p.name.size() > nameRoom)
            e << QStringLiteral("Meno je dlhšie ako %1 znakov.").arg(nameRoom);
        if (p.nick.isEmpty())
            e << QStringLiteral("Chýba nick.");
        else if (!fitsCp1250(p.nick))
            e << QStringLiteral("Nick obsahuje znaky, ktoré Zorvan nepozná.");
        else if (p.nick.size() > nickRoom)
            e << QStringLiteral("Nick je dlhší ako %1 znakov.").arg(nickRoom);
        else if (!MemberStore::isValidNick(toCp1250(p.nick)))
            e << QStringLiteral("Nick nesmie obsahovať \" - : > ani byť Zorvan.");
        p.year = parseYear(cells.value(4));
        // -1, an empty year, is accepted and kept as "not given".
        if (p.year == -2)
            e << QStringLiteral("Ročník „%1“ nepoznám: napíš číslo 0 až 29 alebo text z registrácie (napr. 5.ročník ZŠ).")
                     .arg(cells.value(4).trimmed());
        if (!p.login.isEmpty()) {
            // QHash::value gives 0 for an unseen key and line numbers start at 1, so 0 means no
            // earlier row. The first row keeps the login; each later duplicate gets an error
            // naming that row.
            if (const int earlier = logins.value(key(p.login)); earlier)
                e << QStringLiteral("Prihlasovacie meno %1 je v súbore už na riadku %2.").arg(p.login, QString::number(earlier));
            else
                logins.insert(key(p.login), lineNo);
        }
        if (!p.nick.isEmpty()) {
            if (const int earlier = nicks.value(key(p.nick)); earlier)
                e << QStringLiteral("Nick %1 je v súbore už na riadku %2.").arg(p.nick, QString::number(earlier));
            else
                nicks.insert(key(p.nick), lineNo);
        }
        // Rows with errors are kept so that the preview can list them.
        list.pupils.append(p);
    }
    return list;
}

QByteArray line(const QStringList& cells)
{
    QByteArray out;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QString c = cells.at(i);
        // A leading =, +, -, @, tab or CR gets an apostrophe, so a spreadsheet shows the cell as
        // text: "-5" is written as "'-5".
        if (!c.isEmpty() && (c.front() == QLatin1Char('=') || c.front() == QLatin1Char('+') ||
                             c.front() == QLatin1Char('-') || c.front() == QLatin1Char('@') ||
                             c.front() == QLatin1Char('\t') || c.front() == QLatin1Char('\r')))
            c.prepend(QLatin1Char('\''));
        // Cells holding ';', ',', a quote or a line break are quoted, with inner quotes doubled:
        // a"b becomes "a""b".
        if (c.contains(QLatin1Char(';')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n')) ||
            c.contains(QLatin1Char('\r')) || c.contains(QLatin1Char(',')))
            c = QLatin1Char('"') + c.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        if (i > 0)
            out += ';';
        out += c.toUtf8();
    }
    // Every line, the last included, ends in CR LF.
    return out + "\r\n";
}

QByteArray bom()
{
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

} // namespace zorvan::server::AdminCsv
