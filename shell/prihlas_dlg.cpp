/*
 * Builds the modal login dialog: name and password fields, plus three buttons that end it with
 * LogIn, Leave or Register. Escape or closing the window maps to Leave. prepare and showEvent
 * together present an empty form with focus on the name field before each showing.
 */
#include "prihlas_dlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

TPrihlasDlg::TPrihlasDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPrihlasDlg"));
    setWindowTitle(QStringLiteral("Vstupná brána Zorvanu"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* who = new QLabel(QStringLiteral("Kto si, človeče ?"), this);
    QFont big = who->font();
    // The greeting is four points larger than the default font, and bold.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    who->setFont(big);
    layout->addWidget(who);
    layout->addWidget(new QLabel(QStringLiteral("Ak ti je život milý, daj heslo alebo mešec zlata."), this));
    layout->addWidget(new QLabel(QStringLiteral("Alebo utekááááááj !"), this));

    auto* form = new QFormLayout;
    m_meno = new QLineEdit(this);
    m_meno->setObjectName(QStringLiteral("Meno"));
    m_heslo = new QLineEdit(this);
    m_heslo->setObjectName(QStringLiteral("Heslo"));
    m_heslo->setEchoMode(QLineEdit::Password);
    m_heslo->setMaxLength(20);
    form->addRow(QStringLiteral("Prihlasovacie meno :"), m_meno);
    form->addRow(QStringLiteral("Heslo :"), m_heslo);
    layout->addLayout(form);

    m_ok = new QPushButton(QStringLiteral("Otvor bránu"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    // OK is the only default button, so Enter in either field logs in. The other two buttons opt
    // out of auto-default so that gaining focus never makes them the default.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Už bežííím"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->setAutoDefault(false);
    m_regist = new QPushButton(QStringLiteral("Udeľovanie vstupných víz za mešec zlata"), this);
    m_regist->setObjectName(QStringLiteral("RegistBtn"));
    m_regist->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    layout->addWidget(m_regist);

    connect(m_ok, &QPushButton::clicked, this, [this] { done(LogIn); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(Leave); });
    connect(m_regist, &QPushButton::clicked, this, [this] { done(Register); });
}

void TPrihlasDlg::prepare()
{
    m_meno->clear();
    m_heslo->clear();
    // Result 0 matches none of the three codes until a button is pressed.
    setResult(0);
    m_meno->setFocus();
}

void TPrihlasDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set again once the dialog is visible, because focus requested while it was hidden
    // may not take effect.
    m_meno->setFocus();
}

} // namespace zorvan
