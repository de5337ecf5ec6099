/*
 * Runs the typing test's game without widgets. start resets the run and opens turn one. tick
 * counts down the blinking countdown, then shows a word or sentence and starts the clock. keyPress
 * lets through only the next expected character, and textChanged ends a turn once the edit matches
 * the item. Each turn adds a result line and appends its label and time strings to a byte buffer
 * that begins with a five-byte header. After the fifth turn the header gets the total milliseconds
 * and the variant, and finished receives the buffer.
 */
#include "typing_run.h"

#include "common/typing_texts.h"

#include "protocol/cp1250.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>
#include <cfenv>
#include <cmath>

namespace zorvan::typing {

namespace {

// kHeader covers bytes 0 to 3 for the total time and byte 4 for the variant; kBufferSize caps the
// whole buffer.
const QString kPozor = QStringLiteral("Pozor !!!");
constexpr int kBufferSize = 256;
constexpr int kHeader = 5;

} // namespace

// The variant is clamped to 1..5. Without an injected clock the run uses wall-clock milliseconds,
// and without an injected random it uses Qt's global generator.
TypingRun::TypingRun(int variant, Clock clock, Random random)
    : m_variant(qBound(1, variant, 5)), m_clock(std::move(clock)), m_random(std::move(random))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!m_random)
        m_random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
    m_buffer = QByteArray(kHeader, '\0');
}

QString TypingRun::timeText(double seconds)
{
    // Seven significant digits first, then three decimals: long times lose their last places.
    double v = seconds;
    // Zero, infinite and NaN values skip the rounding, because log10 has no usable digit count for
    // them. Example: 12345.6789 has 5 digits, so scale is 100, giving 1234568 / 100 = 12345.68 and
    // the text "12345,680". Times under 10000 s keep all three decimals.
    if (v != 0 && std::isfinite(v)) {
        const int digits = int(std::floor(std::log10(std::fabs(v)))) + 1;
        if (digits > 4) {
            const double scale = std::pow(10.0, 7 - digits);
            v = std::nearbyint(v * scale) / scale;
        }
    }
    return QString::number(v, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

qint32 TypingRun::milliseconds(double seconds)
{
    // The caller's rounding mode is saved and restored, so nearbyint always rounds to nearest
    // here. Example: 12.3456 s gives 12345.6, which becomes 12346. Negative input clamps to 0.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double ms = std::nearbyint(seconds * 1000.0);
    std::fesetround(mode);
    return qint32(qBound(0.0, ms, 2147483647.0));
}

QByteArray TypingRun::giveUpPayload(int variant)
{
    // A zero time with only the variant set: the five-byte header with nothing after it.
    QByteArray b(kHeader, '\0');
    b[4] = char(variant);
    return b;
}

void TypingRun::start()
{
    // A click during a run does nothing. A finished run has m_running false, so it can be started
    // again.
    if (m_running)
        return;
    m_running = true;
    m_counter = 3;
    m_buffer = QByteArray(kHeader, '\0');
    m_lines.clear();
    m_item.clear();
    m_label.clear();
    m_previous.clear();
    m_sentenceFree.fill(true);
    startTurn();
    m_total = 0;
}

void TypingRun::startTurn()
{
    m_item.clear();
    // Variant 2 shows "ŠTART=ENTER" with the timer off; the countdown of 4 starts only after
    // Enter. Variants 1 and 3 draw 4 to 23 ticks, and the others wait a fixed 8.
    if (m_variant == 2) {
        m_countdown = 4;
        m_lines.append(QStringLiteral("ŠTART=ENTER"));
        m_waitingForEnter = true;
        m_timer = false;
        return;
    }
    m_countdown = (m_variant == 1 || m_variant == 3) ? m_random(20) + 4 : 8;
    m_timer = true;
    m_lines.append(kPozor);
}

void TypingRun::setLine(int index, const QString& text)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < m_lines.size())
        m_lines[index] = text;
}

void TypingRun::appendStr(const QString& text)
{
    // The string becomes CP1250 bytes, cut to 255 so its length fits in the prefix byte. A string
    // that would push the buffer past 256 bytes is dropped whole. Example: a 250-byte buffer with
    // 10 bytes to add needs 261, so nothing is appended.
    const QByteArray bytes = toCp1250(text).left(255);
    if (m_buffer.size() + 1 + bytes.size() > kBufferSize)
        return;
    m_buffer.append(char(bytes.size()));
    m_buffer.append(bytes);
}

