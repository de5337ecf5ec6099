/*
 * Makes the Slovak locale, with digit grouping switched off, the application-wide default.
 */
#include "conventions.h"

#include <QLocale>

namespace zorvan {

void ApplyConventions()
{
    QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
    slovak.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(slovak);
}

} // namespace zorvan
