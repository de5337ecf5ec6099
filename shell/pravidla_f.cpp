/*
 * Builds the modal rules dialog, whose agree and disagree buttons end it with codes 1 and 2.
 * Closing it any other way also yields 2 through reject.
 */
#include "pravidla_f.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

TPravidlaF::TPravidlaF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPravidlaF"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // The leading and trailing newlines pad the text above and below.
    auto* text = new QLabel(QStringLiteral("\nPravidlá Zorvanu\nsú založené na rytierskych zásadách.\n"
                                           "Porušenie zásad slušnosti a čestnosti\nsa trestá vyhostením z Zorvanu."),
                            this);
    text->setObjectName(QStringLiteral("Memo1"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* yes = new QPushButton(QStringLiteral("Súhlasím"), this);
    yes->setObjectName(QStringLiteral("BtnSuhlas"));
    auto* no = new QPushButton(QStringLiteral("Nesúhlasím"), this);
    no->setObjectName(QStringLiteral("BtnNesuhlas"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    // Code 1 equals QDialog::Accepted, so exec() counts as accepted only on agreement.
    connect(yes, &QPushButton::clicked, this, [this] { done(1); });
    connect(no, &QPushButton::clicked, this, [this] { done(2); });
}

} // namespace zorvan
