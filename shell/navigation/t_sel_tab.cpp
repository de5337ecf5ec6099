/*
 * Selector reusing TSelMatb entirely, with just another caption and object name.
 */
#include "t_sel_tab.h"

namespace zorvan {

TSelTab::TSelTab(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Výsledky, tabuľky, rekordy"), parent)
{
    setObjectName(QStringLiteral("TSelTab"));
}

} // namespace zorvan
