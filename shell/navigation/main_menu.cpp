/*
 * Builds the whole menu bar from the MenuItems enum and stores each item's QAction at its enum
 * index and each top-level menu at its TopMenu index. Choosing an item emits triggered(item) only
 * for items that hasAction() accepts; the other items are created but left unconnected. itemOf()
 * maps an action back to its item through the same vector. Only the six top-level menus are
 * stored; submenus are reachable only through their items' actions.
 */
#include "main_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace zorvan {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

MainMenu::MainMenu(QMenuBar* bar, const QString& siteCaption, QObject* parent)
    : QObject(parent), m_actions(ItemCount, nullptr), m_menus(TopMenuCount, nullptr)
{
    build(bar, siteCaption);
}

bool MainMenu::hasAction(Item item)
{
    // Items listed here get no connection in add(), so choosing them emits nothing and
    // Navigation::activate() does not report them as unfinished. ItemCount is listed so the
    // sentinel also counts as having no action.
    switch (item) {
    case NedokonceneSuboje:
    case Abalone:
    case Bridz:
    case Plasmuska:
    case Miny:
    case MatPoker:
    case Mafia:
    case Undo:
    case Cut:
    case Copy:
    case Paste:
    case Prezentacia:
    case Tlac:
    case ItemCount:
        return false;
    default:
        return true;
    }
}

MainMenu::Item MainMenu::itemOf(const QAction* action) const
{
    // The const_cast is needed because the vector holds non-const pointers. An unknown or null
    // action gives ItemCount. The submenu action stored for NedokonceneSuboje maps back to that
    // item.
    const int i = m_actions.indexOf(const_cast<QAction*>(action));
    return i < 0 ? ItemCount : static_cast<Item>(i);
}

void MainMenu::setModeratorEnabled(bool enabled)
{
    // The Moderator action is created in build(), which the constructor always runs, so this slot
    // is filled.
    m_actions[Moderator]->setEnabled(enabled);
}

QAction* MainMenu::add(QMenu* menu, Item item, const QString& caption, const QString& hint, int key)
{
    auto* action = menu->addAction(caption);
    action->setStatusTip(hint);
    // A key of 0 means the item has no shortcut.
    if (key != 0)
        action->setShortcut(QKeySequence(key));
    if (hasAction(item))
        connect(action, &QAction::triggered, this, [this, item] { emit triggered(item); });
    m_actions[item] = action;
    return action;
}

