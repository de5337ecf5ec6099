#pragma once
// The land's news for the portal's home page: a title and a few sentences each, newest first.

#include <QDateTime>
#include <QList>
#include <QString>

namespace zorvan::server {

class LandNews
{
public:
    struct Item
    {
        QDateTime made;
        QString title;
        QString body;
    };

    bool open(const QString& connection, QString* error = nullptr);
    bool add(const QString& title, const QString& body, const QDateTime& made = QDateTime::currentDateTime());
    QList<Item> newest(int count) const;

private:
    QString m_connection;
};

} // namespace zorvan::server
