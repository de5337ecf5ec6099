/*
 * Turns a Module into the byte layout that module_reader.cpp parses: header fields, then the page
 * record, then each object's record in list order, then an optional cell supplement.
 * Writer::module drives the walk. record visits a class's stored property codes in order. property
 * writes compound values by hand and simple ones by the member pointer's type. Every primitive
 * goes through bytes, which throws WriteFailed on a short write, and ModuleWriter::write catches
 * that once and turns it into the result's error. Image and video sizes are filled in afterwards
 * by seeking back, so the device must be random access.
 */
#include "module_writer.h"

#include "module_format.h"
#include "module_property.h"
#include "protocol/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace zorvan::creator {

namespace {

// The one message for every failure: a device that is not usable, a short write, a failed seek or
// a failed commit.
const QString kWriteFailed = QStringLiteral("Na archivačné médium nie je možné data zapísať");

// Thrown by any short write or failed seek and caught only in ModuleWriter::write, so a failure
// abandons the rest of the module.
struct WriteFailed
{
};

class Writer
{
public:
    Writer(QIODevice& out, ModuleWriteResult& result) : m_out(out), m_result(result) {}

    void module(const Module& module);

private:
    void bytes(QByteArrayView data)
    {
        if (m_out.write(data.data(), data.size()) != data.size())
            throw WriteFailed{};
    }
    template <typename T> void number(T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian<T>(value, raw);
        bytes(QByteArrayView(raw, sizeof raw));
    }
    void byte(quint8 value) { number<quint8>(value); }
    void flag(bool value) { byte(value ? 1 : 0); }
    void int32(qint32 value) { number<qint32>(value); }
    void real(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        number<quint64>(bits);
    }
    void string(const QString& text)
    {
        // The text is encoded to the code page and cut to 255 bytes, because the length must fit
        // in its single byte; longer text loses its tail.
        const QByteArray raw = toCp1250(text).left(255);
        byte(quint8(raw.size()));
        bytes(raw);
    }
    void stringList(const QStringList& list)
    {
        // The count is stored minus one, so an empty list writes -1, which the reader's stringList
        // turns back into zero strings.
        int32(qint32(list.size()) - 1);
        for (const QString& s : list)
            string(s);
    }
    void seek(qint64 to)
    {
        if (!m_out.seek(to))
            throw WriteFailed{};
    }
    // An 8-byte end offset that is filled in once what it covers is written.
    qint64 placeholder()
    {
        const qint64 at = m_out.pos();
        number<qint64>(0);
        return at;
    }
    void patchEnd(qint64 at)
    {
        // The stored value is an absolute device offset, not a length; the reader compares it with
        // its own position and the file size.
        const qint64 end = m_out.pos();
        seek(at);
        number<qint64>(end);
        seek(end);
    }

    void record(const ModuleObject& obj);
    void property(const ModuleObject& obj, int code);
    void video(const ModuleVideo& video);
    void cells(const ModuleObject& obj);
    void cellSupplement(const Module& module);

    QIODevice& m_out;
    ModuleWriteResult& m_result;
};

void Writer::module(const Module& module)
{
    const ModuleHeader& h = module.header;
    byte(0); // the format byte is always 0, whatever a read file held
    string(h.author.left(ModuleHeader::kAuthorLength));
    number<qint16>(h.authorNumber);
    string(h.name);
    string(h.section);
    string(h.advertisement);
    real(h.archiveDate);
    byte(h.codeProtection);
    // The page always comes first, so record 0 is the page and object n is record n + 1;
    // cellSupplement relies on this numbering.
    record(module.page);
    for (const ModuleObject& obj : module.objects)
        record(obj);
    cellSupplement(module);
}

void Writer::record(const ModuleObject& obj)
{
    for (int code : storedProperties(obj.objectClass))
        property(obj, code);
    if (obj.objectClass == ObjectClass::Table)
        cells(obj);
}

void Writer::property(const ModuleObject& obj, int code)
{
    switch (code) {
    // Code 27 also writes the object's class byte ahead of the name; the reader takes that byte in
    // its main loop to choose the record's class.
    case 27:
        byte(quint8(obj.objectClass));
        string(obj.name);
        return;
    case 35: {
        // The end offset lets the reader skip the image bytes whatever they hold.
        const qint64 at = placeholder();
        byte(obj.picture.kind());
        bytes(obj.picture.data());
        patchEnd(at);
        return;
    }
    case 42:
    case 92: {
        // The image is first converted to the kind its slot expects. A null image writes flag 0
        // and no bytes, so the end offset points just past the flag, which is the arrangement the
        // reader takes as absent.
        const ModuleImage image = (code == 42 ? obj.glyph : obj.icon)
                                      .convertedTo(code == 42 ? ModuleImage::Bitmap : ModuleImage::Icon);
        const qint64 at = placeholder();
        flag(!image.isNull());
        bytes(image.data());
        patchEnd(at);
        return;
    }
    case 67:
    case 68: {
        const TableSizes& sizes = code == 67 ? obj.colWidths : obj.rowHeights;
        const qint32 count = qMax(0, code == 67 ? obj.colCount : obj.rowCount);
        int32(sizes.defaultSize);
        // Sizes are listed only when one of the first count entries differs. For example, default
        // 64, sizes {64, 80} and 3 columns write 64, flag 1, then 64, 80, 64, since sizeAt falls
        // back to the default past the list.
        const bool listed = sizes.differs(count);
        flag(listed);
        if (listed)
            for (qint32 i = 0; i < count; ++i)
                number<qint16>(qint16(sizes.sizeAt(i)));
        return;
    }
    case 73:
        number<quint16>(obj.options);
        return;
    case 83:
        video(obj.video);
        return;
    case 93:
        int32(obj.brush.color.raw());
        byte(obj.brush.style);
        return;
    case 95:
        int32(obj.pen.color.raw());
        byte(obj.pen.style);
        byte(obj.pen.mode);
        int32(obj.pen.width);
        return;
    default:
        break;
    }
    const ModuleProperty* p = findProperty(code);
    Q_ASSERT(p);
    std::visit(
        [&](auto member) {
            const auto& value = obj.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, qint32>)
                int32(value);
            else if constexpr (std::is_same_v<T, quint8>)
                byte(value);
            else if constexpr (std::is_same_v<T, bool>)
                flag(value);
            else if constexpr (std::is_same_v<T, QString>)
                string(value);
            else if constexpr (std::is_same_v<T, QStringList>)
                stringList(value);
            else if constexpr (std::is_same_v<T, ModuleColor>)
                int32(value.raw());
            else if constexpr (std::is_same_v<T, ModuleFont>) {
                byte(value.charset);
                string(value.name);
                int32(value.color.raw());
                byte(value.style);
                int32(value.size);
            }
        },
        p->field);
}

