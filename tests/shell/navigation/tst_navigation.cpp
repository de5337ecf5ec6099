#include "shell/navigation/hot_spot.h"
#include "assets/image_map.h"
#include "shell/navigation/image_map_layer.h"
#include "shell/navigation/main_menu.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/t_sel_art.h"
#include "shell/navigation/t_sel_bilar.h"
#include "shell/navigation/t_sel_caroskola.h"
#include "shell/navigation/t_sel_matb.h"
#include "shell/navigation/t_sel_spol_hry.h"
#include "shell/navigation/t_sel_tab.h"

#include "community/community_install.h"
#include "community/moderation/moderation_install.h"
#include "community/voting/voting_install.h"
#include "contests/hangman/hangman_install.h"
#include "contests/mind/mind_install.h"
#include "contests/naboj/naboj_install.h"
#include "contests/quiz/quiz_install.h"
#include "contests/results_install.h"
#include "contests/typing/typing_install.h"
#include "contests/zezurudo/zezurudo_install.h"
#include "creator/creator_install.h"
#include "games/chess/chess_install.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "games/hexamino/hexamino_install.h"
#include "games/klobasky/klobasky_install.h"
#include "games/pentamino/pentamino_install.h"
#include "games/reversi/reversi_install.h"
#include "games/trax/trax_install.h"
#include "shell/activity_registry.h"
#include "shell/basic_child.h"
#include "shell/main_form.h"
#include "shell/shell_registry.h"
#include "tests/support/client_fixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;

namespace {

const QString kUnfinished = QStringLiteral("Táto funkcia programu je momentálne rozpracovaná");

// A main window with navigation installed, driven by scripted prompts.
struct Client : test::ClientFixture
{
    Navigation* nav = nullptr;

