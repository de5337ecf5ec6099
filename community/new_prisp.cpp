/*
 * Composes a folder message in a dialog with a recipient or folder field, a subject and a body.
 * NapisPrispevok fills the dialog from cp1250 data, runs it modally through LocalDialog and, only
 * when it is accepted by the member, rebuilds the buffer as a header line followed by the body
 * lines. For letter 'I' the recipient can be typed; any other letter shows its fixed, read-only
 * folder name.
 */
#include "new_prisp.h"

#include "prispevok.h"
#include "protocol/cp1250.h"
#include "shell/client_context.h"
#include "shell/local_dialog.h"
#include "shell/prompts.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

TNewPrisp::TNewPrisp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TNewPrisp"));
    setWindowTitle(QStringLiteral("Nový príspevok"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    Label2 = new QLabel(QStringLiteral("Komu :"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label1 = new QLabel(QStringLiteral("Predmet správy:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(Edit2, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(Edit1, 1, 1);
    layout->addLayout(fields);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    OKBtn = new QPushButton(QStringLiteral("Odošli"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Zabudni"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // NapisPrispevok tells sending from forgetting only by the code that exec returns for accept
    // or reject.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 340);
}

void TNewPrisp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the first field that still needs input: Komu when it is blank, otherwise the
    // subject, as with a prefilled folder name.
    if (Edit2->text().isEmpty())
        Edit2->setFocus();
    else
        Edit1->setFocus();
}

bool TNewPrisp::NapisPrispevok(ClientContext& context, QWidget* parent, const QByteArray& recipient,
                               const QByteArray& subject, QList<QByteArray>& buffer, char letter)
{
    // The letter window may be closed by the server while the member writes (local_dialog.h).
    LocalDialog<TNewPrisp> dialog(*parent);
    // Each buffer line is decoded from cp1250 and the lines are joined with newlines, so the
    // member can edit the starting text as one block.
    QStringList start;
    for (const QByteArray& line : buffer)
        start.append(fromCp1250(line));
    dialog->Memo1->setPlainText(start.join(QLatin1Char('\n')));
    dialog->Edit1->setText(fromCp1250(subject));
    if (letter == 'I') {
        dialog->Edit2->setText(fromCp1250(recipient));
        dialog->Edit2->setReadOnly(false);
    } else {
        dialog->Edit2->setText(Prispevok::folderName(letter));
        dialog->Edit2->setReadOnly(true);
    }
    // A dialog closed by its owner counts as not sent even if it was accepted; in both cases
    // buffer is left untouched.
    if (dialog.exec(context.prompts()) != QDialog::Accepted || dialog.ownerClosed())
        return false;
    // The time written into the header is the moment of sending, not the moment the dialog opened.
    const QByteArray header =
        Prispevok::header(letter, toCp1250(dialog->Edit2->text()), context.nick(), context.PictureText,
                          Prispevok::timeText(QDateTime::currentDateTime()), toCp1250(dialog->Edit1->text()));
    // This is the only place that replaces buffer, so its earlier lines are lost only after a
    // successful send.
    buffer = Prispevok::message(header, Prispevok::memoLines(dialog->Memo1->toPlainText()));
    return true;
}

} // namespace zorvan
