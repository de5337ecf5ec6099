#pragma once
// The member's side of a moderated round without widgets: what a Moderator (57) message says,
// the answer controls a task kind asks for, the ordering buttons' layout and their release rule,
// the credit texts and the ModerOdpoved (58) payload.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRect>
#include <QString>

namespace zorvan {

class PayloadReader;

namespace moderation {

enum class AnswerControls
{
    Single,   // a radio group
    Multiple, // a check list
    Ordering, // option buttons pressed in order
    Text,     // a text field
    None
};

AnswerControls controlsFor(int kind);
// Every kind that gets answer controls also gets the "Pošli odpoveď" button.
inline bool hasSendButton(int kind)
{
    return controlsFor(kind) != AnswerControls::None;
}
// The kinds whose new task carries options.
inline bool hasOptions(int kind)
{
    return kind >= 0 && kind <= 2;
}

struct ModerTask
{
    QByteArray title;
    int kind = 0;
    QList<QByteArray> lines;
    QList<QByteArray> options;
    int minutes = 0;
    QByteArray help;
};

struct ModerMessage
{
    enum SubType
    {
        NewTask = 0,
        Credit = 1,
        Jingle = 2,
        Evaluation = 3,
        Nothing = 4,
        RightAnswer = 5
    };
    int subType = -1;
    ModerTask task;     // NewTask
    int points = 0;     // Credit
    QByteArray text;    // Credit: the moderator's message
    int picture = -1;   // Jingle
    QByteArray caption; // Jingle
    int restOffset = 0; // Evaluation, RightAnswer: where the rest of the payload starts
};

// Reads the sub-type and its fields; false for an unknown sub-type or a payload cut short.
bool parseModerator(QByteArrayView payload, ModerMessage& out);

// The right answer (sub-type 5) as the task's kind reads it.
struct RightAnswer
{
    int index = -1;       // kind 0
    quint32 bits = 0;     // kind 1
    QList<int> positions; // kind 2: per option button in panel order, 0 = not part of the order
    QByteArray text;      // kinds 3, 5-7
};
bool parseRightAnswer(int kind, int buttonCount, PayloadReader& reader, RightAnswer& out);

// Where the ordering buttons go in a panel of this size.
struct OrderLayout
{
    int rows = 1;
    int columns = 1;
    int buttonWidth = 85;
    int perLine = 1;
    // Button i counted from 1.
    QRect geometry(int i) const;
};
OrderLayout orderLayout(int panelWidth, int panelHeight, int optionCount);

// The order in which the option buttons of an ordering task were pressed.
class OrderState
{
public:
    void reset(int buttons);
    int count() const { return int(m_positions.size()); }
    int counter() const { return m_counter; }
    // 0 while the button (from 0) is not pressed.
    int position(int button) const { return m_positions.value(button); }
    bool pressed(int button) const { return position(button) > 0; }
    // Pressing numbers the button next; a button already pressed keeps its number.
    void press(int button);
    // Releasing button numbered k releases every button numbered k or more; returns them.
    QList<int> release(int button);
    // The positions a right answer shows.
    void show(const QList<int>& positions);
    // "2»text" for a pressed button, the plain text otherwise.
    QString caption(int button, const QString& text) const;
    // For each pressed button in panel order: its option number (from 1) and its position.
    QByteArray answerBytes() const;

private:
    QList<int> m_positions;
    int m_counter = 0;
};

// Strips a "n»" prefix from a caption.
QString stripOrderPrefix(const QString& caption);

// "1 bod", "3 body", "5 bodov", "0 bodov".
QString SlovoBody(int number);
// The message a credit brings up.
QString creditMessage(const QString& text, int points);
// LabKredit after a credit.
QString creditLine(const QString& title, int points, int sum);
// LabCas: the seconds and " s".
QString secondsText(int seconds);
// The seconds LabCas shows (its text without the last two characters); 0 when unreadable.
int secondsFrom(const QString& text);

// The base name of a jingle's picture and sound, empty for numbers that have none.
QString jingleName(int picture);

QString noChoiceText();
QString noTextText();
QString waitText();
QString rightAnswerText();

// ModerOdpoved payloads: title, kind, remaining seconds, then the kind's answer.
QByteArray answerPayload(const QByteArray& title, int kind, qint32 seconds, qint32 value);
QByteArray orderAnswerPayload(const QByteArray& title, qint32 seconds, const OrderState& order);
QByteArray textAnswerPayload(const QByteArray& title, int kind, qint32 seconds, const QByteArray& text);

} // namespace moderation
} // namespace zorvan
