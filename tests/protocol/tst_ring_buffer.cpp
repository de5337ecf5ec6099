/*
 * Checks RingBuffer, which holds received bytes in a circular store of kSize bytes and cuts whole
 * packets out of it with takePacket. packetOf builds the packets through makePacket. Each test
 * stores bytes, takes packets and checks readPos, writePos, available and freeSpace against worked
 * positions. The tests show that the ring holds 65530 bytes, that a header is 14 bytes, that
 * payloads go up to 65000, and that both payload and header may wrap past the end. store reports
 * stored and dropped counts instead of overwriting unread bytes. takePacket answers Incomplete,
 * Packet or BadLength, and consumes no partial or bad packet.
 */
#include "protocol/ring_buffer.h"
#include "protocol/wire.h"

#include <QtTest>

using namespace zorvan;

namespace {
// The packet's size is payloadSize plus the 14-byte header, so packetOf(20) is 34 bytes. The type
// defaults to 7.
QByteArray packetOf(int payloadSize, char fill, qint16 type = 7)
{
    return makePacket(type, 1, 1, QByteArray(payloadSize, fill)).toBytes();
}
} // namespace

class TestRingBuffer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headerThenPayloadInLaterStore();
    void twoPacketsInOneStore();
    void packetAcrossTheEnd();
    void exactlyFullThenOneMoreByteOverflows();
    void overflowWhenUnreadLiesAhead();
    void readingUpToTheEndOfAWrappedRingLeavesItEmpty();
    void freeSpaceNeverOverflows_data();
    void freeSpaceNeverOverflows();
    void badLengthIsReportedNotConsumed_data();
    void badLengthIsReportedNotConsumed();
};

void TestRingBuffer::headerThenPayloadInLaterStore()
{
    RingBuffer ring;
    const QByteArray p = packetOf(20, 'a');
    // The first 14 bytes are exactly the header, so the length is known but the payload is
    // missing. The ring answers Incomplete and keeps the header for the next try.
    ring.store(QByteArrayView(p).first(14));
    QByteArray out;
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Incomplete);
    ring.store(QByteArrayView(p).sliced(14));
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, p);
    QCOMPARE(ring.available(), 0);
}

void TestRingBuffer::twoPacketsInOneStore()
{
    RingBuffer ring;
    const QByteArray a = packetOf(3, 'a'), b = packetOf(0, 'b', 26);
    // a is 17 bytes and b is a bare 14-byte header with no payload. Both are cut from one store,
    // and then the empty ring answers Incomplete.
    ring.store(a + b);
    QByteArray out;
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, a);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, b);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Incomplete);
}

void TestRingBuffer::packetAcrossTheEnd()
{
    RingBuffer ring;
    QByteArray out;
    // Move both positions near the end: 65000-byte packet read away.
    const QByteArray big = packetOf(65000 - 14 - 10, 'x'); // 64990 bytes in all
    ring.store(big);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(ring.readPos(), big.size());
    // 540 bytes remain before the end; a 1000-byte packet wraps, its header included when split at 7.
    const QByteArray across = packetOf(986, 'y');
    const RingBuffer::StoreResult r = ring.store(across);
    QCOMPARE(r.stored, 1000);
    QCOMPARE(r.dropped, 0);
    // 65530 − 64990 = 540 bytes fit before the end, so the write position wraps to 1000 − 540 =
    // 460. Reading the packet leaves the read position there too.
    QCOMPARE(ring.writePos(), 1000 - (RingBuffer::kSize - big.size()));
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, across);
    QCOMPARE(ring.readPos(), 1000 - (RingBuffer::kSize - big.size()));

    // A header split across the end (7 bytes before it, 7 after) is read circularly too.
    RingBuffer ring2;
    const QByteArray first = packetOf(65000, 'f');
    // first is 65014 bytes and second 509, so after both are read the read position is 65523,
    // leaving 7 bytes before the end. split is 44 bytes, so its header straddles the end and
    // reading ends at 37.
    const QByteArray second = packetOf(RingBuffer::kSize - 7 - first.size() - 14, 'g');
    ring2.store(first);
    ring2.store(second);
    QCOMPARE(ring2.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(ring2.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(ring2.readPos(), RingBuffer::kSize - 7);
    const QByteArray split = packetOf(30, 's', 9);
    ring2.store(split);
    QCOMPARE(ring2.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, split);
    QCOMPARE(ring2.readPos(), split.size() - 7);
}

void TestRingBuffer::exactlyFullThenOneMoreByteOverflows()
{
    RingBuffer ring;
    // 65014 + 516 = 65530 unread bytes
    const QByteArray a = packetOf(65000, 'a');
    const QByteArray b = packetOf(502, 'b');
    QCOMPARE(ring.store(a).dropped, 0);
    QCOMPARE(ring.store(b).dropped, 0);
    // 65014 + 516 = 65530 bytes fill the ring exactly. The write position is then reported as -1,
    // and a single further byte is dropped.
    QCOMPARE(ring.writePos(), -1);
    QCOMPARE(ring.readPos(), 0);
    QCOMPARE(ring.available(), RingBuffer::kSize);
    QCOMPARE(ring.freeSpace(), 0);
    QCOMPARE(ring.store("z").dropped, 1);
    QByteArray out;
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, a);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, b);
    QCOMPARE(ring.available(), 0);
}

