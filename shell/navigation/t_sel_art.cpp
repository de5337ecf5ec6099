/*
 * Activity selector differing from TSelMatb only in caption and object name.
 */
#include "t_sel_art.h"

namespace zorvan {

TSelArt::TSelArt(QWidget* parent)
    : TSelMatb(QString::fromUtf8("ART Klub"), parent)
{
    setObjectName(QStringLiteral("TSelArt"));
}

} // namespace zorvan
