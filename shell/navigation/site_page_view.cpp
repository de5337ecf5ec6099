#include "site_page_view.h"

#include "portal_address.h"

#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace zorvan {

SitePageView::SitePageView(const QString& portalBase, QWidget* parent)
    : PageView(parent), m_base(PortalAddress::base(portalBase))
{
    m_web = new QWebEngineView(this);
    m_web->setObjectName(QStringLiteral("web"));
    m_web->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    // A page beside a window's own controls gets less room than the portal: show it smaller.
    m_web->setZoomFactor(0.8);
    connect(m_web, &QWebEngineView::loadFinished, m_web, [this] { m_web->setZoomFactor(0.8); });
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
