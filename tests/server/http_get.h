#pragma once
// One GET over loopback for the web-site tests: the whole answer, status line and headers
// included, read up to its Content-Length (the server may keep the connection open).

#include "tests/support/test_peer.h"

#include <QByteArray>
#include <QTcpSocket>

namespace zorvan::test {

// The whole answer on s, status line and headers included, read up to its Content-Length or
// until the server closes.
inline QByteArray readHttpAnswer(QTcpSocket& s, int timeoutMs)
{
    QByteArray all;
    waitUntil(
        [&] {
            all += s.readAll();
            const qsizetype end = all.indexOf("\r\n\r\n");
            if (end < 0)
                return s.state() == QAbstractSocket::UnconnectedState;
            qsizetype length = 0;
            for (const QByteArray& line : all.left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            return all.size() >= end + 4 + length || s.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    return all;
}

inline QByteArray httpGet(quint16 port, const QByteArray& path)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return {};
    s.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    return readHttpAnswer(s, 10000);
}

} // namespace zorvan::test
