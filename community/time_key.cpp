/*
 * Turns a day.month.year text, optionally followed by hours:minutes:seconds, into a whole number
 * of seconds for sorting, without a general parser. One template serves both string views and byte
 * views. A wrong length, separator, digit or calendar value gives kNoTimeKey.
 */
#include "time_key.h"

#include <QDate>
#include <QTime>
#include <limits>

namespace zorvan {

namespace {

int code(QChar ch)
{
    return ch.unicode();
}
int code(char ch)
{
    return ch;
}

template <class Text> int number(const Text& text, int at, int count, bool& ok)
{
    int value = 0;
    // A non-digit clears ok, and ok is never set back. One bad field therefore spoils the whole
    // key, even though later fields are still read.
    for (int i = at; i < at + count; ++i) {
        const int ch = code(text[i]);
        if (ch < '0' || ch > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (ch - '0');
    }
    return value;
}

template <class Text> qint64 key(const Text& text)
{
    constexpr qint64 invalid = kNoTimeKey;
    const qsizetype n = text.size();
    if (n != 10 && n != 19)
        return invalid;
    if (text[2] != '.' || text[5] != '.')
        return invalid;
    bool ok = true;
    const QDate date(number(text, 6, 4, ok), number(text, 3, 2, ok), number(text, 0, 2, ok));
    QTime time(0, 0);
    if (n == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
            return invalid;
        time = QTime(number(text, 11, 2, ok), number(text, 14, 2, ok), number(text, 17, 2, ok));
    }
    if (!ok || !date.isValid() || !time.isValid())
        return invalid;
    // A date-only text counts as midnight, so it sorts before any timed text of the same day.
    return date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
}

} // namespace

qint64 TimeTextKey(QStringView text)
{
    return key(text);
}

qint64 TimeTextKey(QByteArrayView text)
{
    return key(text);
}

} // namespace zorvan
