// Receive path throughput: bytes arriving in socket-sized chunks -> ring buffer -> whole packets
// handed to a no-op dispatcher, compared with a plain memcpy of the same bytes in the same run.
// Goal: within 5x of memcpy. The session cuts packets exactly this way (RingBuffer::takePacket).

#include "protocol/ring_buffer.h"
#include "protocol/wire.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace zorvan;
using Clock = std::chrono::steady_clock;

namespace {

volatile long long g_sink = 0;

QByteArray makeStream(int payload, int count)
{
    QByteArray stream;
    stream.reserve(qsizetype(count) * (payload + kHeaderSize));
    for (int i = 0; i < count; ++i)
        stream += makePacket(7, i, qint16(i % 30000 + 1), QByteArray(payload, char('a' + i % 26))).toBytes();
    return stream;
}

// The same steps the session takes per read notification and per tick.
double receive(const QByteArray& stream, int chunk, int rounds, long long& packets)
{
    RingBuffer ring;
    Packet packet;
    packets = 0;
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        qsizetype pos = 0;
        while (pos < stream.size()) {
            const int n = int(qMin<qsizetype>(qMin(chunk, ring.freeSpace()), stream.size() - pos));
            ring.store(QByteArrayView(stream.constData() + pos, n));
            pos += n;
            while (ring.takePacket(packet) == RingBuffer::Cut::Packet) {
                g_sink = g_sink + packet.header.MemberField; // the no-op dispatcher
                ++packets;
            }
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double copyOnly(const QByteArray& stream, int chunk, int rounds)
{
    std::vector<char> dst(RingBuffer::kSize);
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (qsizetype pos = 0; pos < stream.size(); pos += chunk) {
            const int n = int(qMin<qsizetype>(chunk, stream.size() - pos));
            std::memcpy(dst.data(), stream.constData() + pos, size_t(n));
            g_sink = g_sink + dst[size_t(n - 1)];
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void run(const char* name, int payload, int count, int rounds)
{
    const QByteArray stream = makeStream(payload, count);
    const int chunk = 16384; // a typical read notification
    long long packets = 0;
    receive(stream, chunk, 1, packets); // warm up
    const double t = receive(stream, chunk, rounds, packets);
    const double m = copyOnly(stream, chunk, rounds);
    const double mb = double(stream.size()) * rounds / 1e6;
    std::printf("%-22s %9.1f MB/s %12.0f packets/s   memcpy %9.1f MB/s   ratio %.2fx %s\n", name, mb / t,
                double(packets) / t, mb / m, t / m, t / m <= 5.0 ? "(goal met)" : "(over 5x goal)");
}

} // namespace

int main()
{
    run("small packets (40 B)", 26, 200000, 10);
    run("65000-byte packets", 65000, 200, 10);
    return 0;
}
