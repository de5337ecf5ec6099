#pragma once
// The main menu: every menu and item in the order members know, with accelerators, shortcuts,
// hints for the status line and greyed items. Actions are connected by whoever owns the
// activity; the menu itself only reports which item was chosen.

#include "shell/menu_items.h"

#include <QObject>
#include <QVector>

class QAction;
class QMenu;
class QMenuBar;

namespace zorvan {

// The items themselves (MenuItems) belong to the shell, so features can name them.
class MainMenu : public QObject, public MenuItems
{
    Q_OBJECT
public:
    enum TopMenu
    {
        MenuZorvan,
        MenuZobrazit,
        MenuEdit,
        MenuOkna,
        MenuPomocnik,
        MenuServis,
        TopMenuCount
    };
    Q_ENUM(TopMenu)

    // Fills bar; siteCaption is the caption of the item that opens the portal's home page.
    MainMenu(QMenuBar* bar, const QString& siteCaption, QObject* parent = nullptr);

    QAction* action(Item item) const { return m_actions.value(item); }
    QMenu* menu(TopMenu top) const { return m_menus.value(top); }
    // Items that do something when chosen (neither greyed nor merely decorative).
    static bool hasAction(Item item);
    // The item an action belongs to, or ItemCount.
    Item itemOf(const QAction* action) const;

    // "Moderátor" follows the member's rights after each login.
    void setModeratorEnabled(bool enabled);

signals:
    void triggered(zorvan::MenuItems::Item item);

private:
    QAction* add(QMenu* menu, Item item, const QString& caption, const QString& hint = {}, int key = 0);
    void build(QMenuBar* bar, const QString& siteCaption);

    QVector<QAction*> m_actions;
    QVector<QMenu*> m_menus;
};

} // namespace zorvan
