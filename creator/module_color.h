#pragma once
// A colour as the module file stores it: 0x00BBGGRR, or a system colour (high bit set, low byte the
// system colour index). Kept raw so that a module reads and writes back unchanged.

#include <QColor>
#include <QMetaType>

namespace zorvan::creator {

class ModuleColor
{
public:
    constexpr ModuleColor() = default;
    constexpr explicit ModuleColor(qint32 raw) : m_raw(raw) {}

    static constexpr ModuleColor system(int index)
    {
        return ModuleColor(qint32(0xFF000000u | quint32(index)));
    }
    static ModuleColor fromQColor(const QColor& color);

    constexpr qint32 raw() const { return m_raw; }
    constexpr bool isSystem() const { return m_raw < 0; }
    // System colours resolve to the classic desktop scheme, so a page looks the same everywhere.
    QColor toQColor() const;

    friend constexpr bool operator==(ModuleColor a, ModuleColor b) { return a.m_raw == b.m_raw; }

private:
    qint32 m_raw = 0;
};

namespace colors {
inline constexpr ModuleColor Black{0x000000};
inline constexpr ModuleColor White{0xFFFFFF};
inline constexpr ModuleColor Window = ModuleColor::system(5);
inline constexpr ModuleColor WindowText = ModuleColor::system(8);
inline constexpr ModuleColor BtnFace = ModuleColor::system(15);
} // namespace colors

} // namespace zorvan::creator

Q_DECLARE_METATYPE(zorvan::creator::ModuleColor)
