#pragma once
// The login gate. Its result: 1 log in, 2 leave, 6 register.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zorvan {

class TPrihlasDlg : public QDialog
{
    Q_OBJECT
public:
    enum Result { LogIn = 1, Leave = 2, Register = 6 };

    explicit TPrihlasDlg(QWidget* parent = nullptr);

    // Empties both fields; called before every showing.
    void prepare();
    QLineEdit* Meno() const { return m_meno; }
    QLineEdit* Heslo() const { return m_heslo; }
    QPushButton* OKBtn() const { return m_ok; }
    QPushButton* CancelBtn() const { return m_cancel; }
    QPushButton* RegistBtn() const { return m_regist; }

    void reject() override { done(Leave); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_meno;
    QLineEdit* m_heslo;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_regist;
};

} // namespace zorvan
