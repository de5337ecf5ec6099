/*
 * Paints the frames of a short looping animation and packs a list of frames into an AVI container
 * whose single video stream holds one JPEG per frame. paintClipFrame turns a frame index into a
 * fraction of the loop and derives every moving part from that fraction. The caller paints indices
 * 0 to kClipFrames - 1 and hands the images to writeMjpegAvi. The writer lays the RIFF tree out in
 * one pass: it writes a zero size for each chunk, patches the size when the chunk closes, and
 * appends an idx1 index built while the movie chunks are written.
 */
#include "clip_painter.h"

#include "paint_kit.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cmath>

namespace zorvan::art {

QImage paintClipFrame(int index)
{
    const int W = kClipWidth, H = kClipHeight;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // t runs from 0 at index 0 to 35/36 at the last frame, so index kClipFrames would look like
    // index 0 and the loop joins without a jump.
    const double t = double(index) / kClipFrames; // one loop
    QLinearGradient sky(0, 0, 0, H);
    sky.setColorAt(0, QColor(110, 170, 235));
    sky.setColorAt(1, QColor(205, 230, 250));
    p.fillRect(img.rect(), sky);
    // The sun turns slowly.
    p.save();
    p.translate(128, 24);
    // A quarter turn over the loop equals two ray spacings of 45 degrees, so the rays end where
    // they started.
    p.rotate(t * 90);
    p.setPen(QPen(QColor(250, 200, 40), 2));
    for (int i = 0; i < 8; ++i) {
        p.drawLine(QPointF(0, 13), QPointF(0, 18));
        p.rotate(45);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 214, 60));
    p.drawEllipse(QPointF(128, 24), 10, 10);
    // A cloud drifting across.
    p.setBrush(QColor(255, 255, 255, 230));
    // The cloud's centre moves from x = -30 towards W + 30 = 190, so it comes in at the left edge
    // and is gone past the right edge before the loop repeats.
    const double cx = -30 + t * (W + 60);
    p.drawEllipse(QPointF(cx, 30), 14, 8);
    p.drawEllipse(QPointF(cx + 12, 26), 11, 9);
    p.drawEllipse(QPointF(cx + 22, 31), 10, 7);
    // The meadow.
    QPainterPath hills;
    hills.moveTo(0, H);
    hills.lineTo(0, 86);
    hills.cubicTo(40, 70, 90, 98, W, 80);
    hills.lineTo(W, H);
    hills.closeSubpath();
    p.setBrush(QColor(88, 160, 72));
    p.drawPath(hills);
    // Papkáčik hops from left to right, squashed when he lands.
    const double x = 16 + t * (W - 32);
    // There are four hops per loop, so with 36 frames each hop lasts 9 frames and phase steps by
    // 1/9. hop = sin(phase·π) is 0 on landing and 1 at the top, where y reaches 92 - 34 = 58.
    const double phase = std::fmod(t * 4, 1.0);
    const double hop = std::sin(phase * M_PI);
    const double y = 92 - hop * 34;
    // Only landing frames squash. The smallest nonzero hop is sin(π/9) ≈ 0.34, so squash is 1.25
    // when index is a multiple of 9 and 1 otherwise.
    const double squash = hop < 0.15 ? 1.25 - hop : 1.0;
    // The bottom edge stays at y whatever the squash, so the feet stay on the ground line. At
    // squash 1.25 the body is 32.5 wide and 19.2 tall instead of 26 by 24.
    const QRectF body(x - 13 * squash, y - 24 / squash, 26 * squash, 24 / squash);
    shadedEllipse(p, body, QColor(240, 130, 40), QColor(120, 60, 20), 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Eyes and mouth are placed from the body's centre and top, so they move down with a squashed
    // body.
    p.drawEllipse(QPointF(body.center().x() - 4, body.top() + 8), 3.2, 3.6);
    p.drawEllipse(QPointF(body.center().x() + 5, body.top() + 8), 3.2, 3.6);
    p.setBrush(QColor(30, 30, 40));
    p.drawEllipse(QPointF(body.center().x() - 3, body.top() + 8.5), 1.5, 1.8);
    p.drawEllipse(QPointF(body.center().x() + 6, body.top() + 8.5), 1.5, 1.8);
    p.setPen(QPen(QColor(90, 30, 10), 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the smile starts at 200 degrees and sweeps 140,
    // which is the lower part of the ellipse.
    p.drawArc(QRectF(body.center().x() - 4, body.top() + 10, 9, 7), 200 * 16, 140 * 16);
    // His shadow on the grass.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow stays on the ground at y 96 and narrows from 12 to 7 as the hop rises.
    p.drawEllipse(QPointF(x, 96), 12 - hop * 5, 2.5);
    return img;
}

namespace {

void put32(QByteArray& out, quint32 v)
{
    char raw[4];
    // Every multi-byte field of the file is little-endian, as RIFF requires.
    qToLittleEndian(v, raw);
    out.append(raw, 4);
}

void put16(QByteArray& out, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    out.append(raw, 2);
}

void patch32(QByteArray& out, qsizetype at, quint32 v)
{
    // Overwrites four bytes that were already written at offset at; the caller must have reserved
    // them.
    qToLittleEndian(v, out.data() + at);
}

// Opens a chunk (or a list): fourcc, size placeholder, and for a list its type. Returns where the
// size goes.
qsizetype openChunk(QByteArray& out, const char* fourcc, const char* listType = nullptr)
{
    out.append(fourcc, 4);
    const qsizetype at = out.size();
    put32(out, 0);
    if (listType)
        out.append(listType, 4);
    return at;
}

void closeChunk(QByteArray& out, qsizetype sizeAt)
{
    // A chunk's size counts the bytes after its 8-byte header, including a list's type but not the
    // pad byte added next. For example, a 1001-byte JPEG gets size 1001 and then one pad byte.
    patch32(out, sizeAt, quint32(out.size() - sizeAt - 4));
    // RIFF chunks start on even offsets, so a chunk of odd length is followed by one zero byte.
    if (out.size() % 2)
        out.append('\0');
}

} // namespace

QByteArray writeMjpegAvi(const QList<QImage>& frames, int fps)
{
    QList<QByteArray> jpegs;
    quint32 largest = 0;
    int width = 0, height = 0;
    for (const QImage& frame : frames) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        // The JPEG bytes collect in data through a QBuffer at quality 85. largest keeps the
        // biggest frame so the headers can give a buffer size that fits every frame.
        frame.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", 85);
        largest = qMax(largest, quint32(data.size()));
        jpegs.append(data);
        // Width and height come from the last frame, so all frames are expected to share one size.
        // With no frames they stay 0 and count is 0.
        width = frame.width();
        height = frame.height();
    }
    const quint32 count = quint32(jpegs.size());
    QByteArray out;
    const qsizetype riff = openChunk(out, "RIFF", "AVI ");
    const qsizetype hdrl = openChunk(out, "LIST", "hdrl");
    const qsizetype avih = openChunk(out, "avih");
    // At 12 fps this is 83333, and fps must be positive.
    put32(out, quint32(1000000 / fps)); // microseconds per frame
    put32(out, largest * quint32(fps)); // max bytes per second
    put32(out, 0);                      // padding granularity
    put32(out, 0x10);                   // has an index
    put32(out, count);
    put32(out, 0); // initial frames
    put32(out, 1); // streams
    // Suggested buffer size, the largest JPEG.
    put32(out, largest);
    put32(out, quint32(width));
    put32(out, quint32(height));
    // Four reserved words end the main header.
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    closeChunk(out, avih);
    const qsizetype strl = openChunk(out, "LIST", "strl");
    const qsizetype strh = openChunk(out, "strh");
    // Stream header: type vids with handler MJPG. The scale of 1 and rate of fps below give fps
    // frames per second.
    out.append("vids", 4);
    out.append("MJPG", 4);
    put32(out, 0); // flags
    put16(out, 0); // priority
    put16(out, 0); // language
    put32(out, 0); // initial frames
    put32(out, 1); // scale
    put32(out, quint32(fps));
    put32(out, 0); // start
    put32(out, count);
    put32(out, largest);
    put32(out, 0xFFFFFFFF); // quality
    put32(out, 0);          // sample size
    // The last four 16-bit words are the frame rectangle: left, top, right, bottom.
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(width));
    put16(out, quint16(height));
    closeChunk(out, strh);
    const qsizetype strf = openChunk(out, "strf");
    // The stream format is a BITMAPINFOHEADER: its own size of 40, one plane, 24 bits per pixel
    // and compression MJPG. Its image size is that of an uncompressed 24-bit frame, 160 × 120 × 3
    // = 57600 for the clip, followed by four zero resolution and palette fields.
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, 24);
    out.append("MJPG", 4);
    put32(out, quint32(width * height * 3));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    closeChunk(out, strf);
    closeChunk(out, strl);
    closeChunk(out, hdrl);
    const qsizetype movi = openChunk(out, "LIST", "movi");
    const qsizetype moviStart = movi + 4; // offsets in the index count from the list's type
    QList<std::pair<quint32, quint32>> index;
    for (const QByteArray& jpeg : jpegs) {
        // Each offset is taken before its 00dc header is written, so each idx1 entry points at its
        // chunk's fourcc, counted from the movi type. The first frame's offset is therefore 4, and
        // the stored size excludes any pad byte.
        index.append({quint32(out.size() - moviStart), quint32(jpeg.size())});
        const qsizetype chunk = openChunk(out, "00dc");
        out.append(jpeg);
        closeChunk(out, chunk);
    }
    closeChunk(out, movi);
    const qsizetype idx1 = openChunk(out, "idx1");
    for (const auto& [offset, size] : index) {
        out.append("00dc", 4);
        put32(out, 0x10); // key frame
        put32(out, offset);
        put32(out, size);
    }
    closeChunk(out, idx1);
    closeChunk(out, riff);
    return out;
}

} // namespace zorvan::art
