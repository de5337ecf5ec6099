#pragma once
// Requests to the teacher's pages over loopback for the tests: any method, HTTP Basic
// credentials, a body; the answer split into status, headers and body.

#include "http_get.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTcpSocket>

namespace zorvan::test {

struct HttpAnswer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    QString text() const { return QString::fromUtf8(body); }
};

// credentials: "login:password" as a browser sends them, or a whole Authorization value
// ("Basic ...", "Bearer ..."), or empty for none.
inline HttpAnswer httpRequest(quint16 port, const QByteArray& method, const QByteArray& path,
                              const QByteArray& credentials = {}, const QByteArray& contentType = {},
                              const QByteArray& body = {})
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return {};
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!credentials.isEmpty())
        request += "Authorization: " +
                   (credentials.contains(' ') ? credentials : "Basic " + credentials.toBase64()) + "\r\n";
    if (!contentType.isEmpty())
        request += "Content-Type: " + contentType + "\r\n";
    if (method == "POST")
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    s.write(request + "\r\n" + body);
    const QByteArray all = readHttpAnswer(s, 20000);
    HttpAnswer a;
    const qsizetype end = all.indexOf("\r\n\r\n");
    if (end < 0)
        return a;
    a.head = all.left(end);
    a.body = all.mid(end + 4);
    a.status = a.head.split(' ').value(1).toInt();
    return a;
}

// The token of the form that posts to action, from a page.
inline QByteArray formToken(const QString& html, const QString& action)
{
    const QRegularExpression re(QStringLiteral("action=\"%1\"[^>]*>\\s*<input type=\"hidden\" name=\"token\" "
                                               "value=\"([^\"]+)\"")
                                    .arg(QRegularExpression::escape(action)));
    return re.match(html).captured(1).toLatin1();
}

inline QByteArray multipart(const QByteArray& boundary, const QByteArray& token, const QByteArray& file)
{
    QByteArray b;
    if (!token.isNull())
        b += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token + "\r\n";
    b += "--" + boundary +
         "\r\nContent-Disposition: form-data; name=\"subor\"; filename=\"trieda.csv\"\r\nContent-Type: text/csv\r\n\r\n" +
         file + "\r\n--" + boundary + "--\r\n";
    return b;
}

} // namespace zorvan::test
