/*
 * Helpers for the module file tests. writeBytes runs ModuleWriter on an in-memory buffer, and
 * readBytes runs ModuleReader over given bytes under a fixed file name. Bytes chains PayloadWriter
 * calls to lay out a file field by field in the order each helper spells out, so the expected
 * bytes in the tests do not come from the writer under test.
 */
#pragma once
// Helpers shared by the module file tests: writing to and reading from memory, and an independent
// byte builder for the layouts the tests spell out.

#include "module.h"
#include "module_reader.h"
#include "module_writer.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QBuffer>
#include <QtEndian>

namespace zorvan::creator::test {

// Returns an empty array when the write reports failure. Warnings are copied whether it succeeded
// or not, but only when a list is passed in.
inline QByteArray writeBytes(const Module& module, QStringList* warnings = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const ModuleWriteResult result = ModuleWriter::write(buffer, module);
    if (warnings)
        *warnings = result.warnings;
    return result.ok ? buffer.data() : QByteArray();
}

// The reader sees the name "skuska.zmx". baseDir and extractVideos are passed through
// ModuleReadOptions, so a caller chooses where clips go and whether they are extracted.
inline ModuleReadResult readBytes(const QByteArray& bytes, Module& module, const QString& baseDir,
                                  bool extractVideos = true)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ModuleReadOptions options;
    options.baseDir = baseDir;
    options.extractVideos = extractVideos;
    return ModuleReader::read(buffer, QStringLiteral("skuska.zmx"), module, options);
}

// Builds file bytes field by field, independently of the writer.
class Bytes
{
public:
    // Strings are converted to cp1250 before WriteStr stores them. Each helper returns *this so
    // that calls can be chained.
    Bytes& str(const QString& s)
    {
        m_w.WriteStr(toCp1250(s));
        return *this;
    }
    Bytes& i32(qint32 v)
    {
        m_w.WriteInt32(v);
        return *this;
    }
    Bytes& i16(qint16 v)
    {
        m_w.WriteInt16(v);
        return *this;
    }
    Bytes& u8(quint8 v)
    {
        m_w.WriteByte(v);
        return *this;
    }
    Bytes& dbl(double v)
    {
        m_w.WriteDouble(v);
        return *this;
    }
    // Written by hand as eight little-endian bytes through WriteBytes; for example, 1 becomes 01
    // 00 00 00 00 00 00 00.
    Bytes& i64(qint64 v)
    {
        char raw[8];
        qToLittleEndian<qint64>(v, raw);
        m_w.WriteBytes(QByteArrayView(raw, 8));
        return *this;
    }
    Bytes& raw(QByteArrayView b)
    {
        m_w.WriteBytes(b);
        return *this;
    }
    // The writer's cursor, that is, the number of bytes laid down so far.
    qint64 size() const { return m_w.cursor(); }
    QByteArray bytes() const { return m_w.bytes(); }

    // Header order: format byte, author, 16-bit author number, name, section, advertisement,
    // double archive date, code-protection byte.
    Bytes& header(const ModuleHeader& h)
    {
        return u8(h.format)
            .str(h.author)
            .i16(h.authorNumber)
            .str(h.name)
            .str(h.section)
            .str(h.advertisement)
            .dbl(h.archiveDate)
            .u8(h.codeProtection);
    }
    // Class byte and codes 27, 33, 29, 30, 31, 32, 45, 46.
    Bytes& common(const ModuleObject& o)
    {
        // The flag is written as one byte, 1 or 0, after the 32-bit geometry and the hint.
        return u8(quint8(o.objectClass))
            .str(o.name)
            .i32(o.parameter)
            .i32(o.left)
            .i32(o.top)
            .i32(o.width)
            .i32(o.height)
            .str(o.hint)
            .u8(o.showHint ? 1 : 0);
    }
    Bytes& font(const ModuleFont& f)
    {
        // Font order: charset byte, family name, raw colour as a 32-bit integer, style byte,
        // 32-bit size.
        return u8(f.charset).str(f.name).i32(f.color.raw()).u8(f.style).i32(f.size);
    }

private:
    PayloadWriter m_w;
};

} // namespace zorvan::creator::test
