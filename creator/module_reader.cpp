#include "module_reader.h"

#include "module_format.h"
#include "module_property.h"
#include "protocol/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace zorvan::creator {

namespace {

// Thrown inside the reader when the file does not hold what its structure says; caught once.
struct Damaged
{
};

class Reader
{
public:
    Reader(QIODevice& in, Module& module, const ModuleReadOptions& options, ModuleReadResult& result)
        : m_in(in), m_size(in.size()), m_module(module), m_options(options), m_result(result)
    {
    }

    void run();

private:
    qint64 pos() const { return m_in.pos(); }
    qint64 remaining() const { return m_size - m_in.pos(); }
    void need(qint64 count) const
    {
        if (count < 0 || count > remaining())
            throw Damaged{};
    }
    void seek(qint64 to)
    {
        if (to < 0 || to > m_size || !m_in.seek(to))
            throw Damaged{};
    }
    QByteArray bytes(qint64 count)
    {
        need(count);
        QByteArray out = m_in.read(count);
        if (out.size() != count)
            throw Damaged{};
        return out;
    }
    template <typename T> T number()
    {
        const QByteArray raw = bytes(sizeof(T));
        return qFromLittleEndian<T>(raw.constData());
    }
    quint8 byte() { return number<quint8>(); }
    bool flag() { return byte() != 0; }
    qint32 int32() { return number<qint32>(); }
    qint64 int64() { return number<qint64>(); }
    double real()
    {
        const quint64 bits = number<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A string the file's end cuts off reads as empty, as does one that starts past the end; what
    // follows it then fails on its own, so only a file that ends in strings reads on.
    QString string()
    {
        if (remaining() <= 0)
            return {};
        const quint8 length = byte();
        if (length > remaining()) {
            seek(m_size);
            return {};
        }
        return fromCp1250(bytes(length));
    }
    // int32 n - 1, then n strings; every string takes at least its length byte.
    QStringList stringList()
    {
        const qint64 count = qint64(int32()) + 1;
        QStringList out;
        if (count <= 0)
            return out;
        need(count);
        for (qint64 i = 0; i < count; ++i)
            out.append(string());
        return out;
    }
    ModuleColor color() { return ModuleColor(int32()); }

    void readHeader();
    void readRecord(quint8 classByte);
    void readProperty(ModuleObject& obj, int code);
    ModuleImage readPicture();
    ModuleImage readOptionalImage(ModuleImage::Kind kind);
    TableSizes readSizes(qint32 count);
    void readCells(ModuleObject& obj);
    ModuleVideo readVideo();
    void readCellSupplement();

    QIODevice& m_in;
    const qint64 m_size;
    Module& m_module;
    const ModuleReadOptions& m_options;
    ModuleReadResult& m_result;
    // Index in m_module.objects of each record of this file; -1 for the page.
    QList<qsizetype> m_recordObjects;
};

void Reader::run()
{
    readHeader();
    while (pos() < m_size) {
        const quint8 classByte = byte();
        if (classByte == kCellSupplementMarker) {
            readCellSupplement();
            return;
        }
        readRecord(classByte);
    }
}

void Reader::readHeader()
{
    ModuleHeader& h = m_module.header;
    h.format = byte();
    h.author = string().left(ModuleHeader::kAuthorLength);
    h.authorNumber = number<qint16>();
    h.name = string();
    h.section = string();
    h.advertisement = string();
    h.archiveDate = real();
    h.codeProtection = byte();
}

void Reader::readRecord(quint8 classByte)
{
    const std::optional<ObjectClass> cls = objectClassFromByte(classByte);
    if (!cls)
        throw Damaged{};
    const QList<int>& codes = storedProperties(*cls);
    if (*cls == ObjectClass::Page) {
        m_recordObjects.append(-1);
        for (int code : codes)
            readProperty(m_module.page, code);
        ++m_result.objectsRead;
        return;
    }
    // The object joins the page once its name is read, as the name is what places it there.
    ModuleObject obj = ModuleObject::create(*cls);
    bool named = false;
    try {
        for (int code : codes) {
            readProperty(obj, code);
            named = true;
        }
        if (*cls == ObjectClass::Table)
            readCells(obj);
    } catch (const Damaged&) {
        if (named) {
            m_recordObjects.append(m_module.objects.size());
            m_module.objects.append(std::move(obj));
        }
        throw;
    }
    m_recordObjects.append(m_module.objects.size());
    m_module.objects.append(std::move(obj));
    ++m_result.objectsRead;
}

void Reader::readProperty(ModuleObject& obj, int code)
{
    switch (code) {
    case 35:
        obj.picture = readPicture();
        return;
    case 42:
        obj.glyph = readOptionalImage(ModuleImage::Bitmap);
        return;
    case 92:
        obj.icon = readOptionalImage(ModuleImage::Icon);
        return;
    case 49:
        obj.numGlyphs = int32() & 0xFF;
        return;
    case 67:
        obj.colWidths = readSizes(obj.colCount);
        return;
    case 68:
        obj.rowHeights = readSizes(obj.rowCount);
        return;
    case 73:
        obj.options = number<quint16>();
        return;
    case 83:
        obj.video = readVideo();
        return;
    case 86:
        obj.startFrame = int32() & 0xFFFF;
        return;
    case 87:
        obj.stopFrame = int32() & 0xFFFF;
        return;
    case 93:
        obj.brush.color = color();
        obj.brush.style = byte();
        return;
    case 95:
        obj.pen.color = color();
        obj.pen.style = byte();
        obj.pen.mode = byte();
        obj.pen.width = int32();
        return;
    default:
        break;
    }
    const ModuleProperty* property = findProperty(code);
    Q_ASSERT(property);
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(obj.*member)>;
            if constexpr (std::is_same_v<T, qint32>)
                obj.*member = int32();
            else if constexpr (std::is_same_v<T, quint8>)
                obj.*member = byte();
            else if constexpr (std::is_same_v<T, bool>)
                obj.*member = flag();
            else if constexpr (std::is_same_v<T, QString>)
                obj.*member = string();
            else if constexpr (std::is_same_v<T, QStringList>)
                obj.*member = stringList();
            else if constexpr (std::is_same_v<T, ModuleColor>)
                obj.*member = color();
            else if constexpr (std::is_same_v<T, ModuleFont>) {
                ModuleFont font;
                font.charset = byte();
                font.name = string();
                font.color = color();
                font.style = byte();
                font.size = int32();
                obj.*member = font;
            } else
                throw Damaged{}; // compound values are read above
        },
        property->field);
}