void TestRingBuffer::overflowWhenUnreadLiesAhead()
{
    RingBuffer ring;
    QByteArray out;
    ring.store(packetOf(60000, 'a'));
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet); // read 60014
    ring.store(packetOf(10000, 'b'));                         // wraps: write at 4484, read 60014
    QVERIFY(ring.writePos() < ring.readPos());
    // 60000 more bytes would overrun the unread packet: stored part stays, the rest is dropped.
    const RingBuffer::StoreResult r = ring.store(QByteArray(60000, 'c'));
    QCOMPARE(r.stored, 0);
    QCOMPARE(r.dropped, 60000);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, packetOf(10000, 'b'));
}

void TestRingBuffer::readingUpToTheEndOfAWrappedRingLeavesItEmpty()
{
    RingBuffer ring;
    QByteArray out;
    const QByteArray a = packetOf(65000, 'a');
    const QByteArray b = packetOf(502, 'b');
    ring.store(a);
    ring.store(b); // ring ends exactly at its last byte: write -1
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    // Both read: empty, not mistaken for a full ring of stale bytes.
    QCOMPARE(ring.available(), 0);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Incomplete);
    const QByteArray c = packetOf(5, 'c');
    QCOMPARE(ring.store(c).dropped, 0);
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::Packet);
    QCOMPARE(out, c);
}

void TestRingBuffer::freeSpaceNeverOverflows_data()
{
    QTest::addColumn<int>("firstPacket");
    QTest::addColumn<int>("secondPacket");
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("middle") << 30000 << 0;
    QTest::newRow("wrapped") << 60000 << 10000;
    QTest::newRow("near end") << 65000 << 400;
}

void TestRingBuffer::freeSpaceNeverOverflows()
{
    QFETCH(int, firstPacket);
    QFETCH(int, secondPacket);
    RingBuffer ring;
    QByteArray out;
    if (firstPacket) {
        ring.store(packetOf(firstPacket, 'a'));
        ring.takePacket(out);
    }
    if (secondPacket)
        ring.store(packetOf(secondPacket, 'b'));
    // Each row leaves the positions somewhere else: empty at 0, empty at 30014, wrapped with write
    // behind read, or unread data near the end. Then exactly freeSpace() bytes are stored. Nothing
    // may drop and freeSpace must fall to 0, so the reported room is exact.
    const int before = ring.available();
    const int room = ring.freeSpace();
    QVERIFY(room > 0);
    QCOMPARE(ring.store(QByteArray(room, 'z')).dropped, 0);
    QCOMPARE(ring.available(), before + room);
    QCOMPARE(ring.freeSpace(), 0);
}

void TestRingBuffer::badLengthIsReportedNotConsumed_data()
{
    QTest::addColumn<qint32>("length");
    QTest::newRow("above 65000") << 65001;
    QTest::newRow("negative") << -5;
    QTest::newRow("huge") << 0x7fffffff;
}

void TestRingBuffer::badLengthIsReportedNotConsumed()
{
    QFETCH(qint32, length);
    PacketHeader h;
    h.MessageType = 7;
    h.PayloadLength = length;
    QByteArray raw(14, '\0');
    h.writeTo(raw.data());
    RingBuffer ring;
    ring.store(raw);
    QByteArray out;
    // Each length is above 65000 or negative. takePacket reports BadLength and leaves the 14
    // header bytes unread, so the caller chooses what to do; here discardUnread empties the ring.
    QCOMPARE(ring.takePacket(out), RingBuffer::Cut::BadLength);
    QCOMPARE(ring.available(), 14);
    ring.discardUnread();
    QCOMPARE(ring.available(), 0);
}

QTEST_GUILESS_MAIN(TestRingBuffer)
#include "tst_ring_buffer.moc"
