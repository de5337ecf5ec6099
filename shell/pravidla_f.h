#pragma once
// The conduct rules a new member agrees to: 1 "Súhlasím", 2 "Nesúhlasím".

#include <QDialog>

namespace zorvan {

class TPravidlaF : public QDialog
{
    Q_OBJECT
public:
    explicit TPravidlaF(QWidget* parent = nullptr);
    void reject() override { done(2); }
};

} // namespace zorvan
