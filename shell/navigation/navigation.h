#pragma once
// Ties the land's places, the main menu and the selectors to the activities, and registers the
// portal and the picture window. Every road to a window goes through the activity registry, so
// the menu, a place, a message and a remote command always reach the same window.

#include "main_menu.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

namespace zorvan {

class ClientContext;
class ImageMapLayer;
class TMainForm;
class TObrazok;
class TSelMatb;
class Twww;

class Navigation : public QObject
{
    Q_OBJECT
public:
    // Builds the menu and the places on form and registers the portal (69) and picture (71)
    // windows. Called once from the program's start-up; the form owns the result.
    static Navigation& install(TMainForm& form);
    // The navigation installed on form, or null.
    static Navigation* of(const TMainForm& form);

    MainMenu& menu() { return *m_menu; }
    ImageMapLayer& places() { return *m_places; }

    // What choosing a menu item does (menu, selector and place all end here).
    void activate(MainMenu::Item item);
    // Same as registering the item's handler with the shell (ClientContext::registry()), which is
    // what features do. An item nobody registered says the feature is unfinished.
    void setHandler(MainMenu::Item item, std::function<void()> handler);

    // A press on place i of the land.
    void placeActivated(int place);
    // Runs a selector modally and carries out the chosen item.
    void runSelector(TSelMatb& selector);
    // The selector a place opens (created on first use, kept for the whole run), with the entries
    // the features registered for it; null for places that open an activity directly.
    TSelMatb* selectorFor(int place);

    // Open or bring up the portal and navigate it; a path is taken under the site's base address.
    Twww* ShowPage(const QString& address);
    // Open or bring up the picture window with a file from the program's directory; null (and the
    // window closed) when the file cannot be shown.
    TObrazok* ShowPicture(const QString& fileName);

private:
    explicit Navigation(TMainForm& form);
    void registerWindows();
    // The items, the place and the selector entries that show pages of the web site.
    void registerPages();
    void unfinished();

    TMainForm& m_form;
    ClientContext& m_context;
    MainMenu* m_menu = nullptr;
    ImageMapLayer* m_places = nullptr;
    QHash<int, QPointer<TSelMatb>> m_selectors;
};

} // namespace zorvan