    Client()
        : test::ClientFixture(
              Options{{1280, 1024}, 0, QStringLiteral("http://127.0.0.1:9/"), {}, [](TMainForm& f) { Navigation::install(f); }})
    {
        nav = Navigation::of(*form);
        prompts.clear();
    }
    MainMenu& menu() { return nav->menu(); }
    HotSpot* place(int i) { return form->landArea()->findChild<HotSpot*>(ImageMap::controlName(i)); }

protected:
    explicit Client(const std::function<void(TMainForm&)>& install)
        : test::ClientFixture(Options{{1280, 1024}, 0, QStringLiteral("http://127.0.0.1:9/"), {}, install})
    {
        nav = Navigation::of(*form);
        prompts.clear();
    }
};

// The client as the program builds it: every feature installed, each registering its own roads.
struct FullClient : Client
{
    FullClient()
        : Client([](TMainForm& f) {
              Navigation::install(f);
              community::install(f);
              results::install(f);
              games::install(f);
              gomoku::install(f);
              trax::install(f);
              chess::install(f);
              pentamino::install(f);
              reversi::install(f);
              klobasky::install(f);
              hexamino::install(f);
              creator::install(f);
              moderation::install(f);
              naboj::install(f);
              typing::install(f);
              mind::install(f);
              zezurudo::install(f);
              hangman::install(f);
              voting::install(f);
              quiz::install(f);
          })
    {
    }
};

QStringList offeredBy(const TSelMatb& selector)
{
    QStringList shown;
    for (int i = 0; i < selector.list()->count(); ++i)
        shown << selector.list()->item(i)->text();
    return shown;
}

QStringList texts(const QMenu* menu)
{
    QStringList result;
    for (const QAction* a : menu->actions())
        result << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return result;
}

QMenu* submenu(const QMenu* menu, const QString& title)
{
    for (const QAction* a : menu->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

// Double-clicks the selector item with this caption as a member would.
void doubleClickItem(TSelMatb& selector, const QString& caption)
{
    QListWidget* list = selector.list();
    const auto found = list->findItems(caption, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(caption));
    const QPoint at = list->visualItemRect(found.first()).center();
    // The first click of a double click is a press of its own, as from a real mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

class TestChild : public TBasicChild
{
public:
    explicit TestChild(ClientContext& c) : TBasicChild(c)
    {
        setWidget(new QLabel(QStringLiteral("okno")));
        resize(200, 150);
    }
};

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<zorvan::TSelMatb>)

class TstNavigation : public QObject
{
    Q_OBJECT
private slots:
    void placeReactsToAnyButton_data();
    void placeReactsToAnyButton();
    void placesFollowTheHost();
    void placesOnTheFormOpenTheirSelectors();
    void rightClickOnPlaceActsLikeLeftClick();

    void selectorDoubleClickOnEmptySpaceDoesNothing();
    void selectorItemActivatesByDoubleClickAndEnter_data();
    void selectorItemActivatesByDoubleClickAndEnter();
    void selectorsOfferTheirItems_data();
    void selectorsOfferTheirItems();
    void everyItemAndPlaceHasItsRoad();
    void formuleFromSelectorShowsUnfinished();
    void selectorChoicePerformsTheMenuItem();
    void featuresRegisterThroughTheShell();

    void menuBarInOrder();
    void zorvanMenuInOrder();
    void ctrlHGoesToHexamina();
    void disabledItemsAreGreyedAndSilent();
    void hintsShowInStatusLine();
    void unfinishedItemsSaySo_data();
    void unfinishedItemsSaySo();
    void itemsNeedingLoginAreSilentWhileLoggedOut();
    void windowsMenuArrangesChildren();
    void aboutAndKoniec();
};

void TstNavigation::placeReactsToAnyButton_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TstNavigation::placeReactsToAnyButton()
{
    QFETCH(Qt::MouseButton, button);
    QWidget host;
    host.resize(1020, 797);
    ImageMapLayer layer(&host);
    host.show();
    QSignalSpy spy(&layer, &ImageMapLayer::placeActivated);
    HotSpot* chat = layer.place(ImageMap::Chat);
    QTest::mouseClick(chat, button, {}, QPoint(5, 5));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), int(ImageMap::Chat));
    QCOMPARE(chat->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(chat->toolTip(), QStringLiteral("Chat"));
    QCOMPARE(chat->objectName(), QStringLiteral("ShapeChat"));
}

void TstNavigation::placesFollowTheHost()
{
    QWidget host;
    host.resize(1020, 797);
    ImageMapLayer layer(&host);
    host.show();
    QCOMPARE(layer.place(ImageMap::Art)->geometry(), QRect(317, 256, 88, 64));
    host.resize(1120, 900);
    QCOMPARE(layer.place(ImageMap::Art)->geometry().topLeft(), QPoint(367, 307));
    host.resize(900, 700); // narrower than the picture: places shift left by half the shortfall
    QCOMPARE(layer.place(ImageMap::Art)->geometry().topLeft(), QPoint(257, 208));
}

void TstNavigation::placesOnTheFormOpenTheirSelectors()
{
    Client c;
    const QSize area = c.form->landArea()->size();
    for (int i = 0; i < ImageMap::kPlaceCount; ++i) {
        QVERIFY(c.place(i));
        QCOMPARE(c.place(i)->geometry(), ImageMap::placeRect(i, area));
    }
    const std::pair<int, const char*> selectors[] = {
        {ImageMap::Art, "TSelArt"},   {ImageMap::Tab, "TSelTab"},         {ImageMap::Bilar, "TSelBilar"},
        {ImageMap::MatB, "TSelMatb"}, {ImageMap::Skola, "TSelCaroskola"}, {ImageMap::Spol, "TSelSpolHry"},
    };
    for (const auto& [place, name] : selectors) {
        c.prompts.clear();
        QTest::mouseClick(c.place(place), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(c.prompts.dialogs(), QStringList{QString::fromLatin1(name)});
        QVERIFY(c.prompts.shown().isEmpty()); // left without a choice: nothing happens
    }
    // A place without a selector does what a feature registered for it; with no feature, nothing.
    c.prompts.clear();
    QTest::mouseClick(c.place(ImageMap::Chat), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(c.prompts.shown().isEmpty());
    QVERIFY(c.prompts.dialogs().isEmpty());
}

void TstNavigation::rightClickOnPlaceActsLikeLeftClick()
{
    Client c;
    c.prompts.planDialog(QStringLiteral("TSelMatb"), QDialog::Rejected);
    c.prompts.planDialog(QStringLiteral("TSelMatb"), QDialog::Rejected);
    QTest::mouseClick(c.place(ImageMap::MatB), Qt::LeftButton, {}, QPoint(4, 4));
    const QStringList afterLeft = c.prompts.dialogs();
    QTest::mouseClick(c.place(ImageMap::MatB), Qt::RightButton, {}, QPoint(4, 4));
    QCOMPARE(afterLeft, QStringList{QStringLiteral("TSelMatb")});
    QCOMPARE(c.prompts.dialogs(), (QStringList{QStringLiteral("TSelMatb"), QStringLiteral("TSelMatb")}));
}

void TstNavigation::selectorDoubleClickOnEmptySpaceDoesNothing()
{
    TSelMatb selector;
    selector.addEntry(QStringLiteral("Šach"), MainMenu::Sach);
    selector.resize(600, 400);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    QListWidget* list = selector.list();
    const QPoint empty(list->viewport()->width() - 5, list->viewport()->height() - 5);
    QVERIFY(!list->itemAt(empty));
    list->setCurrentRow(0); // even with an item selected, empty space is no choice
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    QVERIFY(selector.isVisible());
    QCOMPARE(selector.result(), int(QDialog::Rejected));
    QVERIFY(selector.chosenCaption().isEmpty());
}

void TstNavigation::selectorItemActivatesByDoubleClickAndEnter_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("double click") << false;
    QTest::newRow("enter") << true;
}

void TstNavigation::selectorItemActivatesByDoubleClickAndEnter()
{
    QFETCH(bool, byKey);
    TSelBilar selector;
    // Registered in another order, offered in the land's.
    selector.addEntry(QStringLiteral("Zezurudo"), MainMenu::Zezurudo);
    selector.addEntry(QStringLiteral("Ďatľotest"), MainMenu::Datlotest);
    selector.addEntry(QStringLiteral("Mind"), MainMenu::Mind);
    QCOMPARE(offeredBy(selector), (QStringList{"Ďatľotest", "Mind", "Zezurudo"}));
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    if (byKey) {
        selector.list()->setFocus();
        selector.list()->setCurrentRow(2);
        QTest::keyClick(selector.list(), Qt::Key_Return);
    } else {
        doubleClickItem(selector, QStringLiteral("Zezurudo"));
    }
    QVERIFY(!selector.isVisible());
    QCOMPARE(selector.result(), int(QDialog::Accepted));
    QCOMPARE(selector.chosenCaption(), QStringLiteral("Zezurudo"));
    QCOMPARE(selector.menuItemFor(selector.chosenCaption()), MainMenu::Zezurudo);
}

void TstNavigation::selectorsOfferTheirItems_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("matboj") << int(ImageMap::MatB) << "Matboj - ponuka súťaží"
                            << QStringList{"Piškvorky", "Trax",    "Šach",     "Pentamino",
                                           "Formule",   "Reversi", "Klobásky", "Hexamína",
                                           "Moje súboje"};
    QTest::newRow("tab") << int(ImageMap::Tab) << "Výsledky, tabuľky, rekordy"
                         << QStringList{"Zorboj", "Tabuľky súťaží"};
    QTest::newRow("bilar") << int(ImageMap::Bilar) << "Bilariáda - ponuka súťaží"
                           << QStringList{"Ďatľotest", "Mind", "Zezurudo"};
    QTest::newRow("spol") << int(ImageMap::Spol) << "Ponuka spoločenských hier"
                          << QStringList{"Hádaj, na čo myslím", "Šibenička"};
    QTest::newRow("caroskola") << int(ImageMap::Skola) << "Deraviraz - ponuka aktivít"
                               << QStringList{"Deraviraz na portáli", "Milionár", "Moderátor"};
    QTest::newRow("art") << int(ImageMap::Art) << "ART Klub"
                         << QStringList{"Zorvan Creator", "Rorezizaz", "Hlasovací panel"};
}

// What the features registered, in the land's order; every entry runs a menu item with a handler.
void TstNavigation::selectorsOfferTheirItems()
{
    QFETCH(int, place);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    FullClient c;
    TSelMatb* selector = c.nav->selectorFor(place);
    QVERIFY(selector);
    QCOMPARE(selector->windowTitle(), caption);
    QCOMPARE(offeredBy(*selector), items);
    for (int i = 0; i < selector->list()->count(); ++i) {
        QVERIFY(!selector->list()->item(i)->icon().isNull());
        const MainMenu::Item item = selector->menuItemFor(selector->list()->item(i)->text());
        QVERIFY2(item != MainMenu::ItemCount && c.form->context().registry().menuHandler(item),
                 qPrintable(selector->list()->item(i)->text()));
    }
    QCOMPARE(selector->menuItemFor(QStringLiteral("Nič")), MainMenu::ItemCount);
}

// With every feature installed no menu item falls through to "unfinished" except the one the
// land does not offer yet, and every place without a selector has its activity.
void TstNavigation::everyItemAndPlaceHasItsRoad()
{
    FullClient c;
    const ShellRegistry& registry = c.form->context().registry();
    for (int i = 0; i < MainMenu::ItemCount; ++i) {
        const auto item = MainMenu::Item(i);
        if (MainMenu::hasAction(item))
            QVERIFY2(registry.menuHandler(item), qPrintable(c.menu().action(item)->text()));
    }
    for (int place : {ImageMap::Naboj, ImageMap::Grp, ImageMap::Chat, ImageMap::Posta, ImageMap::ZVN})
        QVERIFY2(registry.placeHandler(place), qPrintable(ImageMap::controlName(place)));

    // The chat's place opens the chat, the post office the mail, Grand Prix its board.
    c.nav->placeActivated(ImageMap::Chat);
    QVERIFY(c.form->context().activities().exists(ActivityId::Chat));
    c.nav->placeActivated(ImageMap::Posta);
    QVERIFY(c.form->context().activities().exists(ActivityId::Mail));
    c.nav->placeActivated(ImageMap::Grp);
    QVERIFY(c.form->context().activities().exists(ActivityId::GrandPrix));
    // The puzzles wait for a login, from the menu and from their place alike.
    c.nav->placeActivated(ImageMap::Naboj);
    c.menu().action(MainMenu::Naboj)->trigger();
    QVERIFY(!c.form->context().activities().exists(ActivityId::Puzzles));
    c.menu().action(MainMenu::HadajNaCoMyslim)->trigger();
    QVERIFY(c.prompts.wasShown(kUnfinished));
}

void TstNavigation::formuleFromSelectorShowsUnfinished()
{
    Client c;
    // An entry whose item nobody handles.
    c.form->context().registry().addSelectorEntry(ImageMap::MatB, QStringLiteral("Formule"), MenuItems::Formule);
    QPointer<QDialog> seen;
    bool visibleAfterChoice = true;
    c.prompts.planDialogFill(QStringLiteral("TSelMatb"), [&](QDialog& dialog) {
        seen = &dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        doubleClickItem(static_cast<TSelMatb&>(dialog), QStringLiteral("Formule"));
        visibleAfterChoice = dialog.isVisible();
    });
    QTest::mouseClick(c.place(ImageMap::MatB), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(seen);
    QVERIFY(!visibleAfterChoice);
    QCOMPARE(c.prompts.shown(), QStringList{kUnfinished});
}

void TstNavigation::selectorChoicePerformsTheMenuItem()
{
    Client c;
    QList<MainMenu::Item> done;
    c.nav->setHandler(MainMenu::Sach, [&] { done << MainMenu::Sach; });
    c.nav->setHandler(MainMenu::Milionar, [&] { done << MainMenu::Milionar; });
    ShellRegistry& registry = c.form->context().registry();
    registry.addSelectorEntry(ImageMap::MatB, QStringLiteral("Šach"), MenuItems::Sach);
    registry.addSelectorEntry(ImageMap::Skola, QStringLiteral("Milionár"), MenuItems::Milionar);
    c.prompts.planDialogFill(QStringLiteral("TSelMatb"), [](QDialog& d) {
        d.show();
        doubleClickItem(static_cast<TSelMatb&>(d), QStringLiteral("Šach"));
    });
    c.prompts.planDialogFill(QStringLiteral("TSelCaroskola"), [](QDialog& d) {
        d.show();
        doubleClickItem(static_cast<TSelMatb&>(d), QStringLiteral("Milionár"));
    });
    c.nav->placeActivated(ImageMap::MatB);
    c.nav->placeActivated(ImageMap::Skola);
    QCOMPARE(done, (QList<MainMenu::Item>{MainMenu::Sach, MainMenu::Milionar}));
    QVERIFY(c.prompts.shown().isEmpty());
}

// A feature reaches the menu, the places and the selectors through the shell's registry alone.
void TstNavigation::featuresRegisterThroughTheShell()
{
    Client c;
    ShellRegistry& registry = c.form->context().registry();
    QStringList done;
    registry.setMenuHandler(MenuItems::Reversi, [&] { done << QStringLiteral("Reversi"); });
    registry.setPlaceHandler(ImageMap::Posta, [&] { done << QStringLiteral("Posta"); });
    registry.addSelectorEntry(ImageMap::Tab, QStringLiteral("Rekordy"), MenuItems::Reversi);

    c.menu().action(MainMenu::Reversi)->trigger();
    c.nav->placeActivated(ImageMap::Posta);
    QStringList offered;
    c.prompts.planDialogFill(QStringLiteral("TSelTab"), [&](QDialog& d) {
        d.show();
        auto& selector = static_cast<TSelMatb&>(d);
        for (int i = 0; i < selector.list()->count(); ++i)
            offered << selector.list()->item(i)->text();
        doubleClickItem(selector, QStringLiteral("Rekordy"));
    });
    c.nav->placeActivated(ImageMap::Tab);
    QCOMPARE(offered, QStringList{"Rekordy"});
    QCOMPARE(done, (QStringList{"Reversi", "Posta", "Reversi"}));
    QVERIFY(c.prompts.shown().isEmpty());
    QVERIFY(!c.form->context().activities().exists(ActivityId::Mail));
}

void TstNavigation::menuBarInOrder()
{
    Client c;
    QMenuBar* bar = c.form->menuBar();
    QStringList titles;
    for (const QAction* a : bar->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"&Zorvan", "&Zobraziť", "&Edit", "&Okná", "&Pomocník", "&Servis"}));
    QVERIFY(!c.menu().menu(MainMenu::MenuEdit)->menuAction()->isVisible());
    QCOMPARE(texts(c.menu().menu(MainMenu::MenuZobrazit)),
             (QStringList{"&Zorboj o letný tábor", "&Tabuľky, výsledky, rekordy", "127.0.0.1:9",
                          "ZeVeeN noviny"}));
    QCOMPARE(texts(c.menu().menu(MainMenu::MenuOkna)),
             (QStringList{"&Rozložiť", "&Kaskádovo", "&Minimalizuj všetko"}));
    QCOMPARE(texts(c.menu().menu(MainMenu::MenuPomocnik)),
             (QStringList{"&Príručka", "&O programe...", "P&rezentácia"}));
    QCOMPARE(texts(c.menu().menu(MainMenu::MenuServis)), (QStringList{"&Pripojiť znova", "&Nastavenia", "&Tlač", "&Koniec"}));
}

void TstNavigation::zorvanMenuInOrder()
{
    Client c;
    const QMenu* zorvan = c.menu().menu(MainMenu::MenuZorvan);
    QCOMPARE(texts(zorvan),
             (QStringList{"&Prihlásenie", "&Registrácia", "P&ošta", "&Art Klub", "&Matboj", "&Náboj",
                          "&Bilariáda", "&Spoločenské hry", "&Grand Prix", "Č&aroškola"}));
    QCOMPARE(texts(submenu(zorvan, "&Art Klub")),
             (QStringList{"Zorvan Creator", "&RoreZizaz", "Hlasovací panel"}));
    QCOMPARE(texts(submenu(zorvan, "&Matboj")),
             (QStringList{"&Nedokončené súboje", "&Abalone", "&Bridž", "Formule", "&Hexamína", "Klobásky",
                          "P&entamino", "Piš&kvorky", "Reversi", "Šac&h", "&Trax", "&Moje súboje"}));
    QCOMPARE(texts(submenu(zorvan, "&Bilariáda")),
             (QStringList{"Ďatľo&test", "&Zezurudo", "Plaš&muška", "Mí&ny", "Mat-Poker", "&Mind"}));
    QCOMPARE(texts(submenu(zorvan, "&Spoločenské hry")),
             (QStringList{"&Mafia", "&Hádaj, na čo myslím\tCtrl+H", "Šibenička"}));
    QCOMPARE(texts(submenu(zorvan, "Č&aroškola")),
             (QStringList{"Milionár", "Moderátor", "Deraviraz na webe"}));

    const std::pair<MainMenu::Item, const char*> keys[] = {
        {MainMenu::Formule, "Ctrl+F"},   {MainMenu::Hexamina, "Ctrl+H"},  {MainMenu::Klobasky, "Ctrl+L"},
        {MainMenu::Pentamino, "Ctrl+5"}, {MainMenu::Piskvorky, "Ctrl+P"}, {MainMenu::Reversi, "Ctrl+R"},
        {MainMenu::Sach, "Ctrl+S"},      {MainMenu::Trax, "Ctrl+T"},      {MainMenu::Datlotest, "Ctrl+D"},
        {MainMenu::Zezurudo, "Ctrl+K"},  {MainMenu::Miny, "Ctrl+N"},      {MainMenu::MatPoker, "Ctrl+A"},
        {MainMenu::Mind, "Ctrl+M"},      {MainMenu::Sibenicka, "Ctrl+I"},
    };
    for (const auto& [item, key] : keys)
        QCOMPARE(c.menu().action(item)->shortcut(), QKeySequence(QString::fromLatin1(key)));
}

void TstNavigation::ctrlHGoesToHexamina()
{
    Client c;
    QList<MainMenu::Item> done;
    c.nav->setHandler(MainMenu::Hexamina, [&] { done << MainMenu::Hexamina; });
    c.nav->setHandler(MainMenu::HadajNaCoMyslim, [&] { done << MainMenu::HadajNaCoMyslim; });
    c.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(c.form.get()));
    QTest::keyClick(c.form.get(), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(done, QList<MainMenu::Item>{MainMenu::Hexamina});
    // Chosen from its menu, the second Ctrl+H item still does its own thing.
    c.menu().action(MainMenu::HadajNaCoMyslim)->trigger();
    QCOMPARE(done, (QList<MainMenu::Item>{MainMenu::Hexamina, MainMenu::HadajNaCoMyslim}));
}

void TstNavigation::disabledItemsAreGreyedAndSilent()
{
    Client c;
    const MainMenu::Item greyed[] = {MainMenu::NedokonceneSuboje,
                                     MainMenu::Abalone,
                                     MainMenu::Bridz,
                                     MainMenu::Plasmuska,
                                     MainMenu::Miny,
                                     MainMenu::MatPoker,
                                     MainMenu::Mafia,
                                     MainMenu::Tlac};
    for (MainMenu::Item item : greyed) {
        QAction* action = c.menu().action(item);
        QVERIFY(!action->isEnabled());
        action->setEnabled(true); // even when forced on, a greyed item has no action
        action->trigger();
    }
    c.menu().action(MainMenu::Undo)->trigger();
    c.menu().action(MainMenu::Prezentacia)->trigger();
    QVERIFY(c.prompts.shown().isEmpty());
    QVERIFY(c.prompts.dialogs().isEmpty());
    // Moderátor waits for the rights of a logged-in member; the shell switches it.
    QCOMPARE(c.form->namedAction(QString::fromLatin1(kActionModerator)),
             c.menu().action(MainMenu::Moderator));
    QVERIFY(!c.menu().action(MainMenu::Moderator)->isEnabled());
}

void TstNavigation::hintsShowInStatusLine()
{
    Client c;
    QMenu* okna = c.menu().menu(MainMenu::MenuOkna);
    QMenuBar* bar = c.form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(okna->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(okna));
    QAction* tile = c.menu().action(MainMenu::Rozlozit);
    QTest::mouseMove(okna, okna->actionGeometry(tile).center());
    QTRY_COMPARE(c.form->statusBar()->currentMessage(), QStringLiteral("Ulož okná vedľa seba"));
    okna->close();
    QCOMPARE(c.menu().action(MainMenu::GrandPrix)->statusTip(), QStringLiteral("On-line súťaže"));
    QCOMPARE(c.menu().action(MainMenu::Koniec)->statusTip(), QStringLiteral("Koniec programu"));
    QCOMPARE(c.menu().action(MainMenu::Prirucka)->statusTip(),
             QStringLiteral("Zobraz príručku pre prácu s programom"));
}

void TstNavigation::unfinishedItemsSaySo_data()
{
    QTest::addColumn<MainMenu::Item>("item");
    QTest::newRow("Formule") << MainMenu::Formule;
    QTest::newRow("Hádaj") << MainMenu::HadajNaCoMyslim;
    QTest::newRow("Šach before the games") << MainMenu::Sach;
    QTest::newRow("Milionár before the quiz") << MainMenu::Milionar;
    QTest::newRow("Ďatľotest before its window") << MainMenu::Datlotest;
    QTest::newRow("Šibenička before its window") << MainMenu::Sibenicka;
}

void TstNavigation::unfinishedItemsSaySo()
{
    QFETCH(MainMenu::Item, item);
    Client c;
    c.menu().action(item)->trigger();
    QCOMPARE(c.prompts.shown(), QStringList{kUnfinished});
}

void TstNavigation::itemsNeedingLoginAreSilentWhileLoggedOut()
{
    FullClient c;
    ActivityRegistry& activities = c.form->context().activities();
    for (MainMenu::Item item :
         {MainMenu::Naboj, MainMenu::ZorbojOLetnyTabor, MainMenu::TabulkyVysledkyRekordy})
        c.menu().action(item)->trigger();
    QVERIFY(c.prompts.shown().isEmpty());
    for (int id : {ActivityId::Puzzles, ActivityId::Zorboj, ActivityId::Results})
        QVERIFY(!activities.exists(id));
    c.form->context().MemberNumber = 12;
    c.menu().action(MainMenu::Naboj)->trigger();
    QVERIFY(activities.exists(ActivityId::Puzzles));
}

void TstNavigation::windowsMenuArrangesChildren()
{
    Client c;
    ActivityRegistry& activities = c.form->context().activities();
    for (int id : {1900, 1901, 1902}) {
        ActivityEntry e;
        e.id = id;
        e.create = [](ClientContext& ctx) { return new TestChild(ctx); };
        activities.add(e);
        QVERIFY(activities.open(id));
    }
    const QList<QMdiSubWindow*> windows = c.form->mdiArea()->subWindowList();
    QCOMPARE(windows.size(), 3);

    c.menu().action(MainMenu::Rozlozit)->trigger();
    const QRect free = c.form->mdiArea()->viewport()->rect();
    for (int i = 0; i < windows.size(); ++i) {
        QVERIFY(free.contains(windows[i]->geometry()));
        for (int j = i + 1; j < windows.size(); ++j)
            QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
    }
    c.menu().action(MainMenu::Kaskadovo)->trigger();
    QVERIFY(windows[0]->geometry().topLeft() != windows[1]->geometry().topLeft());

    c.menu().action(MainMenu::MinimalizujVsetko)->trigger();
    for (QMdiSubWindow* w : windows)
        QVERIFY(w->isMinimized());
}

void TstNavigation::aboutAndKoniec()
{
    Client c;
    c.menu().action(MainMenu::OPrograme)->trigger();
    QCOMPARE(c.prompts.dialogs(), QStringList{QStringLiteral("TAboutBox")});
    c.menu().action(MainMenu::Koniec)->trigger();
    QVERIFY(c.form->hasEnded()); // no session: closing ends the program at once
}

QTEST_MAIN(TstNavigation)
#include "tst_navigation.moc"
