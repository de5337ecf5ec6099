#pragma once
// A browser a window can hold beside its own controls (the voting panel, the moderated rounds).
// Navigation registers the real one with the shell (ShellRegistry::setPageViewFactory), so a
// feature shows the site's pages without linking the web engine.

#include <QString>
#include <QWidget>

namespace zorvan {

class PageView : public QWidget
{
public:
    using QWidget::QWidget;
    // A path under the site's base address, or a full web address from the server.
    virtual void showPage(const QString& address) = 0;
};

} // namespace zorvan
