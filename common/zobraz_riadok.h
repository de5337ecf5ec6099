#pragma once
// Mail body lines as shown in a plain text area. Format lines ("%..." or "~...") are not shown;
// of their commands only V (the format version) has an effect. Used by the mail window and by
// every other window that shows mail text (the board games' complaint form).

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zorvan {

// The text to append for a body line (Windows-1250 bytes), or nothing for a format line.
// A format line's V command stores its number in version.
std::optional<QString> ZobrazRiadok(QByteArrayView line, int& version);

} // namespace zorvan
