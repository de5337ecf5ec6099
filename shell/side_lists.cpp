/*
 * Turns a side-list payload into display lines: one decoded string per name, or one formatted line
 * per match record, each list ending at the first record that cannot be read whole.
 */
#include "side_lists.h"

#include "common/activity_names.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

namespace zorvan {

QStringList ReadNameLines(QByteArrayView payload)
{
    QStringList lines;
    PayloadReader r(payload);
    QByteArray s;
    while (!r.atEnd() && r.ReadStr(s))
        lines.append(fromCp1250(s));
    return lines;
}

QStringList ReadMatchLines(QByteArrayView payload)
{
    QStringList lines;
    PayloadReader r(payload);
    while (!r.atEnd()) {
        quint8 state = 0, activity = 0, variant = 0;
        QByteArray nick1, nick2;
        // A record is the state, activity and variant bytes and the first nick; a second nick
        // follows only when the state is non-zero.
        if (!r.ReadByte(state) || !r.ReadByte(activity) || !r.ReadByte(variant) || !r.ReadStr(nick1))
            break;
        if (state != 0 && !r.ReadStr(nick2))
            break;
        QString line = ActivityName(activity) + QLatin1Char('(') + VariantName(activity, variant) +
                       QStringLiteral("): ") + fromCp1250(nick1);
        line += state == 0 ? QStringLiteral(" čaká na súpera") : QLatin1Char('-') + fromCp1250(nick2);
        lines.append(line);
    }
    return lines;
}

} // namespace zorvan
