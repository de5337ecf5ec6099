#include "fill_chart.h"

#include "protocol/payload.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace zorvan {

QColor ChartColor(int index)
{
    const quint32 v = ChartColorValue(index);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int FillChart(QChart* chart, QByteArrayView payload, int offset)
{
    PayloadReader reader(payload, offset);
    return FillChart(chart, reader);
}

int FillChart(QChart* chart, PayloadReader& reader)
{
    const QList<ChartPoint> points = ReadChartPoints(reader);
    FillChart(chart, points);
    return int(points.size());
}

void FillChart(QChart* chart, const QList<ChartPoint>& points)
{
    if (!chart)
        return;
    // One stacked set per bar, holding a value only in its own category: that is how a bar
    // chart gives every bar its own colour.
    auto* series =
        chart->series().isEmpty() ? nullptr : qobject_cast<QStackedBarSeries*>(chart->series().first());
    if (!series) {
        chart->removeAllSeries();
        series = new QStackedBarSeries;
        chart->addSeries(series);
    }
    series->clear();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);

    const int n = int(points.size());
    // Colours repeat after kColours bars, so bars of one colour share a set.
    constexpr int kColours = 219;
    const int setCount = qMin(n, kColours);
    QList<QList<qreal>> values(setCount, QList<qreal>(n, 0.0));
    QStringList categories;
    QSet<QString> seen;
    qint32 low = 0, high = 0;
    for (int i = 0; i < n; ++i) {
        const ChartPoint& p = points.at(i);
        values[i % kColours][i] = p.value;
        // The category axis drops repeated names; an invisible suffix keeps each bar's label.
        QString category = p.label;
        while (seen.contains(category))
            category += QChar(0x200B);
        seen.insert(category);
        categories.append(category);
        low = qMin(low, p.value);
        high = qMax(high, p.value);
    }
    for (int s = 0; s < setCount; ++s) {
        auto* set = new QBarSet(points.at(s).label);
        set->append(values.at(s));
        set->setColor(ChartColor(s));
        set->setBorderColor(ChartColor(s).darker(130));
        series->append(set);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series->setBarWidth(0.7);

    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(low, high > low ? high : low + 1);
    y->applyNiceNumbers();
    // Values are whole numbers: a small range gets one tick per value, not repeated labels.
    const int span = int(y->max() - y->min());
    if (span >= 1 && span + 1 < y->tickCount())
        y->setTickCount(span + 1);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setVisible(false);
}

} // namespace zorvan