// int64 end offset, kind byte, the image's own stream up to the end offset.
ModuleImage Reader::readPicture()
{
    const qint64 end = int64();
    const quint8 kind = byte();
    const qint64 start = pos();
    if (end < start || end > m_size)
        throw Damaged{};
    ModuleImage image =
        kind == ModuleImage::None ? ModuleImage() : ModuleImage::fromStored(kind, bytes(end - start));
    seek(end);
    return image;
}

// Written as int64 end offset, presence flag and the image. Files may also hold the flag first and
// the end offset only when the image is present. The two are told apart by the structure alone:
// in the written arrangement the flag is 0 or 1 and the end offset points just past the flag (no
// image) or past the image inside the file; the flag-first arrangement starts with 0 or 1 and so
// gives an end offset far beyond any file. What the image itself holds does not decide, so an
// image of an unexpected type never shifts the reading onto the wrong bytes.
ModuleImage Reader::readOptionalImage(ModuleImage::Kind kind)
{
    const qint64 start = pos();
    if (remaining() >= 9) {
        const qint64 end = int64();
        const quint8 present = byte();
        const qint64 after = pos();
        if (present == 0 && end == after)
            return {};
        if (present == 1 && end > after && end <= m_size)
            return ModuleImage::fromStored(kind, bytes(end - after));
        seek(start);
    }
    const quint8 present = byte();
    if (present == 0)
        return {};
    if (present != 1)
        throw Damaged{};
    const qint64 end = int64();
    const qint64 after = pos();
    if (end <= after || end > m_size)
        throw Damaged{};
    ModuleImage image = ModuleImage::fromStored(kind, bytes(end - after));
    seek(end);
    return image;
}

TableSizes Reader::readSizes(qint32 count)
{
    TableSizes sizes;
    sizes.defaultSize = int32();
    if (flag() && count > 0) {
        need(qint64(count) * 2);
        sizes.sizes.reserve(count);
        for (qint32 i = 0; i < count; ++i)
            sizes.sizes.append(number<qint16>());
    }
    return sizes;
}

