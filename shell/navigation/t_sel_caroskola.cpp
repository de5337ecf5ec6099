/*
 * Selector whose only difference from TSelMatb is its caption and object name.
 */
#include "t_sel_caroskola.h"

namespace zorvan {

TSelCaroskola::TSelCaroskola(QWidget* parent)
    : TSelMatb(QString::fromUtf8("Deraviraz - ponuka aktivít"), parent)
{
    setObjectName(QStringLiteral("TSelCaroskola"));
}

} // namespace zorvan
