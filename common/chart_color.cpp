/*
 * Builds a colour table once by enumerating the non-decreasing nine-digit sequences of 0..3. The
 * count of each digit 1..3 becomes the intensity of one colour channel. Colours are handed out by
 * bar index modulo the table size. Also reads a payload's chart points, converting each label from
 * code page 1250.
 */
#include "chart_color.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <array>
#include <vector>

namespace zorvan {

namespace {

std::vector<quint32> buildColours()
{
    std::vector<quint32> colours;
    std::array<int, 9> digits{};
    // Non-decreasing sequences in lexicographic order: the last digit varies fastest.
    const auto visit = [&](auto&& self, int position, int lowest) -> void {
        if (position == 9) {
            // In a non-decreasing sequence, a last digit of 0 means every digit is 0 (black), so
            // that sequence is skipped.
            if (digits[8] == 0)
                return;
            int counts[4] = {};
            for (int d : digits)
                ++counts[d];
            quint32 colour = 0;
            for (int c = 1; c <= 3; ++c) {
                const int n = counts[c];
                // The intensity for n digits is 256 - 2^(8 - n): one digit gives 128, two give
                // 192, seven give 254, and eight or nine give 255.
                const quint32 intensity = n == 0 ? 0 : n >= 8 ? 255 : 256 - (1u << (8 - n));
                // Digit 1 fills the low byte (red), digit 2 the middle byte (green), and digit 3
                // the high byte (blue).
                colour |= intensity << (8 * (c - 1));
            }
            colours.push_back(colour);
            return;
        }
        for (int d = lowest; d <= 3; ++d) {
            digits[position] = d;
            self(self, position + 1, d);
        }
    };
    visit(visit, 0, 0);
    return colours;
}

} // namespace

quint32 ChartColorValue(int index)
{
    static const std::vector<quint32> colours = buildColours();
    // A negative index reads the first colour.
    if (index < 0)
        index = 0;
    return colours[size_t(index) % colours.size()];
}

QList<ChartPoint> ReadChartPoints(PayloadReader& r)
{
    QList<ChartPoint> points;
    qint32 n = 0;
    if (!r.ReadInt32(n) || n <= 0)
        return points;
    for (qint32 i = 0; i < n; ++i) {
        ChartPoint p;
        QByteArray label;
        // A failed read stops the loop and keeps the points already read.
        if (!r.ReadInt32(p.value) || !r.ReadStr(label))
            break;
        p.label = fromCp1250(label);
        points.append(p);
    }
    return points;
}

} // namespace zorvan
