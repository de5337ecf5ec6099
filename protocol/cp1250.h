#pragma once
// Windows-1250 is the code page of every string on the wire and in the files.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zorvan {

QString fromCp1250(QByteArrayView bytes);
// Characters outside the code page become '?'.
QByteArray toCp1250(QStringView text);
// Upper-cases a Windows-1250 text the way the code page's own letter table does (ä → Ä, š → Š, ...).
QByteArray upperCp1250(QByteArrayView bytes);

} // namespace zorvan
