#pragma once
// The fixed 280-byte head of a Remote message.

#include <QByteArray>
#include <QRect>
#include <QSize>

namespace zorvan {

class PayloadReader;

struct RemoteCommand
{
    static constexpr int kSize = 280;

    qint16 command = 0;
    QByteArray text;     // web address, picture or sound file name
    qint16 seconds = 0;  // > 0 auto-close after, 0 stay, -1 minimise, < -1 close
    qint32 left = 0, top = 0, right = 0, bottom = 0; // percent of the land picture
    qint32 extraLength = 0;

    // Reads the head and leaves the reader at offset 280; false when the payload is shorter.
    static bool read(PayloadReader& reader, RemoteCommand& out);
    // The rectangle in pixels of a picture area of the given size (integer division).
    QRect toPixels(QSize area) const;
};

} // namespace zorvan
