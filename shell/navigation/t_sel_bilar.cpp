/*
 * Selector that only gives TSelMatb another caption and object name.
 */
#include "t_sel_bilar.h"

namespace zorvan {

TSelBilar::TSelBilar(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Bilariáda - ponuka súťaží"), parent)
{
    setObjectName(QStringLiteral("TSelBilar"));
}

} // namespace zorvan
