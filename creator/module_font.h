#pragma once
// A font as the module file stores it (character set, name, colour, style bits, size in points).

#include "module_color.h"

#include <QFont>
#include <QMetaType>
#include <QString>

namespace zorvan::creator {

struct ModuleFont
{
    enum Style : quint8
    {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        StrikeOut = 8
    };

    quint8 charset = 1; // the platform's "default character set"
    QString name = QStringLiteral("MS Sans Serif");
    ModuleColor color = colors::WindowText;
    quint8 style = 0;
    qint32 size = 8;

    QFont toQFont() const;
    // Keeps charset and colour of base; takes family, size and style from font.
    static ModuleFont fromQFont(const QFont& font, const ModuleFont& base);
    static ModuleFont fromQFont(const QFont& font) { return fromQFont(font, ModuleFont()); }

    friend bool operator==(const ModuleFont&, const ModuleFont&) = default;
};

} // namespace zorvan::creator

Q_DECLARE_METATYPE(zorvan::creator::ModuleFont)
