#pragma once
// One typing-test window's game without widgets: five turns, each a blinking "Pozor !!!"
// countdown (or "ŠTART=ENTER" first in variant 2), then a word or sentence to type. The key
// filter and the change check decide what reaches the edit; the turn times add up to the
// result, which goes out as the Datel payload. The clock and the random draws are injected.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace zorvan::typing {

class TypingRun
{
public:
    using Clock = std::function<qint64()>;  // milliseconds, any fixed origin
    using Random = std::function<int(int)>; // 0 .. n-1

    static constexpr int kTickMs = 200;

    explicit TypingRun(int variant, Clock clock = {}, Random random = {});

    int variant() const { return m_variant; }
    // A run is in progress (the start button is hidden).
    bool running() const { return m_running; }
    // Timer1 is on: a countdown blinks.
    bool timerActive() const { return m_timer; }
    bool waitingForEnter() const { return m_waitingForEnter; }
    // The word or sentence of the current turn is showing and can be typed.
    bool itemShowing() const { return m_running && !m_timer && !m_waitingForEnter && !m_item.isEmpty(); }
    // 1..5 during a run.
    int turn() const { return m_counter - 2; }
    int countdown() const { return m_countdown; }
    QString item() const { return m_item; }
    double total() const { return m_total; }
    const QStringList& lines() const { return m_lines; }

    // Button1Click.
    void start();
    // Timer1Timer, every 200 ms while timerActive().
    void tick();

    struct Key
    {
        bool accept = false;
        bool clearEdit = false; // variant 3: a wrong key empties the edit
        QChar character;        // what reaches the edit (upper case for the words)
    };
    // Edit1KeyPress: a character key before it reaches the edit holding editText.
    Key keyPress(QChar key, const QString& editText);

    // Edit1Change: the edit now holds text. True when the edit must be emptied (a paste, or the
    // turn is complete).
    bool textChanged(const QString& text);

    // Called with the Datel payload when a run of five turns ends.
    std::function<void(const QByteArray&)> finished;

    // "2,345": fixed point, three decimals, seven significant digits, decimal comma.
    static QString timeText(double seconds);
    // Seconds to whole milliseconds, an exact half to the even neighbour.
    static qint32 milliseconds(double seconds);
    static QByteArray giveUpPayload(int variant);

private:
    void startTurn();
    void setLine(int index, const QString& text);
    void appendStr(const QString& text);

    int m_variant;
    Clock m_clock;
    Random m_random;
    bool m_running = false;
    bool m_timer = false;
    bool m_waitingForEnter = false;
    int m_counter = 0;
    int m_countdown = 0;
    int m_itemIndex = 0;
    QString m_item;  // what is typed
    QString m_label; // what the result line and the payload name (word or title)
    qint64 m_start = 0;
    double m_total = 0;
    QStringList m_lines;
    QByteArray m_buffer;
    std::array<bool, 5> m_sentenceFree{};
    QString m_previous;
};

} // namespace zorvan::typing
