#include "t_sel_bilar.h"

namespace zorvan {

TSelBilar::TSelBilar(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Bilariáda - ponuka súťaží"),
               {{QString::fromUtf8("Ďatľotest"), MainMenu::Datlotest},
                {QString::fromUtf8("Mind"), MainMenu::Mind},
                {QString::fromUtf8("Zezurudo"), MainMenu::Zezurudo}},
               parent)
{
    setObjectName(QStringLiteral("TSelBilar"));
}

} // namespace zorvan
