#include "t_sel_spol_hry.h"

namespace zorvan {

TSelSpolHry::TSelSpolHry(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Ponuka spoločenských hier"),
               {{QString::fromUtf8("Hádaj, na čo myslím"), MainMenu::HadajNaCoMyslim},
                {QString::fromUtf8("Šibenička"), MainMenu::Sibenicka}},
               parent)
{
    setObjectName(QStringLiteral("TSelSpolHry"));
}

} // namespace zorvan
