#pragma once
// The small square buttons of the puzzle pages' tool rows.

#include <QStyle>

class QString;
class QToolButton;
class QWidget;

namespace zorvan {

QToolButton* speedButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const QString& hint = {});

} // namespace zorvan
