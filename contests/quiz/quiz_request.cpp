/*
 * Builds and parses the quiz's byte messages without touching widgets. One flags byte packs the
 * choice in bits 0-1, the question sources in bits 2-5 and the level in bits 6-7; request builders
 * write it first, followed by panel, player and category paths. Server run reports are read into
 * RunReport and turned into a panel row plus an event line. Editor question lists are parsed line
 * by line, and new questions are checked in a fixed order before being encoded as one
 * separator-delimited cp1250 string.
 */
#include "quiz_request.h"

#include "common/date_formats.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "quiz_game.h"

namespace zorvan::quiz {

int SourcesOfChoice(int radioDotaz)
{
    // Radio index 0 ("Všetky") gives all four sources (60) and 2 gives the member's own public and
    // private (12); 1 and any other index, -1 included, give only verified (32).
    switch (radioDotaz) {
    case 0:
        return AllSources;
    case 2:
        return MyPublic | MyPrivate;
    default:
        return OthersVerified;
    }
}

quint8 RequestFlags(int sources, int choice, int level)
{
    // Each part is masked first so no part spills into another; e.g. sources 32, choice 1, level 2
    // give 32 + 1 + 128 = 161.
    return quint8((sources & AllSources) + (choice & 3) + 64 * (level & 3));
}

int ChoiceOfFlags(quint8 flags)
{
    return flags & 3;
}

int SourcesOfFlags(quint8 flags)
{
    return flags & AllSources;
}

int LevelOfFlags(quint8 flags)
{
    // Shifting a byte right by 6 leaves only the top two bits, so flags 161 give level 2.
    return flags >> 6;
}

QByteArray BuildRequest(quint8 flags, quint8 panel, const QList<QByteArray>& paths)
{
    PayloadWriter w;
    w.WriteByte(flags);
    // Only a moderated request carries the panel byte and an empty player string; RequestForPlayer
    // later fills that string in.
    if (ChoiceOfFlags(flags) == Moderate)
        w.WriteByte(panel).WriteStr(QByteArray());
    for (const QByteArray& path : paths)
        w.WriteStr(path);
    return w.take();
}

QByteArray RequestForPlayer(QByteArrayView stored, const QByteArray& player)
{
    // Reads the header BuildRequest writes for a moderated game; a stored request too short for
    // flags, panel and player string yields an empty result.
    PayloadReader r(stored);
    quint8 flags = 0, panel = 0;
    QByteArray empty;
    if (!r.ReadByte(flags) || !r.ReadByte(panel) || !r.ReadStr(empty))
        return {};
    PayloadWriter w;
    w.WriteByte(flags).WriteByte(panel).WriteStr(player);
    // Everything after the empty player, the category paths, is copied unchanged from the reader's
    // position.
    w.WriteBytes(stored.sliced(r.cursor()));
    return w.take();
}

std::optional<RunReport> ReadRunReport(QByteArrayView payload)
{
    PayloadReader r(payload);
    RunReport rep;
    quint8 q = 0;
    if (!r.ReadByte(rep.panel) || !r.ReadStr(rep.moderator) || !r.ReadStr(rep.player) || !r.ReadByte(q))
        return std::nullopt;
    rep.question = q;
    // Question 0 is a status report with only a text after it; any other number needs a record,
    // help note, time and an answer from 1 to 4.
    if (q == 0)
        return r.ReadStr(rep.status) ? std::optional(rep) : std::nullopt;
    quint8 chosen = 0;
    // Numbers above kQuestions are rejected before any further field is read.
    if (q > kQuestions || !r.ReadStr(rep.record) || !r.ReadStr(rep.helpNote) || !r.ReadStr(rep.timeTaken)
        || !r.ReadByte(chosen) || chosen < 1 || chosen > 4)
        return std::nullopt;
    rep.chosen = chosen;
    return rep;
}

PanelRow MakePanelRow(const RunReport& report, const QTime& now)
{
    PanelRow row;
    row.time = now.toString(QLatin1String(kTimeFormat));
    row.eventLine = row.time + QLatin1Char(' ') + fromCp1250(report.player);
    if (report.question == 0) {
        row.question = fromCp1250(report.status);
        // Only the exact start status counts as a start; any other text at question 0 marks the
        // player as having ended.
        if (row.question == QuizGame::startStatus()) {
            row.eventLine += row.question;
        } else {
            row.eventLine += QStringLiteral(" ukončil hru. ");
            row.playerEnded = true;
        }
        return row;
    }
    row.number = QString::number(report.question);
    row.eventLine += QStringLiteral(" : Otázka č.") + row.number;
    const QuizQuestion q = ParseQuestion(report.record);
    row.question = q.text;
    QString chosenText;
    for (int i = 0; i < 4; ++i) {
        const QString letter = QString(QChar(u'a' + i)) + QLatin1Char(':');
        const QString item = letter + q.answers[i] + QLatin1Char(' ');
        // The correct option is written upper case: with correct 2 and answers x, y, z, w the
        // options read "a:x B:Y c:z d:w ".
        row.options += i + 1 == q.correct ? item.toUpper() : item;
        if (i + 1 == report.chosen)
            chosenText = letter + q.answers[i];
    }
    row.helps = fromCp1250(report.helpNote);
    if (!row.helps.isEmpty())
        row.eventLine += QStringLiteral(" Žolíky:") + row.helps;
    row.duration = fromCp1250(report.timeTaken);
    row.eventLine += QStringLiteral(" Trvanie :") + row.duration;
    row.answer = chosenText;
    row.eventLine += report.chosen == q.correct ? QStringLiteral(" Odpoveď správna") : QStringLiteral(" Odpoveď chybná");
    return row;
}

std::optional<ListedQuestion> ParseListedQuestion(QByteArrayView line)
{
    // The first three bytes are hex digits for the three ladder positions and the last byte is the
    // correct answer's digit.
    if (line.size() < 3)
        return std::nullopt;
    std::array<int, 3> ladder{};
    for (int i = 0; i < 3; ++i) {
        ladder[i] = HexDigitValue(line[i]);
        if (ladder[i] < 0)
            return std::nullopt;
    }
    // rest is a modifiable copy: the NextToken calls below take fields from it one after another.
    QByteArray rest(line.sliced(3).data(), line.size() - 3);
    if (rest.isEmpty())
        return std::nullopt;
    const char last = rest.back();
    rest.chop(1);
    // Not checked yet: any last byte other than '1'..'4' fails the range test below together with
    // a too short text.
    const int correct = last - '0';
    QByteArray author, text;
    NextToken(rest, author);
    NextToken(rest, text);
    // The text's first two bytes are the private and verified flags, as BuildNewQuestion writes
    // them, so the question itself starts at index 2.
    if (text.size() < 2 || correct < 1 || correct > 4)
        return std::nullopt;
    ListedQuestion q;
    q.author = fromCp1250(author) + QLatin1Char(' ') + (text[0] == '1' ? u'S' : u'V') + QLatin1Char(' ')
               + (text[1] == '1' ? u'O' : u'N');
    q.level = QStringLiteral("L:%1 Š:%2 O:%3").arg(ladder[0]).arg(ladder[1]).arg(ladder[2]);
    q.question = fromCp1250(text.mid(2));
    std::array<QString, 4> answers;
    for (QString& a : answers) {
        QByteArray field;
        NextToken(rest, field);
        a = fromCp1250(field);
    }
    // The last answer runs up to the correct number's separator.
    if (answers[3].endsWith(QChar(kFieldSeparator)))
        answers[3].chop(1);
    // The correct answer gets its own column; the other three are joined, each followed by a
    // space.
    for (int i = 0; i < 4; ++i) {
        const QString item = QString(AnswerLetter(i + 1)) + QLatin1Char(':') + answers[i];
        if (i + 1 == correct)
            q.answer = item;
        else
            q.others += item + QLatin1Char(' ');
    }
    return q;
}

QList<ListedQuestion> ReadQuestionList(QByteArrayView payload)
{
    QList<ListedQuestion> out;
    PayloadReader r(payload);
    quint8 first = 0;
    // A first byte other than 1 yields an empty list, which NacitajUlohy shows as an emptied list.
    if (!r.ReadByte(first) || first != 1)
        return out;
    QByteArray line;
    // Lines that fail to parse are skipped; reading stops at the end or at the first string that
    // cannot be read.
    while (!r.atEnd() && r.ReadStr(line))
        if (const auto q = ParseListedQuestion(line))
            out.append(*q);
    return out;
}

QString CheckNewQuestion(const NewQuestion& q, const QByteArray& idPath)
{
    const QString tail = QStringLiteral(" !!! Úlohu nie je možné odoslať.");
    // Checks run in the editor's field order and only the first failure is reported.
    if (q.question.trimmed().isEmpty())
        return QStringLiteral("Chýba zadanie otázky") + tail;
    for (const QString& a : q.answers)
        if (a.trimmed().isEmpty())
            return QStringLiteral("Nevyplnené niektoré z odpovedí") + tail;
    if (q.correct < 1 || q.correct > 4)
        return QStringLiteral("Nezadané číslo správnej odpovede") + tail;
    if (q.filing == Filing::None)
        return QStringLiteral("Nezadané, kam zaradiť úlohu") + tail;
    // Each ladder position must be 1..kQuestions; the spin boxes allow 0, so a box left at 0 fails
    // here.
    for (int n : q.ladder)
        if (n < 1 || n > kQuestions)
            return QStringLiteral("Nesprávne zadané číslo otázky") + tail;
    if (idPath.isEmpty())
        return QStringLiteral("Zle zadaná rubrika encyklopédie") + tail;
    return {};
}

QByteArray BuildNewQuestion(const NewQuestion& q, const QByteArray& idPath, const QByteArray& nick)
{
    // The separator inside a field would shift every later field.
    auto field = [](const QString& s) { return toCp1250(s).replace(kFieldSeparator, ' '); };
    // Layout: id path, separator, three ladder digits, nick, separator, private and verified
    // bytes, question, then four answers and the correct digit, each preceded by a separator.
    QByteArray out = idPath;
    out += kFieldSeparator;
    for (int n : q.ladder)
        out += HexDigitChar(n);
    out += nick;
    out += kFieldSeparator;
    out += q.filing == Filing::Private ? '1' : '0';
    out += q.filing == Filing::Verified ? '1' : '0';
    out += field(q.question);
    for (const QString& a : q.answers) {
        out += kFieldSeparator;
        out += field(a);
    }
    out += kFieldSeparator;
    // After CheckNewQuestion correct is 1..4, giving the single byte '1'..'4'.
    out += char('0' + q.correct);
    // Anything beyond 255 bytes is dropped, whichever field that falls in.
    return out.left(255);
}

} // namespace zorvan::quiz
