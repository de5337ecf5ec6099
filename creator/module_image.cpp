/*
 * Holds an embedded picture's stored bytes and decides its kind by sniffing them. Stored or file
 * data is kept byte for byte when sniff recognises it. Other pictures are decoded and re-encoded
 * through fromImage, which uses the JPEG codec for Jpeg and Qt's writers for BMP and ICO. toImage
 * is the reverse path, and convertedTo chains the two.
 */
#include "module_image.h"

#include "jpeg_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace zorvan::creator {

namespace {
// Returns a null QImage when the reader cannot decode the data.
QImage decodeWithQt(const QByteArray& data, const char* format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

QByteArray encodeWithQt(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A failed write yields an empty array, which fromImage treats as failure.
    if (!writer.write(image))
        return {};
    return out;
}
} // namespace

ModuleImage::Kind ModuleImage::sniff(QByteArrayView data)
{
    // at reads past the end as 0, but each test below checks the length first.
    const auto at = [&](qsizetype i) { return i < data.size() ? quint8(data[i]) : 0; };
    if (data.size() >= 2 && at(0) == 'B' && at(1) == 'M')
        return Bitmap;
    if (data.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF)
        return Jpeg;
    if (data.size() >= 6 && at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0 && (at(4) | at(5)) != 0)
        return Icon;
    if (data.size() >= 4 && at(0) == 0xD7 && at(1) == 0xCD && at(2) == 0xC6 && at(3) == 0x9A)
        return Metafile;
    if (data.size() >= 44 && at(0) == 1 && at(1) == 0 && at(2) == 0 && at(3) == 0 &&
        data.sliced(40, 4) == QByteArrayView(" EMF"))
        return Metafile;
    return None;
}

ModuleImage ModuleImage::fromStored(quint8 kind, QByteArray data)
{
    ModuleImage image;
    // A None kind drops the data and gives a null image.
    if (kind == None)
        return image;
    const Kind actual = sniff(data);
    // A recognised signature wins over the stored kind; unrecognised data keeps the stored kind.
    image.m_kind = actual != None ? quint8(actual) : kind;
    image.m_data = std::move(data);
    return image;
}

ModuleImage ModuleImage::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    const Kind kind = sniff(data);
    if (kind != None) {
        ModuleImage image;
        image.m_kind = kind;
        image.m_data = std::move(data);
        return image;
    }
    // Data Qt cannot decode gives a null QImage, and fromImage then returns a null image.
    return fromImage(QImage::fromData(data), Jpeg);
}

ModuleImage ModuleImage::fromImage(const QImage& source, Kind kind)
{
    ModuleImage image;
    if (source.isNull())
        return image;
    switch (kind) {
    case Bitmap:
        image.m_data = encodeWithQt(source, "BMP");
        break;
    case Icon:
        image.m_data = encodeWithQt(source, "ICO");
        break;
    // Every other kind, Metafile and None included, is stored as JPEG.
    default:
        kind = Jpeg;
        image.m_data = encodeJpeg(source);
        break;
    }
    // On an empty encoding the kind stays None, so the result is null.
    if (!image.m_data.isEmpty())
        image.m_kind = kind;
    return image;
}

QImage ModuleImage::toImage() const
{
    switch (m_kind) {
    case Jpeg:
        return decodeJpeg(m_data);
    case Bitmap:
        return decodeWithQt(m_data, "BMP");
    case Icon:
        return decodeWithQt(m_data, "ICO");
    default:
        return {};
    }
}

ModuleImage ModuleImage::convertedTo(Kind kind) const
{
    if (isNull() || m_kind == kind)
        return *this;
    // A metafile does not decode, so converting one gives a null image.
    return fromImage(toImage(), kind);
}

} // namespace zorvan::creator
