#pragma once
// Colours and points of the bar charts (votes, quiz rounds, the audience poll), without widgets.

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace zorvan {

class PayloadReader;

// The colour of bar i as red + green x 256 + blue x 65536. The 219 colours come from the
// nine-digit non-decreasing sequences of the digits 0..3; later bars repeat them.
quint32 ChartColorValue(int index);

struct ChartPoint
{
    qint32 value = 0;
    QString label;
};

// An int32 count n, then n times an int32 value and a label. Points cut off by the payload's end
// are left out; nothing for n <= 0.
QList<ChartPoint> ReadChartPoints(PayloadReader& reader);

} // namespace zorvan
