#pragma once

#include <QDialog>

namespace zorvan {

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace zorvan