// Row count x column count strings, the cell (i, j) being column i and row j; cells outside the
// table come and go as empty text.
void Reader::readCells(ModuleObject& obj)
{
    const qint64 outer = qMax(0, obj.rowCount);
    const qint64 inner = qMax(0, obj.colCount);
    // Cells the end cuts off read as empty, but a table far larger than any page could show must
    // really be in the file: writing it back would otherwise produce billions of empty cells.
    constexpr qint64 kCellsReadWithoutCover = 1'000'000;
    if (outer * inner > kCellsReadWithoutCover)
        need(outer * inner);
    for (qint64 i = 0; i < outer; ++i)
        for (qint64 j = 0; j < inner; ++j) {
            // Past the end every cell reads as empty: nothing more to take, however large the table.
            if (remaining() <= 0)
                return;
            const QString text = string();
            if (i < obj.colCount && j < obj.rowCount)
                obj.setCell(qint32(i), qint32(j), text);
        }
}

// The stored name, int64 size, then the content, written out to "Moduly" under its bare name.
ModuleVideo Reader::readVideo()
{
    ModuleVideo video;
    const QString storedName = string();
    const qint64 size = int64();
    need(size);
    video.storedSize = size;
    const QString target = embeddedVideoPath(m_options.baseDir, storedName);
    video.fileName = target.isEmpty() ? bareFileName(storedName) : target;
    const qint64 contentEnd = pos() + size;
    // An empty embedding (the video was missing when saved) must not wipe a file that is there.
    if (!m_options.extractVideos || size == 0) {
        seek(contentEnd);
        return video;
    }
    // A file that is already there is replaced only once the new content is complete.
    std::unique_ptr<QFileDevice> out;
    if (!target.isEmpty() && QFileInfo::exists(target))
        out = std::make_unique<QSaveFile>(target);
    else
        out = std::make_unique<QFile>(target);
    bool written =
        !target.isEmpty() && QDir().mkpath(modulesDir(m_options.baseDir)) && out->open(QIODevice::WriteOnly);
    const bool opened = written;
    for (qint64 left = size; left > 0;) {
        const QByteArray block = bytes(qMin(left, kVideoBlockSize));
        left -= block.size();
        if (written && out->write(block) != block.size())
            written = false;
    }
    if (auto* save = qobject_cast<QSaveFile*>(out.get()))
        written = written && save->commit();
    else if (opened) {
        out->close();
        written = written && out->error() == QFileDevice::NoError;
        if (!written)
            QFile::remove(target);
    }
    if (!written) {
        m_result.warnings.append(QStringLiteral("Nie je možné vytvoriť súbor ") +
                                 (target.isEmpty() ? storedName : QDir::toNativeSeparators(target)));
        if (target.isEmpty())
            video.fileName.clear();
    }
    return video;
}

// Repeated to the end of the file: int32 record index, int32 count, count x (int32 column,
// int32 row, string text).
void Reader::readCellSupplement()
{
    while (pos() < m_size) {
        const qint32 record = int32();
        const qint32 count = int32();
        if (record < 0 || record >= m_recordObjects.size() || m_recordObjects[record] < 0 || count < 0)
            throw Damaged{};
        ModuleObject& table = m_module.objects[m_recordObjects[record]];
        if (table.objectClass != ObjectClass::Table)
            throw Damaged{};
        need(qint64(count) * 9);
        for (qint32 n = 0; n < count; ++n) {
            const qint32 column = int32();
            const qint32 row = int32();
            table.setCell(column, row, string());
        }
    }
}

} // namespace

QString ModuleReader::damagedMessage(const QString& fileName)
{
    return QStringLiteral("Súbor modulu ") + fileName + QStringLiteral(" je poškodený");
}

ModuleReadResult ModuleReader::read(QIODevice& in, const QString& displayName, Module& module,
                                    const ModuleReadOptions& options)
{
    ModuleReadResult result;
    if (!in.isOpen() || in.isSequential()) {
        result.ok = false;
        result.error = QStringLiteral("Modul nie je možné otvoriť");
        return result;
    }
    try {
        Reader(in, module, options, result).run();
    } catch (const Damaged&) {
        result.ok = false;
        result.error = damagedMessage(displayName);
    }
    return result;
}

ModuleReadResult ModuleReader::readFile(const QString& path, Module& module, const ModuleReadOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ModuleReadResult result;
        result.ok = false;
        result.error = QStringLiteral("Modul nie je možné otvoriť");
        return result;
    }
    return read(file, QDir::toNativeSeparators(path), module, options);
}

} // namespace zorvan::creator
