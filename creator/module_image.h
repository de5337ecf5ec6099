#pragma once
// An embedded image: its kind and its complete file image (a BMP, ICO, JPEG or metafile stream),
// kept as stored so that a module writes back unchanged. Decoding is on demand.

#include <QByteArray>
#include <QImage>
#include <QMetaType>

namespace zorvan::creator {

class ModuleImage
{
public:
    // The kind byte of a picture; 0 means no picture.
    enum Kind : quint8
    {
        None = 0,
        Bitmap = 1,
        Icon = 2,
        Metafile = 3,
        Jpeg = 4
    };

    ModuleImage() = default;
    // As found in a file. The kind is taken from the data when the data says what it is, because
    // older writers stored bitmaps and icons under the JPEG kind.
    static ModuleImage fromStored(quint8 kind, QByteArray data);
    // A file chosen by the member: JPEG, BMP, ICO and metafiles are kept as they are; any other
    // format Qt reads is stored as JPEG. A null image when the file cannot be read.
    static ModuleImage fromFile(const QString& path);
    static ModuleImage fromImage(const QImage& image, Kind kind = Jpeg);
    static Kind sniff(QByteArrayView data);

    bool isNull() const { return m_kind == None; }
    quint8 kind() const { return m_kind; }
    const QByteArray& data() const { return m_data; }
    // Null for metafiles and for data that does not decode.
    QImage toImage() const;
    // The same picture as a stream of the wanted kind (Bitmap, Icon or Jpeg), re-encoded if needed.
    ModuleImage convertedTo(Kind kind) const;

    friend bool operator==(const ModuleImage& a, const ModuleImage& b)
    {
        return a.m_kind == b.m_kind && a.m_data == b.m_data;
    }

private:
    quint8 m_kind = None;
    QByteArray m_data;
};

} // namespace zorvan::creator

Q_DECLARE_METATYPE(zorvan::creator::ModuleImage)
