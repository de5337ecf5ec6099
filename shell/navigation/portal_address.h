#pragma once
// Where a portal request leads. Paths are taken under the site's base address (a setting);
// full addresses arrive from the server and are shown only when they are web pages.

#include <QString>
#include <QUrl>

namespace zorvan {

struct PortalAddress
{
    // The base address as a folder, so that "zeveen/" lands below it and not beside it.
    static QUrl base(const QString& setting);
    // The page to open for address, or an empty URL when it must not be opened.
    static QUrl resolve(const QUrl& base, const QString& address);
    // Caption of the menu item that opens the home page: the base address without its scheme.
    static QString siteCaption(const QString& setting);
};

} // namespace zorvan
