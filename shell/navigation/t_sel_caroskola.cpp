#include "t_sel_caroskola.h"

namespace zorvan {

TSelCaroskola::TSelCaroskola(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Deraviraz - ponuka aktivít"),
               {{QString::fromUtf8("Deraviraz na portáli"), MainMenu::DerawirazNaWebe},
                {QString::fromUtf8("Milionár"), MainMenu::Milionar}},
               parent)
{
    setObjectName(QStringLiteral("TSelCaroskola"));
}

} // namespace zorvan
