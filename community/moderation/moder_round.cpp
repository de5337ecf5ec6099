/*
 * Turns Moderator payloads into ModerMessage and RightAnswer values, lays out and tracks the
 * ordering buttons, and builds the credit texts and the ModerOdpoved payloads. parseModerator
 * reads only the fixed fields of a sub-type. For an evaluation or a right answer it records where
 * the rest starts, so the caller can read that part later with parseRightAnswer once it knows the
 * task's kind and button count. OrderState keeps one position per option button and the last
 * number handed out; press, release and show change it, while caption and answerBytes read it.
 */
#include "moder_round.h"

#include "protocol/payload.h"

#include <QtGlobal>
#include <cmath>

namespace zorvan::moderation {

namespace {

// Height of one ordering-button row: orderLayout divides the panel height by it, and geometry
// steps rows by it with 4 pixels left between rows.
constexpr int kRowHeight = 32;
constexpr int kMaxButtonWidth = 85;
constexpr QChar kOrderMark(0x00BB); // »

// out is cleared first, so after a failed read it holds the strings read before the failure and
// the result is false; a count of zero succeeds with an empty list.
bool readStrings(PayloadReader& r, int count, QList<QByteArray>& out)
{
    out.clear();
    for (int i = 0; i < count; ++i) {
        QByteArray s;
        if (!r.ReadStr(s))
            return false;
        out.append(s);
    }
    return true;
}

// Half-way values go to the even neighbour, the way the layout was always computed.
int roundHalfEven(double value)
{
    // nearbyint follows the current floating-point rounding mode, so the result depends on that
    // mode being left at its default.
    return int(std::nearbyint(value));
}

} // namespace

AnswerControls controlsFor(int kind)
{
    // Kinds 3, 5, 6 and 7 share a text field; kind 4 and any unlisted value get no controls, so
    // hasSendButton is false for them and parseRightAnswer rejects them.
    switch (kind) {
    case 0:
        return AnswerControls::Single;
    case 1:
        return AnswerControls::Multiple;
    case 2:
        return AnswerControls::Ordering;
    case 3:
    case 5:
    case 6:
    case 7:
        return AnswerControls::Text;
    default:
        return AnswerControls::None;
    }
}

bool parseModerator(QByteArrayView payload, ModerMessage& out)
{
    PayloadReader r(payload);
    quint8 sub = 0;
    if (!r.ReadByte(sub))
        return false;
    // out is reset only after the sub-type byte is read, so an empty payload leaves it untouched
    // and fields from an earlier message never carry over.
    out = ModerMessage{};
    out.subType = sub;
    switch (sub) {
    case ModerMessage::NewTask: {
        quint8 kind = 0, n = 0, m = 0, minutes = 0;
        ModerTask& t = out.task;
        // Title, kind byte, line count byte and that many lines; for kinds 0 to 2 an option count
        // byte and the options follow; the minutes byte and help string come last. Because the
        // counts are bytes, there are at most 255 lines or options.
        if (!r.ReadStr(t.title) || !r.ReadByte(kind) || !r.ReadByte(n) || !readStrings(r, n, t.lines))
            return false;
        t.kind = kind;
        if (hasOptions(kind) && (!r.ReadByte(m) || !readStrings(r, m, t.options)))
            return false;
        if (!r.ReadByte(minutes) || !r.ReadStr(t.help))
            return false;
        t.minutes = minutes;
        return true;
    }
    case ModerMessage::Credit: {
        quint8 points = 0;
        if (!r.ReadByte(points) || !r.ReadStr(out.text))
            return false;
        out.points = points;
        return true;
    }
    case ModerMessage::Jingle: {
        quint8 picture = 0;
        if (!r.ReadByte(picture) || !r.ReadStr(out.caption))
            return false;
        out.picture = picture;
        return true;
    }
    case ModerMessage::Evaluation:
    case ModerMessage::RightAnswer:
        // Nothing more is read here; the kept cursor lets the dialog read the chart data or the
        // right answer from the same payload later.
        out.restOffset = r.cursor();
        return true;
    case ModerMessage::Nothing:
        return true;
    // Unknown sub-types are rejected, which makes the caller ignore the packet.
    default:
        return false;
    }
}

bool parseRightAnswer(int kind, int buttonCount, PayloadReader& r, RightAnswer& out)
{
    out = RightAnswer{};
    switch (controlsFor(kind)) {
    case AnswerControls::Single: {
        quint8 index = 0;
        if (!r.ReadByte(index))
            return false;
        out.index = index;
        return true;
    }
    case AnswerControls::Multiple: {
        qint32 bits = 0;
        if (!r.ReadInt32(bits))
            return false;
        out.bits = quint32(bits);
        return true;
    }
    case AnswerControls::Ordering:
        // One pair of bytes per ordering button, with only the second byte kept. positions[i] is
        // therefore the position of the i-th pair in the order the pairs arrive. A buttonCount of
        // zero reads nothing and succeeds.
        for (int i = 0; i < buttonCount; ++i) {
            quint8 number = 0, position = 0;
            if (!r.ReadByte(number) || !r.ReadByte(position))
                return false;
            out.positions.append(position);
        }
        return true;
    case AnswerControls::Text:
        return r.ReadStr(out.text);
    case AnswerControls::None:
        return false;
    }
    return false;
}

QRect OrderLayout::geometry(int i) const
{
    const int step = buttonWidth + 8;
    // Buttons fill perLine slots before wrapping; with perLine 3, button 4 sits in column 0 of the
    // second row at (4, 36).
    return QRect(((i - 1) % perLine) * step + 4, ((i - 1) / perLine) * kRowHeight + 4, buttonWidth,
                 kRowHeight - 4);
}

OrderLayout orderLayout(int panelWidth, int panelHeight, int optionCount)
{
    OrderLayout l;
    // A panel too small for one row still gets one, so nothing divides by zero.
    l.rows = qMax(1, panelHeight / kRowHeight);
    // Options divided by rows, plus one half, rounded: 7 options in 5 rows give 1.9, so 2 columns,
    // and 8 options in 4 rows give 2.5, which rounds to 2.
    l.columns = qMax(1, roundHalfEven(double(optionCount) / l.rows + 0.5));
    l.buttonWidth = qMax(1, qMin(kMaxButtonWidth, panelWidth / l.columns - 8));
    // perLine comes from the final button width, not from columns: a 368-pixel panel with 85-pixel
    // buttons gives 368 / 93 = 3.
    l.perLine = qMax(1, panelWidth / (l.buttonWidth + 8));
    return l;
}

void OrderState::reset(int buttons)
{
    m_positions = QList<int>(qMax(0, buttons), 0);
    m_counter = 0;
}

void OrderState::press(int button)
{
    // Out-of-range buttons and buttons already numbered are ignored, so a repeated press does not
    // advance the counter.
    if (button < 0 || button >= m_positions.size() || m_positions.at(button) > 0)
        return;
    m_positions[button] = ++m_counter;
}

QList<int> OrderState::release(int button)
{
    QList<int> released;
    if (button < 0 || button >= m_positions.size() || m_positions.at(button) == 0)
        return released;
    // Lowering the counter to one below the released number makes the next press reuse that
    // number.
    m_counter = m_positions.at(button) - 1;
    // With positions [1, 3, 2], releasing button 2 (number 2) clears buttons 1 and 2, returns
    // them, and leaves the counter at 1.
    for (int i = 0; i < m_positions.size(); ++i) {
        if (m_positions.at(i) > m_counter) {
            m_positions[i] = 0;
            released.append(i);
        }
    }
    return released;
}

void OrderState::show(const QList<int>& positions)
{
    // Missing entries and negative values become 0, extra entries are dropped, and the counter
    // stays as it was.
    for (int i = 0; i < m_positions.size(); ++i)
        m_positions[i] = qMax(0, positions.value(i));
}

QString OrderState::caption(int button, const QString& text) const
{
    const int p = position(button);
    return p > 0 ? QString::number(p) + kOrderMark + text : text;
}

QByteArray OrderState::answerBytes() const
{
    QByteArray out;
    for (int i = 0; i < m_positions.size(); ++i) {
        if (m_positions.at(i) > 0) {
            // Each pressed button adds its option number (from 1) and its position as one byte
            // each: positions [2, 0, 1] give 1, 2, 3, 1.
            out.append(char(i + 1));
            out.append(char(m_positions.at(i)));
        }
    }
    return out;
}

QString stripOrderPrefix(const QString& caption)
{
    const qsizetype mark = caption.indexOf(kOrderMark);
    return mark < 0 ? caption : caption.mid(mark + 1);
}

QString SlovoBody(int number)
{
    const int a = number < 0 ? -number : number;
    // The word follows the absolute value: 1 takes "bod", 2 to 4 take "body", and 0 or 5 and up
    // take "bodov", so -3 gives "-3 body".
    const char* word = a == 1 ? " bod" : (a >= 2 && a <= 4 ? " body" : " bodov");
    return QString::number(number) + QLatin1String(word);
}

QString creditMessage(const QString& text, int points)
{
    return text + QLatin1Char('\n') + QStringLiteral("Moderátor ti udeľuje kredit ") + SlovoBody(points);
}

QString creditLine(const QString& title, int points, int sum)
{
    return QStringLiteral("Za úlohu \"%1\" máš %2. Celkom za workshop máš %3.")
        .arg(title, SlovoBody(points), SlovoBody(sum));
}

QString secondsText(int seconds)
{
    return QString::number(seconds) + QStringLiteral(" s");
}

int secondsFrom(const QString& text)
{
    bool ok = false;
    // "45 s" gives 45; text of two characters or fewer, or anything that is not a number, gives 0.
    const int s = text.left(qMax(0, text.size() - 2)).toInt(&ok);
    return ok ? s : 0;
}

QString jingleName(int picture)
{
    switch (picture) {
    case 0:
        return QStringLiteral("Zvoncek");
    case 1:
        return QStringLiteral("Vrana");
    case 6:
        return QStringLiteral("Vitazi");
    default:
        return QString();
    }
}

QString noChoiceText()
{
    return QStringLiteral("Nemáš vyznačenú žiadnu odpoveď. Skús znova.");
}

QString noTextText()
{
    return QStringLiteral("Nemáš napísanú žiadnu odpoveď. Skús znova.");
}

QString waitText()
{
    return QStringLiteral("Teraz čakaj na vyhodnotenie ...");
}

QString rightAnswerText()
{
    return QStringLiteral("A toto je správna odpoveď");
}

namespace {

PayloadWriter answerHead(const QByteArray& title, int kind, qint32 seconds)
{
    PayloadWriter w;
    // Every answer starts with the title string, the kind as one byte and the remaining seconds as
    // a 32-bit integer.
    w.WriteStr(title).WriteByte(quint8(kind)).WriteInt32(seconds);
    return w;
}

} // namespace

QByteArray answerPayload(const QByteArray& title, int kind, qint32 seconds, qint32 value)
{
    PayloadWriter w = answerHead(title, kind, seconds);
    w.WriteInt32(value);
    return w.take();
}

QByteArray orderAnswerPayload(const QByteArray& title, qint32 seconds, const OrderState& order)
{
    // The kind is fixed at 2, the ordering kind in controlsFor; the answer bytes then follow the
    // head.
    PayloadWriter w = answerHead(title, 2, seconds);
    w.WriteBytes(order.answerBytes());
    return w.take();
}

QByteArray textAnswerPayload(const QByteArray& title, int kind, qint32 seconds, const QByteArray& text)
{
    PayloadWriter w = answerHead(title, kind, seconds);
    w.WriteStr(text);
    return w.take();
}

} // namespace zorvan::moderation
