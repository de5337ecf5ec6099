#pragma once
// What the three solo contests (typing test, Mind, Zezurudo) share: the rules window that picks
// a window's variant, and their registration with the shell (menu item, the Bilariáda selector
// and the activity that remote commands open).

#include "shell/menu_items.h"

#include <QString>
#include <functional>

namespace zorvan {
class ClientContext;
class RulesTable;
class TBasicChild;
} // namespace zorvan

namespace zorvan::solo {

// The rules window with startText on its start button; the variant the member starts with.
// remembered keeps the last choice of this contest, so the next window offers it first.
int ChooseVariant(ClientContext& context, const RulesTable& rules, const QString& startText, quint8& remembered);

struct Registration
{
    int activity = -1;
    MenuItems::Item item = MenuItems::ItemCount;
    QString selectorCaption;
    bool multiInstance = false;
    std::function<TBasicChild*(ClientContext&)> create;
};
// The activity (opened unplaced by remote commands), its menu item and its Bilariáda entry.
void registerContest(ClientContext& context, const Registration& r);

} // namespace zorvan::solo
