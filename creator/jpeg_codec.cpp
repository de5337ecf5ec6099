/*
 * Decodes and encodes JPEG bytes with libjpeg, turning every fatal libjpeg error into a false
 * return through setjmp and longjmp. Decoding reads the header first, refuses sizes outside the
 * limits, allocates a grayscale or RGB32 QImage and has the scanlines written straight into it,
 * passing CMYK rows through a separate buffer. Encoding converts any image to RGB32 and compresses
 * it into a buffer that libjpeg allocates. Each public function destroys the libjpeg object only
 * when its create call was reached, and returns a null image or an empty array on failure.
 */
#include "jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace zorvan::creator {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back instead.
// The functions that call setjmp hold no C++ objects, so nothing is skipped by the jump.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings and trace messages are dropped instead of printed; only error_exit ends a decode or
// encode.
void silentMessage(j_common_ptr) {}

void installErrors(ErrorManager& err)
{
    jpeg_std_error(&err.base);
    err.base.error_exit = errorExit;
    err.base.output_message = silentMessage;
}

// Passed by pointer, so created, which is set after setjmp, lives in the caller's frame and still
// holds its value after a longjmp.
struct Decoder
{
    jpeg_decompress_struct info;
    ErrorManager err;
    bool created = false;
};

bool readHeader(Decoder* d, const unsigned char* data, unsigned long size)
{
    d->info.err = &d->err.base;
    if (setjmp(d->err.jump))
        return false;
    jpeg_create_decompress(&d->info);
    d->created = true;
    jpeg_mem_src(&d->info, data, size);
    jpeg_read_header(&d->info, TRUE);
    switch (d->info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        d->info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        d->info.out_color_space = JCS_CMYK;
        break;
    default:
        // Four bytes per pixel, which is the row width of a Format_RGB32 image, so scanlines land
        // directly in the image.
        d->info.out_color_space = JCS_EXT_BGRX;
        break;
    }
    // Fills output_width and output_height, which the caller checks before allocating anything.
    jpeg_calc_output_dimensions(&d->info);
    return true;
}

// CMYK scanlines go through rowBuffer and are converted here (Adobe writes them inverted).
bool readPixels(Decoder* d, unsigned char* bits, qsizetype bytesPerLine, unsigned char* rowBuffer)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_start_decompress(&d->info);
    const bool cmyk = d->info.out_color_space == JCS_CMYK;
    while (d->info.output_scanline < d->info.output_height) {
        unsigned char* line = bits + qsizetype(d->info.output_scanline) * bytesPerLine;
        JSAMPROW row = cmyk ? rowBuffer : line;
        if (jpeg_read_scanlines(&d->info, &row, 1) != 1)
            return false;
        if (cmyk) {
            auto* out = reinterpret_cast<QRgb*>(line);
            for (JDIMENSION x = 0; x < d->info.output_width; ++x) {
                const unsigned char* p = rowBuffer + 4 * x;
                const int k = p[3];
                // Each channel is scaled by the fourth byte: for p[0] = 200 and k = 128, red is
                // 200 * 128 / 255 = 100.
                out[x] = qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&d->info);
    return true;
}

struct Encoder
{
    jpeg_compress_struct info;
    ErrorManager err;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    bool created = false;
};

bool compress(Encoder* e, const unsigned char* bits, qsizetype bytesPerLine, int width, int height,
              int quality)
{
    e->info.err = &e->err.base;
    if (setjmp(e->err.jump))
        return false;
    jpeg_create_compress(&e->info);
    e->created = true;
    jpeg_mem_dest(&e->info, &e->out, &e->outSize);
    e->info.image_width = JDIMENSION(width);
    e->info.image_height = JDIMENSION(height);
    e->info.input_components = 4;
    e->info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&e->info);
    jpeg_set_quality(&e->info, quality, TRUE);
    jpeg_start_compress(&e->info, TRUE);
    while (e->info.next_scanline < e->info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(bits + qsizetype(e->info.next_scanline) * bytesPerLine);
        // jpeg_mem_dest grows e->out as needed; a failure inside any of these calls jumps back to
        // the setjmp above.
        jpeg_write_scanlines(&e->info, &row, 1);
    }
    jpeg_finish_compress(&e->info);
    return true;
}

} // namespace

QImage decodeJpeg(QByteArrayView data)
{
    // Fewer than four bytes cannot hold a JPEG header, so libjpeg is not even started.
    if (data.size() < 4)
        return {};
    Decoder d;
    installErrors(d.err);
    QImage image;
    if (readHeader(&d, reinterpret_cast<const unsigned char*>(data.data()),
                   static_cast<unsigned long>(data.size()))) {
        const qint64 w = d.info.output_width;
        const qint64 h = d.info.output_height;
        // Both sides stay within 65535 and the product is taken in 64 bits, so it cannot overflow:
        // 8000 x 6000 = 48 million pixels is refused.
        if (w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h <= kMaxJpegPixels) {
            const bool gray = d.info.out_color_space == JCS_GRAYSCALE;
            image = QImage(int(w), int(h), gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
            // The buffer is only needed for CMYK rows; for the other colour spaces it stays empty.
            QByteArray rowBuffer(d.info.out_color_space == JCS_CMYK ? qsizetype(w) * 4 : 0,
                                 Qt::Uninitialized);
            if (image.isNull() || !readPixels(&d, image.bits(), image.bytesPerLine(),
                                              reinterpret_cast<unsigned char*>(rowBuffer.data())))
                image = QImage();
        }
    }
    // Also reached after a longjmp, so a decoder that failed halfway is still released.
    if (d.created)
        jpeg_destroy_decompress(&d.info);
    return image;
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Encoder e;
    installErrors(e.err);
    QByteArray out;
    // Quality is clamped: 0 becomes 1 and 150 becomes 100.
    if (compress(&e, rgb.constBits(), rgb.bytesPerLine(), rgb.width(), rgb.height(), qBound(1, quality, 100)))
        out = QByteArray(reinterpret_cast<const char*>(e.out), qsizetype(e.outSize));
    if (e.created)
        jpeg_destroy_compress(&e.info);
    // The buffer was allocated by libjpeg with malloc and has already been copied into out; it is
    // freed on failure as well.
    std::free(e.out);
    return out;
}

} // namespace zorvan::creator
