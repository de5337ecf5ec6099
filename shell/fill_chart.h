#pragma once
// Bar charts filled point by point, each bar with its own label and colour: the voting panel,
// the moderated quiz rounds and the quiz's audience poll use these.

#include "common/chart_color.h"

#include <QByteArrayView>
#include <QColor>
#include <QList>

class QChart;

namespace zorvan {

class PayloadReader;

// The colour of bar i (0, 1, 2, ...): (128, 0, 0), (0, 128, 0), (0, 0, 128), (192, 0, 0), ...
QColor ChartColor(int index);

// Empties the chart's first series and fills it from the payload at offset: an int32 count n,
// then n times an int32 value and a label; bar i gets ChartColor(i). All bars stay on one page.
// Returns the number of bars added.
int FillChart(QChart* chart, QByteArrayView payload, int offset);
int FillChart(QChart* chart, PayloadReader& reader);
// The same from points composed by the caller.
void FillChart(QChart* chart, const QList<ChartPoint>& points);

} // namespace zorvan
