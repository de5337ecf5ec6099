#pragma once
// Builds the Remote message the server sends to open, place or close a window.

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/wire.h"

#include <QRect>

namespace zorvan::test {

inline Packet remotePacket(qint16 command, const QString& text, qint16 seconds, QRect percent = {})
{
    PayloadWriter w;
    w.WriteInt16(command);
    w.WriteFixedStr(toCp1250(text), 255);
    w.WriteInt16(seconds);
    w.WriteInt32(percent.left());
    w.WriteInt32(percent.top());
    w.WriteInt32(percent.left() + percent.width());
    w.WriteInt32(percent.top() + percent.height());
    w.WriteInt32(0);
    return makePacket(Msg::Remote, 0, 1, w.bytes());
}

} // namespace zorvan::test
