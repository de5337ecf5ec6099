#pragma once
// JPEG pictures of modules, decoded and encoded by libjpeg. A broken JPEG yields a null image or an
// empty array; it never ends the program.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace zorvan::creator {

// Pictures larger than this are refused rather than allocated (a header alone can claim gigapixels).
inline constexpr qint64 kMaxJpegPixels = 40'000'000;

QImage decodeJpeg(QByteArrayView data);
QByteArray encodeJpeg(const QImage& image, int quality = 90);

} // namespace zorvan::creator