void TypingRun::tick()
{
    if (!m_timer)
        return;
    --m_countdown;
    // The current turn's row: the row that startTurn appended for this turn.
    const int line = turn() - 1;
    // Odd counts blank the row and even counts show "Pozor !!!". From 8 the row goes blank, Pozor,
    // and so on, until the item appears at 0.
    if (m_countdown != 0) {
        setLine(line, m_countdown % 2 ? QString() : kPozor);
        return;
    }
    // The word is drawn from the current turn's row of the word table, with the column clamped
    // into range; the word also serves as the label.
    if (usesWords(m_variant)) {
        m_itemIndex = qBound(0, m_random(kWordsPerRow), kWordsPerRow - 1);
        m_item = word(m_variant, turn(), m_itemIndex);
        m_label = m_item;
    } else {
        // Every sentence once per run: draw until a free one comes up.
        do {
            m_itemIndex = qBound(0, m_random(5), 4) + kFirstSentence;
        } while (!m_sentenceFree[m_itemIndex - kFirstSentence]);
        m_sentenceFree[m_itemIndex - kFirstSentence] = false;
        const Sentence s = sentence(m_variant, m_itemIndex);
        m_item = s.text;
        m_label = s.title;
    }
    // The item is shown, its label is appended to the payload, the countdown stops, and timing
    // begins from this moment.
    setLine(line, m_item);
    appendStr(m_label);
    m_timer = false;
    m_start = m_clock();
}

TypingRun::Key TypingRun::keyPress(QChar key, const QString& editText)
{
    Key k;
    // While waiting, only Enter (code 13) does anything, and it starts the blinking countdown.
    // Every key is rejected, so nothing reaches the edit.
    if (m_waitingForEnter) {
        if (key == QChar(13)) {
            m_waitingForEnter = false;
            m_timer = true;
            setLine(turn() - 1, kPozor);
        }
        return k;
    }
    QChar c = key;
    if (usesWords(m_variant) && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        c = c.toUpper();
    const int at = int(editText.size());
    // A key passes only if it equals the item's character at the edit's current length. Example:
    // with item "ABC" and edit "AB", only 'C' is accepted.
    const bool expected = itemShowing() && at < m_item.size() && m_item.at(at) == c;
    if (expected) {
        k.accept = true;
        k.character = c;
        m_previous = editText;
    } else if (m_variant == 3) {
        k.clearEdit = true;
    }
    return k;
}

bool TypingRun::textChanged(const QString& text)
{
    bool clear = false;
    QString now = text;
    // The edit may grow past the last accepted text by at most two characters; more counts as a
    // paste and empties the edit. Variant 4 is exempt. Example: previous "AB" and now "ABCDE" (5 >
    // 4) is cleared.
    if (m_variant != 4 && now.size() > m_previous.size() + 2) {
        clear = true;
        now.clear();
    }
    if (itemShowing() && now == m_item) {
        clear = true;
        now.clear();
        const double seconds = double(m_clock() - m_start) / 1000.0;
        const QString time = timeText(seconds);
        // The label is padded or cut to 13 characters before the time, so the times line up in a
        // column. Example: "KOLO" gets nine blanks.
        setLine(turn() - 1, (m_label + QString(10, QLatin1Char(' '))).left(13) + time);
        appendStr(time);
        m_total += seconds;
        ++m_counter;
        m_item.clear();
        // The counter starts at 3, so reaching 8 means five turns are done.
        if (m_counter < 8) {
            startTurn();
        } else {
            m_lines.append(QStringLiteral("------------------"));
            m_lines.append(QStringLiteral("Tvoj celkový Ďatľočas je ") + timeText(m_total));
            // The total is written little-endian into bytes 0 to 3 and the variant into byte 4.
            // The run is no longer running, so start works again.
            qToLittleEndian<qint32>(milliseconds(m_total), m_buffer.data());
            m_buffer[4] = char(m_variant);
            m_running = false;
            if (finished)
                finished(m_buffer);
        }
    }
    // The text now in the edit (empty after a clear) becomes the baseline for the next paste
    // check.
    m_previous = now;
    return clear;
}

} // namespace zorvan::typing
