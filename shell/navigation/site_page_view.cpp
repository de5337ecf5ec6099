#include "site_page_view.h"

#include "portal_address.h"
#include "web_view.h"

#include <QVBoxLayout>

namespace zorvan {

SitePageView::SitePageView(const QString& portalBase, QWidget* parent)
    : PageView(parent), m_base(PortalAddress::base(portalBase))
{
    // The engine starts with the first page shown, not with the window.
    m_web = new WebView(this);
    m_web->setObjectName(QStringLiteral("webView"));
    // A page beside a window's own controls gets less room than the portal: show it smaller.
    m_web->setZoomFactor(0.8);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_web);
}

void SitePageView::showPage(const QString& address)
{
    // Addresses that are no web pages are not opened, as in the portal.
    const QUrl url = PortalAddress::resolve(m_base, address);
    if (!url.isEmpty())
        m_web->setUrl(url);
}

} // namespace zorvan
