/*
 * Declares the registration dialog. The constructor builds every widget, loadFrom and storeInto
 * move data between the widgets and a MemberRecord, and input and selectedPicture read the current
 * choices. The accessors are named like the widgets' object names and hand out the widgets
 * themselves, which stay owned by the dialog.
 */
#pragma once
// The registration form. Its result: 1 "Odošli", 2 closed.

#include "protocol/member_record.h"
#include "shell/registration_check.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zorvan {

class TRegist : public QDialog
{
    Q_OBJECT
public:
    explicit TRegist(QWidget* parent = nullptr);

    static QStringList schoolYears();

    // Fills the form from the record; a missing picture gets a random one.
    void loadFrom(const MemberRecord& record);
    // Copies the form into the record (version text as given).
    void storeInto(MemberRecord& record, const QByteArray& version) const;
    RegistrationInput input() const;
    int selectedPicture() const;

    QLineEdit* EdiLogin() const { return m_login; }
    QLineEdit* EdiHeslo() const { return m_heslo; }
    QLineEdit* EdiCheckHeslo() const { return m_checkHeslo; }
    QLineEdit* EdiNick() const { return m_nick; }
    QLineEdit* EdiMeno() const { return m_meno; }
    QLineEdit* EdiEmail() const { return m_email; }
    QLineEdit* EdiSkola() const { return m_skola; }
    QLineEdit* EdiUlica() const { return m_ulica; }
    QLineEdit* EdiMesto() const { return m_mesto; }
    QLineEdit* EdiPSC() const { return m_psc; }
    QComboBox* CmbRocnik() const { return m_rocnik; }
    QDateEdit* DatNarod() const { return m_datum; }
    QListWidget* ImgView() const { return m_imgView; }
    QLabel* TeamText() const { return m_team; }
    QPushButton* BtnOdosli() const { return m_send; }

    // Ends with 2 where QDialog would end with its Rejected code 0.
    void reject() override { done(2); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollToSelected();
    void placePostcodeCaret();

    // Created in the constructor with the dialog as parent, and non-null from then on.
    QLineEdit *m_login, *m_heslo, *m_checkHeslo, *m_nick, *m_meno, *m_email, *m_skola, *m_ulica, *m_mesto, *m_psc;
    QComboBox* m_rocnik;
    QDateEdit* m_datum;
    QListWidget* m_imgView;
    QLabel* m_team;
    QPushButton* m_send;
};

} // namespace zorvan
