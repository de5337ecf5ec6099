/*
 * Installed once as a child of the main form, it routes the menu, the land's places and the
 * selectors to handlers kept in the shell registry, and opens the portal and picture windows
 * through the activity registry. A menu choice goes triggered, then activate(), then either the
 * registered handler or the unfinished message. A place press goes to placeActivated(), then
 * either a place handler or a cached selector dialog, whose choice comes back through activate().
 * ShowPage() and ShowPicture() reuse the registered window if one is open, so the menu, places and
 * remote commands all reach the same window.
 */
#include "navigation.h"

#include "assets/image_map.h"
#include "image_map_layer.h"
#include "portal_address.h"
#include "t_obrazok.h"
#include "t_sel_art.h"
#include "t_sel_bilar.h"
#include "t_sel_caroskola.h"
#include "t_sel_matb.h"
#include "t_sel_spol_hry.h"
#include "t_sel_tab.h"
#include "site_page_view.h"
#include "t_www.h"

#include "protocol/cp1250.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/main_form.h"
#include "shell/prompts.h"
#include "shell/remote_command.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

namespace zorvan {

Navigation& Navigation::install(TMainForm& form)
{
    // A second install() returns the existing instance instead of building a second menu bar.
    if (Navigation* existing = of(form))
        return *existing;
    // The form is the QObject parent, so it deletes the navigation, and of() can find it as a
    // direct child.
    return *new Navigation(form);
}

Navigation* Navigation::of(const TMainForm& form)
{
    return form.findChild<Navigation*>(QString(), Qt::FindDirectChildrenOnly);
}

Navigation::Navigation(TMainForm& form) : QObject(&form), m_form(form), m_context(form.context())
{
    auto* bar = new QMenuBar(&form);
    bar->setObjectName(QStringLiteral("MainMenu"));
    m_menu = new MainMenu(bar, PortalAddress::siteCaption(m_context.settings().portalBase), this);
    connect(m_menu, &MainMenu::triggered, this, &Navigation::activate);
    form.setMainMenu(bar);
    form.registerAction(QString::fromLatin1(kActionPrihlasenie), m_menu->action(MainMenu::Prihlasenie));
    form.registerAction(QString::fromLatin1(kActionRegistracia), m_menu->action(MainMenu::Registracia));
    form.registerAction(QString::fromLatin1(kActionModerator), m_menu->action(MainMenu::Moderator));

    m_places = new ImageMapLayer(form.landArea());
    connect(m_places, &ImageMapLayer::placeActivated, this, &Navigation::placeActivated);
    // Besides the layer's own resize filter on the land area, the form's landResized signal also
    // triggers a relayout.
    connect(&form, &TMainForm::landResized, m_places, &ImageMapLayer::relayout);

    registerWindows();
    registerPages();
    // Each page view is given the portal base that is set at the moment the view is created.
    m_context.registry().setPageViewFactory(
        [this](QWidget* parent) -> PageView* { return new SitePageView(m_context.settings().portalBase, parent); });
}

void Navigation::registerWindows()
{
    ActivityRegistry& activities = m_context.activities();

    ActivityEntry portal;
    portal.id = ActivityId::Portal;
    portal.create = [](ClientContext& c) { return new Twww(c); };
    // The command text is decoded from Windows-1250 before the portal navigates to it; the result
    // is the portal, or null if none could be opened.
    portal.remoteOpen = [this](ClientContext&, const RemoteCommand& command, PayloadReader&) -> TBasicChild* {
        return ShowPage(fromCp1250(command.text));
    };
    activities.add(portal);

    ActivityEntry picture;
    picture.id = ActivityId::Picture;
    picture.create = [](ClientContext& c) { return new TObrazok(c); };
    picture.remoteOpen = [this](ClientContext&, const RemoteCommand& command,
                                PayloadReader&) -> TBasicChild* {
        return ShowPicture(fromCp1250(command.text));
    };
    picture.placing = Placing::TopLeft;
    activities.add(picture);

    // Help pages of a moderated round open in a portal of their own, over the round's dialog.
    m_context.registry().setModalPageHandler([this](const QString& address) {
        // The dialog is parented to the active modal widget, so it stacks over the round's dialog.
        // It lives on the stack, and exec() blocks until it closes, after which the dialog and its
        // portal are destroyed together.
        QDialog dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &m_form);
        dialog.setObjectName(QStringLiteral("TempWww"));
        dialog.setWindowTitle(QStringLiteral("Portál Zorvanu"));
        auto* portal = new Twww(m_context, &dialog);
        // The portal is turned into a plain frameless widget, so the layout can fill the dialog
        // with it.
        portal->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(portal);
        dialog.resize(820, 600);
        portal->ShowPage(address);
        m_context.prompts().exec(dialog);
    });
}

