/*
 * Creates a tool button owned by parent, with a standard style icon at 20 x 20 pixels; the tooltip
 * is set only for a non-empty hint.
 */
#include "speed_button.h"

#include <QToolButton>
#include <QWidget>

namespace zorvan {

QToolButton* speedButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(20, 20));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace zorvan
