/*
 * Turns the portal setting into an absolute base URL ending in a slash. It resolves server
 * addresses against that base, and lets an absolute address through only when it is http, https or
 * about:blank. The home caption is built from the same base.
 */
#include "portal_address.h"

namespace zorvan {

QUrl PortalAddress::base(const QString& setting)
{
    QUrl url(setting.trimmed());
    if (url.isValid() && !url.isRelative() && !url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

QUrl PortalAddress::resolve(const QUrl& base, const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return base;
    const QUrl given(text);
    if (!given.isValid())
        return {};
    if (!given.isRelative()) {
        const QString scheme = given.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return given;
        if (given == QUrl(QStringLiteral("about:blank")))
            return given;
        return {};
    }
    // A relative address with no usable base is refused.
    if (base.isEmpty())
        return {};
    return base.resolved(given);
}

QString PortalAddress::siteCaption(const QString& setting)
{
    const QUrl url = base(setting);
    if (url.isEmpty())
        return setting;
    QString caption = url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo);
    while (caption.startsWith(QLatin1Char('/')))
        caption.remove(0, 1);
    while (caption.endsWith(QLatin1Char('/')))
        caption.chop(1);
    return caption;
}

} // namespace zorvan
