#pragma once
// The land's web site as the portal window shows it: every page composed from the database
// (news, the newest forum letters, match results, the Grand Prix) or from the site's own files.
// Free of any HTTP code, so the pages can be checked on their own and served by whatever listens.

#include <QByteArray>
#include <QString>

namespace zorvan::server {

class LocalServer;

class PortalPages
{
public:
    struct Page
    {
        int status = 200;
        QByteArray mimeType;
        QByteArray body;
    };

    explicit PortalPages(LocalServer& server);

    // The page at this path ("/", "/zeveen/", "/mapa.htm", "/obrazky/chat.png", ...).
    Page page(const QString& path) const;

private:
    QString layout(const QString& title, const QString& section, const QString& content) const;
    QString home() const;
    QString newspaper() const;
    QString staticPage(const QString& name) const;
    // The polls' pages ("/ankety/", a poll, one of its options); false when there is no such page.
    bool pollPage(const QString& path, QString& html) const;

    LocalServer& m_server;
};

} // namespace zorvan::server