void MainMenu::build(QMenuBar* bar, const QString& siteCaption)
{
    // Combines the Ctrl modifier with a key; for example, ctrl(Qt::Key_F) gives Ctrl+F.
    const auto ctrl = [](int key) { return int(Qt::CTRL) | key; };

    QMenu* zorvan = bar->addMenu(u("&Zorvan"));
    m_menus[MenuZorvan] = zorvan;
    add(zorvan, Prihlasenie, u("&Prihlásenie"));
    add(zorvan, Registracia, u("&Registrácia"));
    add(zorvan, Posta, u("P&ošta"));

    QMenu* art = zorvan->addMenu(u("&Art Klub"));
    add(art, Creator, u("Zorvan Creator"));
    add(art, RoreZizaz, u("&RoreZizaz"));
    add(art, HlasovaciPanel, u("Hlasovací panel"));

    QMenu* matboj = zorvan->addMenu(u("&Matboj"));
    QMenu* unfinished = matboj->addMenu(u("&Nedokončené súboje"));
    // The submenu's own action is greyed and stored as NedokonceneSuboje directly rather than
    // through add(), so it is never connected.
    unfinished->menuAction()->setEnabled(false);
    m_actions[NedokonceneSuboje] = unfinished->menuAction();
    unfinished->addAction(QString());
    add(matboj, Abalone, u("&Abalone"))->setEnabled(false);
    add(matboj, Bridz, u("&Bridž"))->setEnabled(false);
    add(matboj, Formule, u("Formule"), {}, ctrl(Qt::Key_F));
    add(matboj, Hexamina, u("&Hexamína"), {}, ctrl(Qt::Key_H));
    add(matboj, Klobasky, u("Klobásky"), {}, ctrl(Qt::Key_L));
    add(matboj, Pentamino, u("P&entamino"), {}, ctrl(Qt::Key_5));
    add(matboj, Piskvorky, u("Piš&kvorky"), {}, ctrl(Qt::Key_P));
    add(matboj, Reversi, u("Reversi"), {}, ctrl(Qt::Key_R));
    add(matboj, Sach, u("Šac&h"), {}, ctrl(Qt::Key_S));
    add(matboj, Trax, u("&Trax"), {}, ctrl(Qt::Key_T));
    add(matboj, MojeSuboje, u("&Moje súboje"), u("Odohrané súboje a ich záznamy"));

    add(zorvan, Naboj, u("&Náboj"));

    QMenu* bilar = zorvan->addMenu(u("&Bilariáda"));
    add(bilar, Datlotest, u("Ďatľo&test"), {}, ctrl(Qt::Key_D));
    add(bilar, Zezurudo, u("&Zezurudo"), {}, ctrl(Qt::Key_K));
    add(bilar, Plasmuska, u("Plaš&muška"))->setEnabled(false);
    add(bilar, Miny, u("Mí&ny"), {}, ctrl(Qt::Key_N))->setEnabled(false);
    add(bilar, MatPoker, u("Mat-Poker"), {}, ctrl(Qt::Key_A))->setEnabled(false);
    add(bilar, Mind, u("&Mind"), {}, ctrl(Qt::Key_M));

    QMenu* spol = zorvan->addMenu(u("&Spoločenské hry"));
    add(spol, Mafia, u("&Mafia"))->setEnabled(false);
    // Ctrl+H belongs to "&Hexamína", first in menu order; here it is only shown, not bound,
    // so that the key is never ambiguous.
    add(spol, HadajNaCoMyslim,
        u("&Hádaj, na čo myslím") + QLatin1Char('\t') +
            QKeySequence(ctrl(Qt::Key_H)).toString(QKeySequence::NativeText));
    add(spol, Sibenicka, u("Šibenička"), {}, ctrl(Qt::Key_I));

    add(zorvan, GrandPrix, u("&Grand Prix"), u("On-line súťaže"));

    QMenu* caroskola = zorvan->addMenu(u("Č&aroškola"));
    add(caroskola, Milionar, u("Milionár"));
    add(caroskola, Moderator, u("Moderátor"))->setEnabled(false);
    add(caroskola, DerawirazNaWebe, u("Deraviraz na webe"));

    QMenu* zobrazit = bar->addMenu(u("&Zobraziť"));
    m_menus[MenuZobrazit] = zobrazit;
    add(zobrazit, ZorbojOLetnyTabor, u("&Zorboj o letný tábor"));
    add(zobrazit, TabulkyVysledkyRekordy, u("&Tabuľky, výsledky, rekordy"));
    // The caption of this item comes from the constructor argument instead of a fixed text.
    add(zobrazit, PortalHome, siteCaption);
    add(zobrazit, ZeVeeNNoviny, u("ZeVeeN noviny"));

    QMenu* edit = bar->addMenu(u("&Edit"));
    m_menus[MenuEdit] = edit;
    add(edit, Undo, u("&Undo"));
    add(edit, Cut, u("Cu&t"));
    add(edit, Copy, u("&Copy"));
    add(edit, Paste, u("&Paste"));
    // The Edit menu is built and filled so its four actions exist in m_actions, but its title is
    // hidden from the bar.
    edit->menuAction()->setVisible(false);

    QMenu* okna = bar->addMenu(u("&Okná"));
    m_menus[MenuOkna] = okna;
    add(okna, Rozlozit, u("&Rozložiť"), u("Ulož okná vedľa seba"));
    add(okna, Kaskadovo, u("&Kaskádovo"), u("Ulož okná do kaskády"));
    add(okna, MinimalizujVsetko, u("&Minimalizuj všetko"), u("Minimalizuj všetky okná"));

    QMenu* pomocnik = bar->addMenu(u("&Pomocník"));
    m_menus[MenuPomocnik] = pomocnik;
    add(pomocnik, Prirucka, u("&Príručka"), u("Zobraz príručku pre prácu s programom"));
    add(pomocnik, OPrograme, u("&O programe..."), u("Zobraz informácie o programe"));
    add(pomocnik, Prezentacia, u("P&rezentácia"));

    QMenu* servis = bar->addMenu(u("&Servis"));
    m_menus[MenuServis] = servis;
    add(servis, PripojitZnova, u("&Pripojiť znova"), u("Hneď sa pokús znova spojiť so serverom Zorvanu"));
    add(servis, Nastavenia, u("&Nastavenia"));
    add(servis, Tlac, u("&Tlač"), u("Tlač aktuálneho dokumentu"))->setEnabled(false);
    add(servis, Koniec, u("&Koniec"), u("Koniec programu"));
}

} // namespace zorvan
