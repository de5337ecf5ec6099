#include "zobraz_riadok.h"

#include "protocol/cp1250.h"

namespace zorvan {

namespace {

// The run of digits at pos, then one character of any kind ends the number.
int readFormatNumber(QByteArrayView line, qsizetype& pos)
{
    int value = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
        value = value * 10 + (line[pos] - '0');
        if (value > 0xFFFFFF)
            value = 0xFFFFFF;
        ++pos;
    }
    ++pos;
    return value;
}

} // namespace

std::optional<QString> ZobrazRiadok(QByteArrayView line, int& version)
{
    if (line.isEmpty() || (line[0] != '%' && line[0] != '~'))
        return fromCp1250(line);
    qsizetype pos = 1;
    while (pos < line.size()) {
        const char command = line[pos++];
        switch (command) {
        case 'C':
            for (int i = 0; i < 3; ++i)
                readFormatNumber(line, pos);
            break;
        case 'S':
        case 'T':
            readFormatNumber(line, pos);
            break;
        case 'V':
            version = readFormatNumber(line, pos) & 0xFF;
            break;
        case 'F': // the rest is a font name
        default:  // the first unknown letter ends the line
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace zorvan
