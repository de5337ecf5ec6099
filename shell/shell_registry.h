#pragma once
// What the main menu's items, the land's places and the selectors do, as the features register
// it. Navigation builds the menu, the places and the selectors and asks here first, so a feature
// reaches them through the shell and never links navigation (nor the web engine it brings).
// Message routes and remote commands register with the Dispatcher the same way.

#include "shell/menu_items.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace zorvan {

class PageView;

class ShellRegistry
{
public:
    using Action = std::function<void()>;

    struct SelectorEntry
    {
        QString caption;
        MenuItems::Item item = MenuItems::ItemCount;
    };

    // What choosing the item does; a later call replaces the earlier handler.
    void setMenuHandler(MenuItems::Item item, Action action);
    Action menuHandler(MenuItems::Item item) const { return m_menu.value(item); }

    // What a press on a place of the land (ImageMap::Place) does instead of its usual road.
    void setPlaceHandler(int place, Action action);
    Action placeHandler(int place) const { return m_places.value(place); }

    // An extra entry in the selector a place opens; choosing it runs the menu item. A caption the
    // selector already offers is not added twice.
    void addSelectorEntry(int place, const QString& caption, MenuItems::Item item);
    QList<SelectorEntry> selectorEntries(int place) const { return m_selectors.value(place); }

    // The browser windows hold beside their controls (shell/page_view.h); null until one is
    // registered (a client or a test without navigation).
    using PageViewFactory = std::function<PageView*(QWidget* parent)>;
    void setPageViewFactory(PageViewFactory factory) { m_pageViews = std::move(factory); }
    PageView* createPageView(QWidget* parent) const { return m_pageViews ? m_pageViews(parent) : nullptr; }

    // Shows a page of the web site (a path under the portal's base, or a web address) in a
    // temporary portal window of its own, modally, and frees it afterwards. Navigation provides
    // it; false when nothing can show pages.
    using PageAction = std::function<void(const QString& address)>;
    void setModalPageHandler(PageAction action) { m_modalPage = std::move(action); }
    bool showModalPage(const QString& address) const;

private:
    PageViewFactory m_pageViews;
    PageAction m_modalPage;
    QHash<int, Action> m_menu;
    QHash<int, Action> m_places;
    QHash<int, QList<SelectorEntry>> m_selectors;
};

} // namespace zorvan
