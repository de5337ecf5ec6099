#include "t_sel_art.h"

namespace zorvan {

TSelArt::TSelArt(QWidget* parent)
    : TSelMatb(QString::fromUtf8("ART Klub"),
               {{QString::fromUtf8("Zorvan Creator"), MainMenu::Creator},
                {QString::fromUtf8("Rorezizaz"), MainMenu::RoreZizaz},
                {QString::fromUtf8("Hlasovací panel"), MainMenu::HlasovaciPanel}},
               parent)
{
    setObjectName(QStringLiteral("TSelArt"));
}

} // namespace zorvan
