/*
 * Builds a dialog with a read-only text area above a right-aligned button row holding a default OK
 * button that accepts; text goes in and out as lines joined and split on newlines.
 */
#include "help_dlg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

THelpDlg::THelpDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ako riešiť neúspešné pripojenie na Zorvan?"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(BtnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(m_buttonRow);
    resize(560, 400);
}

void THelpDlg::setLines(const QStringList& lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList THelpDlg::lines() const
{
    // Splitting never yields an empty list: empty text gives one empty line.
    return Memo1->toPlainText().split(QLatin1Char('\n'));
}

} // namespace zorvan
