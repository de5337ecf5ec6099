#pragma once
// The three lists of the side panel, read from their messages. A record cut short by the end of
// the payload ends the list; the lines before it stay.

#include <QByteArrayView>
#include <QStringList>

namespace zorvan {

// Klienti and HistPrihlas: one line per string, to the end of the payload.
QStringList ReadNameLines(QByteArrayView payload);
// Suboje: "Šach(Klasik): Jano čaká na súpera" or "Šach(Klasik): Jano-Fero".
QStringList ReadMatchLines(QByteArrayView payload);

} // namespace zorvan
