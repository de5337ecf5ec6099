#pragma once

#include <QIcon>
#include <QString>

namespace zorvan {

// Icon of an activity for the selectors, from the member picture list; the style's desktop icon
// for a caption no activity has.
QIcon selectorIcon(const QString& caption);

} // namespace zorvan