void Navigation::registerPages()
{
    ShellRegistry& registry = m_context.registry();
    const std::pair<MainMenu::Item, const char*> pages[] = {
        {MainMenu::RoreZizaz, "rubyskola"},       {MainMenu::DerawirazNaWebe, "caroskola"},
        {MainMenu::PortalHome, ""},               {MainMenu::ZeVeeNNoviny, "zeveen/"},
        {MainMenu::Prirucka, "mapa.htm"},
    };
    for (const auto& [item, page] : pages)
        registry.setMenuHandler(item, [this, address = QString::fromLatin1(page)] { ShowPage(address); });
    registry.setPlaceHandler(ImageMap::ZVN, [this] { ShowPage(QStringLiteral("zeveen/")); });
    // These entries take effect only for selectors built afterwards, because selectorFor() copies
    // a place's entries only when it creates the selector.
    registry.addSelectorEntry(ImageMap::Art, QStringLiteral("Rorezizaz"), MainMenu::RoreZizaz);
    registry.addSelectorEntry(ImageMap::Skola, QStringLiteral("Deraviraz na portáli"), MainMenu::DerawirazNaWebe);
}

void Navigation::setHandler(MainMenu::Item item, std::function<void()> handler)
{
    m_context.registry().setMenuHandler(item, std::move(handler));
}

void Navigation::unfinished()
{
    m_context.prompts().message(ActivityRegistry::unfinishedText());
}

void Navigation::activate(MainMenu::Item item)
{
    // A registered handler always wins. Otherwise an item with an action reports that it is
    // unfinished, and an item without one does nothing.
    if (const auto handler = m_context.registry().menuHandler(item))
        handler();
    else if (MainMenu::hasAction(item))
        unfinished();
}

TSelMatb* Navigation::selectorFor(int place)
{
    // Selectors are stored as QPointer, so one that has been deleted reads as null and is built
    // again.
    if (TSelMatb* existing = m_selectors.value(place))
        return existing;
    TSelMatb* selector = nullptr;
    switch (place) {
    case ImageMap::Art:
        selector = new TSelArt(&m_form);
        break;
    case ImageMap::Tab:
        selector = new TSelTab(&m_form);
        break;
    case ImageMap::Bilar:
        selector = new TSelBilar(&m_form);
        break;
    case ImageMap::MatB:
        selector = new TSelMatb(&m_form);
        break;
    case ImageMap::Skola:
        selector = new TSelCaroskola(&m_form);
        break;
    case ImageMap::Spol:
        selector = new TSelSpolHry(&m_form);
        break;
    // Places without a selector return null and are not cached.
    default:
        return nullptr;
    }
    for (const ShellRegistry::SelectorEntry& entry : m_context.registry().selectorEntries(place))
        selector->addEntry(entry.caption, entry.item);
    m_selectors.insert(place, selector);
    return selector;
}

void Navigation::runSelector(TSelMatb& selector)
{
    // The old choice is cleared first, so a cancelled or empty run cannot replay the previous
    // item.
    selector.clearChoice();
    if (m_context.prompts().exec(selector) != QDialog::Accepted)
        return;
    // A caption with no item bound to it maps to ItemCount and is ignored.
    const MainMenu::Item item = selector.menuItemFor(selector.chosenCaption());
    if (item != MainMenu::ItemCount)
        activate(item);
}

void Navigation::placeActivated(int place)
{
    // A place handler, such as the one for ZVN, takes precedence over any selector for that place.
    if (const auto handler = m_context.registry().placeHandler(place)) {
        handler();
        return;
    }
    if (TSelMatb* selector = selectorFor(place))
        runSelector(*selector);
}

Twww* Navigation::ShowPage(const QString& address)
{
    // If open() returns nothing, or something that is not a Twww, the cast gives null and no
    // navigation happens.
    auto* portal = qobject_cast<Twww*>(m_context.activities().open(ActivityId::Portal));
    if (portal)
        portal->ShowPage(address);
    return portal;
}

TObrazok* Navigation::ShowPicture(const QString& fileName)
{
    ActivityRegistry& activities = m_context.activities();
    TObrazok* window = activities.windowAs<TObrazok>(ActivityId::Picture);
    // Only a window this call created is adopted and centred; one that already existed is just
    // brought up.
    const bool created = !window;
    if (created)
        window = new TObrazok(m_context);
    else
        ActivityRegistry::BringUp(window);
    // The guard detects whether the window was destroyed while showing the picture, so it is never
    // touched afterwards.
    QPointer<TObrazok> guard(window);
    if (!window->ShowPicture(fileName))
        return nullptr;
    if (created && guard) {
        activities.adopt(ActivityId::Picture, window);
        // A new picture appears in the middle of the land.
        if (QMdiArea* area = window->mdiArea()) {
            const QSize free = area->viewport()->size();
            // For example, an 800x600 viewport and a 400x300 window give the position (200, 150).
            // A window larger than the viewport gets negative coordinates.
            window->move((free.width() - window->width()) / 2, (free.height() - window->height()) / 2);
        }
    }
    // Returns null if the window was destroyed after adoption.
    return guard.data();
}

} // namespace zorvan
