/*
 * Parses the fixed head of a Remote message and scales its percentage rectangle to pixels.
 */
#include "remote_command.h"

#include "protocol/payload.h"

#include <algorithm>
#include <limits>

namespace zorvan {

bool RemoteCommand::read(PayloadReader& reader, RemoteCommand& out)
{
    const int start = reader.cursor();
    if (reader.remaining() < kSize)
        return false;
    RemoteCommand c;
    reader.ReadInt16(c.command);
    reader.ReadFixedStr(255, c.text);
    reader.ReadInt16(c.seconds);
    reader.ReadInt32(c.left);
    reader.ReadInt32(c.top);
    reader.ReadInt32(c.right);
    reader.ReadInt32(c.bottom);
    reader.ReadInt32(c.extraLength);
    // The reader must have moved exactly kSize bytes. out is assigned only on success, so a failed
    // read leaves it as it was.
    if (!reader.ok() || reader.cursor() != start + kSize)
        return false;
    out = c;
    return true;
}

QRect RemoteCommand::toPixels(QSize area) const
{
    // 64-bit products: the percentages come from the wire and may be anything.
    auto scale = [](qint32 pct, int size) {
        // Example: left 10 and right 60 over a width of 1020 give 102 and 612, a rectangle 510
        // pixels wide. The division truncates.
        return int(std::clamp<qint64>(qint64(pct) * size / 100, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    const int l = scale(left, area.width());
    const int t = scale(top, area.height());
    const int r = scale(right, area.width());
    const int b = scale(bottom, area.height());
    return QRect(l, t, r - l, b - t);
}

} // namespace zorvan
