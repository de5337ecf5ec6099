#include "cp1250.h"

#include <QTextCodec>

namespace zorvan {

namespace {
QTextCodec* codec()
{
    static QTextCodec* const c = QTextCodec::codecForName("windows-1250");
    return c;
}
} // namespace

QString fromCp1250(QByteArrayView bytes)
{
    return codec()->toUnicode(bytes.data(), int(bytes.size()));
}

QByteArray toCp1250(QStringView text)
{
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    QByteArray out = codec()->fromUnicode(text.data(), int(text.size()), &state);
    // ConvertInvalidToNull yields NUL for unmappable characters; members expect a visible mark.
    out.replace('\0', '?');
    return out;
}

QByteArray upperCp1250(QByteArrayView bytes)
{
    // Byte for byte, so the length never changes (ß has no upper case letter in the code page).
    static const QByteArray table = [] {
        QByteArray t(256, '\0');
        for (int b = 0; b < 256; ++b) {
            const char in = char(b);
            const QString upper = fromCp1250(QByteArrayView(&in, 1)).toUpper();
            const QByteArray back = upper.size() == 1 ? toCp1250(upper) : QByteArray();
            t[b] = (back.size() == 1 && back != "?") || in == '?' ? back.at(0) : in;
        }
        return t;
    }();
    QByteArray out(bytes.data(), bytes.size());
    for (char& ch : out)
        ch = table[quint8(ch)];
    return out;
}

} // namespace zorvan
