#include "t_sel_tab.h"

namespace zorvan {

TSelTab::TSelTab(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Výsledky, tabuľky, rekordy"),
               {{QString::fromUtf8("Zorboj"), MainMenu::ZorbojOLetnyTabor},
                {QString::fromUtf8("Tabuľky súťaží"), MainMenu::TabulkyVysledkyRekordy}},
               parent)
{
    setObjectName(QStringLiteral("TSelTab"));
}

} // namespace zorvan
