/*
 * Converts between the stored font and QFont. toQFont sets the family, the size and the four style
 * flags, and fromQFont reads them back onto a copy of base.
 */
#include "module_font.h"

namespace zorvan::creator {

QFont ModuleFont::toQFont() const
{
    QFont font(name);
    if (size > 0)
        font.setPointSize(size);
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    font.setStrikeOut(style & StrikeOut);
    return font;
}

ModuleFont ModuleFont::fromQFont(const QFont& font, const ModuleFont& base)
{
    ModuleFont out = base;
    out.name = font.family();
    // A font sized in pixels reports a point size of -1, so the size from base stays.
    if (font.pointSize() > 0)
        out.size = font.pointSize();
    out.style = quint8((font.bold() ? Bold : 0) | (font.italic() ? Italic : 0) |
                       (font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0));
    return out;
}

} // namespace zorvan::creator
