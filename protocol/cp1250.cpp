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
    return toCp1250(fromCp1250(bytes).toUpper());
}

} // namespace zorvan
