/*
 * Stores the handlers that features register for menu items, places, selectors and modal pages.
 */
#include "shell_registry.h"

namespace zorvan {

void ShellRegistry::setMenuHandler(MenuItems::Item item, Action action)
{
    m_menu.insert(item, std::move(action));
}

void ShellRegistry::setPlaceHandler(int place, Action action)
{
    m_places.insert(place, std::move(action));
}

void ShellRegistry::addSelectorEntry(int place, const QString& caption, MenuItems::Item item)
{
    // operator[] creates an empty list for a new place. A matching caption only has its item
    // replaced and keeps its position.
    QList<SelectorEntry>& entries = m_selectors[place];
    for (SelectorEntry& entry : entries) {
        if (entry.caption == caption) {
            entry.item = item;
            return;
        }
    }
    entries.append({caption, item});
}

bool ShellRegistry::showModalPage(const QString& address) const
{
    // Returns false without calling anything when no handler is registered.
    if (!m_modalPage)
        return false;
    m_modalPage(address);
    return true;
}

} // namespace zorvan
