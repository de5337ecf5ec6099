/*
 * Selector that changes only the caption and object name of TSelMatb.
 */
#include "t_sel_spol_hry.h"

namespace zorvan {

TSelSpolHry::TSelSpolHry(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Ponuka spoločenských hier"), parent)
{
    setObjectName(QStringLiteral("TSelSpolHry"));
}

} // namespace zorvan