// The bare file name, the size actually copied and the content. The size is filled in after the
// copy, so a video that cannot be opened or read to the end still leaves a readable record.
void Writer::video(const ModuleVideo& video)
{
    string(bareFileName(video.fileName));
    const qint64 sizeAt = placeholder();
    const qint64 start = m_out.pos();
    QFile file(video.fileName);
    // On failure the placeholder's zero stays as the size, and the reader never overwrites an
    // existing file from an empty embedding.
    if (video.fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        if (!video.fileName.isEmpty())
            m_result.warnings.append(QStringLiteral("Nie je možné uložiť do modulu súbor ") +
                                     QDir::toNativeSeparators(video.fileName));
        return;
    }
    QByteArray block(kVideoBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), kVideoBlockSize);
        // A read error keeps what was copied so far; the size patched in below counts only those
        // bytes, so the record still parses.
        if (n < 0) {
            m_result.warnings.append(QStringLiteral("Chyba pri ukladaní modulu"));
            break;
        }
        if (n == 0)
            break;
        bytes(QByteArrayView(block.constData(), n));
    }
    const qint64 end = m_out.pos();
    seek(sizeAt);
    number<qint64>(end - start);
    seek(end);
}

void Writer::cells(const ModuleObject& obj)
{
    // Rows form the outer loop and columns the inner one, as in the reader. Cell (i, j) is column
    // i, row j, so only columns and rows below both counts are carried here.
    const qint32 outer = qMax(0, obj.rowCount);
    const qint32 inner = qMax(0, obj.colCount);
    for (qint32 i = 0; i < outer; ++i)
        for (qint32 j = 0; j < inner; ++j)
            string(i < obj.colCount && j < obj.rowCount ? obj.cell(i, j) : QString());
}

// Only written when a table holds text the cell block cannot carry; files without such tables end
// after the last object exactly as before.
void Writer::cellSupplement(const Module& module)
{
    bool started = false;
    for (qsizetype index = 0; index < module.objects.size(); ++index) {
        const ModuleObject& obj = module.objects[index];
        if (obj.objectClass != ObjectClass::Table)
            continue;
        QList<std::pair<std::pair<qint32, qint32>, QString>> extra;
        for (auto it = obj.cells().begin(); it != obj.cells().end(); ++it) {
            const auto [column, row] = it.key();
            // This picks the cells the block misses. For example, with 3 columns and 2 rows the
            // block carries columns 0..1 of rows 0..1, so cell (2, 0), whose column 2 is not below
            // rowCount 2, goes here.
            if ((column >= obj.rowCount || row >= obj.colCount) && column < obj.colCount &&
                row < obj.rowCount)
                extra.append({it.key(), it.value()});
        }
        if (extra.isEmpty())
            continue;
        // The marker is written once, before the first table that needs it; the reader stops
        // reading records when it meets it.
        if (!started)
            byte(kCellSupplementMarker);
        started = true;
        int32(qint32(index + 1)); // record 0 is the page
        int32(qint32(extra.size()));
        for (const auto& [at, text] : extra) {
            int32(at.first);
            int32(at.second);
            string(text);
        }
    }
}

} // namespace

ModuleWriteResult ModuleWriter::write(QIODevice& out, const Module& module)
{
    ModuleWriteResult result;
    // A refusal here or a throw below leaves ok false; bytes already written stay on the device.
    if (!out.isOpen() || out.isSequential()) {
        result.ok = false;
        result.error = kWriteFailed;
        return result;
    }
    try {
        Writer(out, result).module(module);
    } catch (const WriteFailed&) {
        result.ok = false;
        result.error = kWriteFailed;
    }
    return result;
}

ModuleWriteResult ModuleWriter::writeFile(const QString& path, const Module& module)
{
    ModuleWriteResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The first open may fail only because the folder is missing, so the folder is created and
        // the open tried once more.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly)) {
            result.ok = false;
            result.error = kWriteFailed;
            return result;
        }
    }
    result = write(file, module);
    // The commit happens only on success; otherwise the QSaveFile is dropped uncommitted and any
    // existing file stays untouched.
    if (result.ok && !file.commit()) {
        result.ok = false;
        result.error = kWriteFailed;
    }
    return result;
}

} // namespace zorvan::creator
