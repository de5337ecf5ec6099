#pragma once
// The browser behind PageView: the site's pages under the portal's base address, for windows that
// show a page beside their own controls.

#include "shell/page_view.h"

#include <QUrl>

namespace zorvan {

class WebView;

class SitePageView : public PageView
{
public:
    SitePageView(const QString& portalBase, QWidget* parent = nullptr);
    void showPage(const QString& address) override;
    WebView* web() const { return m_web; }

private:
    QUrl m_base;
    WebView* m_web = nullptr;
};

} // namespace zorvan
