/*
 * Runs one quiz game as plain state that a window reads back. PrijmiOtazky takes a panel byte, a
 * moderator name unless the panel is kAlone, and the question records, then ZobrazOtazku opens
 * question 1. An open question closes through OdpovedClick, SpeedButton4Click or KoniecHry, and
 * ButtonOtazkaClick opens the next one only after a right answer. Each help works once per started
 * game and draws from the replaceable random source. A moderated game reports its start, each
 * answer and its end through send.
 */
#include "quiz_game.h"

#include "common/date_formats.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"

#include <QRandomGenerator>

namespace zorvan::quiz {

RandomSource systemRandom()
{
    return [](int bound) { return bound > 0 ? int(QRandomGenerator::global()->bounded(bound)) : 0; };
}

// Level n is "1" followed by n zeros, with a blank before each group of three digits from the
// right: level 4 is "10000", a blank goes in at index 2, giving "10 000".
QString PrizeCaption(int level)
{
    if (level <= 0)
        return QStringLiteral("0");
    QString digits = QStringLiteral("1") + QString(level, QLatin1Char('0'));
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

QChar AnswerLetter(int answer)
{
    return QChar(u'A' + qBound(1, answer, 4) - 1);
}

// Five fields are taken with NextToken, and the rest is the right answer's number. When that is
// not 1..4, correct is set to 1 and wellFormed is false, which ZobrazOtazku reports.
QuizQuestion ParseQuestion(QByteArrayView record)
{
    QuizQuestion q;
    QByteArray rest(record.data(), record.size());
    QByteArray field;
    NextToken(rest, field);
    q.text = fromCp1250(field);
    for (QString& answer : q.answers) {
        NextToken(rest, field);
        answer = fromCp1250(field);
    }
    bool ok = false;
    const int correct = rest.trimmed().toInt(&ok);
    // An answer number outside 1..4 names no button: treated like a field that is no number.
    q.wellFormed = ok && correct >= 1 && correct <= 4;
    q.correct = q.wellFormed ? correct : 1;
    return q;
}

// While the window is shown, a payload for another panel or moderator is turned away before any
// state changes; the moderator is compared on its first 10 bytes. Records are read until there are
// fifteen, or until an unreadable string or an empty record, which marks a set the server could
// not fill.
QuizGame::Taken QuizGame::PrijmiOtazky(QByteArrayView payload, bool shown)
{
    PayloadReader r(payload);
    quint8 panel = 0;
    if (!r.ReadByte(panel))
        return Taken::Ignored;
    if (shown && panel != m_panel)
        return Taken::Ignored;
    QByteArray moderator;
    if (panel != kAlone) {
        if (!r.ReadStr(moderator))
            return Taken::Ignored;
        moderator = moderator.left(10);
        if (shown && moderator != m_moderator)
            return Taken::Ignored;
    }
    QList<QByteArray> records;
    bool empty = false;
    while (!r.atEnd() && records.size() < kQuestions) {
        QByteArray record;
        if (!r.ReadStr(record))
            break;
        if (record.isEmpty()) {
            empty = true;
            break;
        }
        records.append(record);
    }
    m_panel = panel;
    m_moderator = panel == kAlone ? QByteArray() : moderator;
    // A set the server could not fill, or one too short to reach the top of the ladder, starts
    // nothing and leaves a running game as it was.
    if (empty || records.size() < kQuestions) {
        if (message)
            message(tooFewText());
        return Taken::TooFew;
    }
    // Level flags are cleared and all three helps enabled; before the first set they start
    // disabled.
    m_questions = records;
    m_won.fill(false);
    m_gameOver = false;
    m_helps.fill(true);
    if (!alone()) {
        PayloadWriter w;
        w.WriteStr(toCp1250(startStatus()));
        report(0, w.take());
    }
    ZobrazOtazku(1);
    return Taken::Started;
}

void QuizGame::ZobrazOtazku(int n)
{
    m_chartVisible = false;
    m_current = n;
    m_start = clock();
    m_helpNote.clear();
    m_chosen = 0;
    const QuizQuestion q = ParseQuestion(record(n));
    m_buttonText = q.text;
    for (int i = 0; i < 4; ++i)
        m_captions[i] = QString(AnswerLetter(i + 1)) + QStringLiteral(": ") + q.answers[i];
    m_correct = q.correct;
    m_answered = false;
    if (!q.wellFormed && message)
        message(QStringLiteral("Chybne zostavená otázka"));
}

// The report goes out before the answer is judged and carries the record, the help note, the time
// taken and the chosen number.
bool QuizGame::OdpovedClick(int answer)
{
    if (answer < 1 || answer > 4 || !questionOpen() || m_captions[answer - 1].isEmpty())
        return false;
    if (!alone()) {
        PayloadWriter w;
        w.WriteStr(record(m_current))
            .WriteStr(toCp1250(m_helpNote))
            .WriteStr(toCp1250(timeTaken()))
            .WriteByte(quint8(answer));
        report(m_current, w.take());
    }
    m_chosen = answer;
    if (answer != m_correct) {
        KoniecHry(WrongAnswer);
        return true;
    }
    m_won[m_current - 1] = true;
    m_answered = true;
    if (m_current >= kQuestions)
        KoniecHry(StopAfterAnswer);
    else
        m_buttonText = QStringLiteral("Ďalšia otázka za ") + PrizeCaption(m_current + 1);
    return true;
}

bool QuizGame::ButtonOtazkaClick()
{
    if (!m_answered || m_gameOver || m_current < 1 || m_current >= kQuestions)
        return false;
    ZobrazOtazku(m_current + 1);
    return true;
}

void QuizGame::SpeedButton4Click()
{
    if (m_gameOver)
        return;
    KoniecHry(m_answered ? StopAfterAnswer : StopBeforeAnswer);
}

// Example: a wrong answer on question 8 steps back to level 7, then clears levels 7 and 6 until 5,
// so the player wins level 5's prize; a wrong answer on question 4 falls to 0 and wins nothing.
// Stopping keeps the level reached, less the question left unanswered.
void QuizGame::KoniecHry(int mode)
{
    m_answered = true;
    m_gameOver = true;
    m_helps.fill(false);
    if (mode == StopBeforeAnswer || mode == WrongAnswer)
        m_current = qMax(0, m_current - 1);
    QString prefix;
    if (mode == WrongAnswer) {
        prefix = QStringLiteral("Správna odpoveď je ") + AnswerLetter(m_correct) + QStringLiteral(". ");
        while (m_current % 5 != 0) {
            m_won[m_current - 1] = false;
            --m_current;
        }
    }
    if (m_current == 0)
        m_buttonText = prefix + QStringLiteral("Smola. Nevyhrávaš nič.");
    else if (m_current == kQuestions)
        m_buttonText = QStringLiteral("Stávaš sa práve teraz zorvanským VARIZAREROM !!! Blahoželáme.");
    else
        m_buttonText = prefix + QStringLiteral("Vyhrávaš ") + PrizeCaption(m_current) + QStringLiteral(" bilárov.");
    if (!alone()) {
        PayloadWriter w;
        w.WriteStr(toCp1250(m_buttonText));
        report(0, w.take());
    }
}

// Keeps any source result within 0..bound-1 and treats a bound of 0 or less as 1, so callers can
// index with it; with no source it always gives 0.
int QuizGame::draw(int bound)
{
    return qBound(0, random ? random(qMax(1, bound)) : 0, qMax(1, bound) - 1);
}

bool QuizGame::Speed50Click()
{
    if (!questionOpen() || !m_helps[0])
        return false;
    m_helps[0] = false;
    m_helpNote += QStringLiteral("50/50: -(");
    int removed = 0;
    // A source that keeps naming the same answers must not hang the game: after many draws the
    // first wrong answers still standing go.
    for (int tries = 0; removed < 2; ++tries) {
        int a = tries < 1000 ? draw(4) + 1 : 0;
        if (a == 0)
            for (int i = 1; i <= 4 && a == 0; ++i)
                if (i != m_correct && !m_captions[i - 1].isEmpty())
                    a = i;
        if (a == m_correct || m_captions[a - 1].isEmpty())
            continue;
        m_captions[a - 1].clear();
        m_helpNote += AnswerLetter(a) + QStringLiteral(",");
        ++removed;
    }
    m_helpNote.chop(1);
    m_helpNote += QStringLiteral(") ");
    return true;
}

QString QuizGame::telephoneText(QChar letter, int confidence)
{
    return QStringLiteral("Ahoj, kámoško. No ja si myslím, že správna je odpoveď \"") + letter
           + QStringLiteral("\". Ale nie som si istý. Ber to tak na ") + QString::number(confidence)
           + QStringLiteral("%");
}

// k is 0 for questions 1-4, 1 for 5-9, 2 for 10-14 and 3 for 15. On question 1, r runs 0..10:
// values 4..7 name answers A..D and the other seven name the right one, with confidence 80. From
// question 10, r runs 0..8 and confidence is 70.
QString QuizGame::SpeedTelClick()
{
    if (!questionOpen() || !m_helps[1])
        return {};
    m_helps[1] = false;
    const int k = m_current / 5;
    const int r = draw(11 - k);
    const int suggested = (r - 3 >= 1 && r - 3 <= 4) ? r - 3 : m_correct;
    const int confidence = 80 - 5 * k;
    m_helpNote += QStringLiteral("TEL:") + AnswerLetter(suggested) + QStringLiteral(" ");
    return telephoneText(AnswerLetter(suggested), confidence);
}

bool QuizGame::SpeedDivaciClick()
{
    if (!questionOpen() || !m_helps[2])
        return false;
    m_helps[2] = false;
    const int q = m_current;
    std::array<int, 4> pct{};
    const int c = m_correct - 1;
    // All of A..C are filled only when 50/50 was not used, since it empties two of the four
    // captions.
    if (!m_captions[0].isEmpty() && !m_captions[1].isEmpty() && !m_captions[2].isEmpty()) {
        pct[c] = draw(57 - q) + 20;
        int rest = 100 - pct[c];
        QList<int> wrong;
        for (int i = 0; i < 4; ++i)
            if (i != c)
                wrong.append(i);
        // Example on question 1: the right answer gets 20..75, say 60; rest is 40, so the first
        // wrong one gets draw(12)+5, say 10; rest is 30, the second gets draw(20)+5, say 15, and
        // the last takes the remaining 15, totalling 100.
        pct[wrong[0]] = draw(rest - rest / 3 - 15) + 5;
        rest -= pct[wrong[0]];
        pct[wrong[1]] = draw(rest - 10) + 5;
        rest -= pct[wrong[1]];
        pct[wrong[2]] = rest;
    } else {
        // After 50/50 the right answer gets 40 or more, and the one wrong answer still shown gets
        // the rest; removed answers show 0.
        pct[c] = draw(57 - q) + 40;
        for (int i = 0; i < 4; ++i)
            if (i != c)
                pct[i] = m_captions[i].isEmpty() ? 0 : 100 - pct[c];
    }
    m_audience = pct;
    m_helpNote += QStringLiteral("Diváci:");
    for (int i = 0; i < 4; ++i)
        m_helpNote += AnswerLetter(i + 1) + QStringLiteral(":") + QString::number(pct[i]) + QStringLiteral(" ");
    m_chartVisible = true;
    return true;
}

QString QuizGame::timeTaken() const
{
    const int ms = m_start.isValid() ? m_start.msecsTo(clock()) : 0;
    // Over midnight the difference of two times of day means nothing; it is shown as 0.
    return QTime(0, 0).addMSecs(qMax(0, ms)).toString(QLatin1String(kTimeFormat));
}

QByteArray QuizGame::reportHead() const
{
    PayloadWriter w;
    w.WriteByte(m_panel).WriteStr(m_moderator).WriteStr(ownNick);
    return w.take();
}

// Question 0 marks a status line; answers carry their question number as one byte after the head
// of panel, moderator and own nick.
void QuizGame::report(int question, const QByteArray& tail)
{
    if (alone() || !send)
        return;
    QByteArray payload = reportHead();
    payload.append(char(quint8(question)));
    payload.append(tail);
    send(payload);
}

} // namespace zorvan::quiz
