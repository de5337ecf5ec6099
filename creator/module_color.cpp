/*
 * Converts between QColor and the stored colour value, resolving system colour indexes through a
 * fixed table.
 */
#include "module_color.h"

#include <array>

namespace zorvan::creator {

namespace {
// The classic desktop scheme, by system colour index.
constexpr std::array<QRgb, 25> kSystemColors = {
    qRgb(212, 208, 200), qRgb(58, 110, 165),  qRgb(10, 36, 106),   qRgb(128, 128, 128), qRgb(212, 208, 200),
    qRgb(255, 255, 255), qRgb(0, 0, 0),       qRgb(0, 0, 0),       qRgb(0, 0, 0),       qRgb(255, 255, 255),
    qRgb(212, 208, 200), qRgb(212, 208, 200), qRgb(128, 128, 128), qRgb(10, 36, 106),   qRgb(255, 255, 255),
    qRgb(212, 208, 200), qRgb(128, 128, 128), qRgb(128, 128, 128), qRgb(0, 0, 0),       qRgb(212, 208, 200),
    qRgb(255, 255, 255), qRgb(64, 64, 64),    qRgb(212, 208, 200), qRgb(0, 0, 0),       qRgb(255, 255, 225)};
} // namespace

ModuleColor ModuleColor::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Red goes in the low byte: red 255, green 128, blue 0 gives 0x0080FF. Alpha is not stored.
    return ModuleColor(qint32(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16)));
}

QColor ModuleColor::toQColor() const
{
    if (isSystem()) {
        // Only the low byte selects the entry; the remaining bits of a system value are ignored.
        const int index = m_raw & 0xFF;
        // An index past the table's 25 entries gets the same colour as entry 0.
        return QColor(index < int(kSystemColors.size()) ? kSystemColors[size_t(index)] : qRgb(212, 208, 200));
    }
    const quint32 v = quint32(m_raw);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace zorvan::creator
