/*
 * Shows a small list dialog for choosing a partner for a private chat (mode 3) or a line to turn
 * off (any other mode). VyberKanal fills the dialog for the mode and runs it. On OK it queues an
 * ICQChannel packet whose string is the mode byte followed by the chosen name in Windows-1250.
 */
#include "channel.h"

#include "chat_input.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/local_dialog.h"
#include "shell/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvan {

TChannel::TChannel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TChannel"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Späť"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click accepts just as OK does.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    setFixedSize(260, 300);
}

bool TChannel::VyberKanal(ClientContext& context, QWidget* parent, int mode, const QStringList& names,
                          QString* chosen)
{
    // parent is dereferenced, so it must not be null.
    LocalDialog<TChannel> dialog(*parent); // the chat may be closed meanwhile (local_dialog.h)
    QStringList list = names;
    if (mode == 3) {
        dialog->setWindowTitle(QStringLiteral("Súkromný pokec s ..."));
        dialog->Label1->setText(QStringLiteral("Vyber Nick partnera na pokec"));
        ChatInput::sortNicks(list);
    } else {
        dialog->setWindowTitle(QStringLiteral("Vypni linku ..."));
        dialog->Label1->setText(QStringLiteral("Vyber názov vypínaného kanálu"));
    }
    dialog->ListBox1->addItems(list);
    // The first row is preselected so OK works without a click.
    if (!list.isEmpty())
        dialog->ListBox1->setCurrentRow(0);
    // An accepted dialog still counts as cancelled when its owner was closed during exec.
    if (dialog.exec(context.prompts()) != QDialog::Accepted || dialog.ownerClosed())
        return false;
    const QListWidgetItem* item = dialog->ListBox1->currentItem();
    if (!item)
        return false;
    PayloadWriter w;
    // Example: mode 3 and a chosen nick give the byte 3 followed by the nick's bytes.
    w.WriteStr(QByteArray(1, char(mode)) + toCp1250(item->text()));
    context.QueuePacket(Msg::ICQChannel, w.take());
    // chosen is optional and receives the name only after the packet is queued.
    if (chosen)
        *chosen = item->text();
    return true;
}

} // namespace zorvan
