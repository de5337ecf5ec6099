#pragma once

#include <QIcon>
#include <QString>

namespace zorvan {

// Icon of an activity for the selectors, from the member picture list when it is built in.
QIcon selectorIcon(const QString& caption);

} // namespace zorvan
