/*
 * The moderator's panel window. It holds a tab widget with one row list per player and an event
 * log below, plus buttons to send the game again. PrijmiPriebeh parses a run report, finds or
 * creates the player's tab by its text, then appends a row and an event line. When the row marks
 * the player's end and automatic resending is checked, ZadajZnova queues the stored request again
 * for that player. BtnZnova does the same for the player of the current tab.
 */
#include "t_milion_mod.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "quiz_request.h"
#include "shell/client_context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvan {

TMilionMod::TMilionMod(ClientContext& context, int number, const QByteArray& request)
    : TBasicChild(context), m_number(number), m_request(request)
{
    setObjectName(QStringLiteral("TMilionMod"));
    setWindowTitle(QStringLiteral("Varizarer - panel moderátora"));
    auto* body = new QWidget;

    PageControl1 = new QTabWidget(body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Built with the same columns as every tab but kept hidden. Each tab gets a fresh list from
    // newList rather than sharing this one.
    ListView1 = newList();
    ListView1->setParent(body);
    ListView1->hide();

    Udalosti = new QPlainTextEdit(body);
    Udalosti->setObjectName(QStringLiteral("Udalosti"));
    Udalosti->setReadOnly(true);
    Udalosti->setLineWrapMode(QPlainTextEdit::NoWrap);
    Udalosti->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Udalosti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    BtnZnova = new QPushButton(QStringLiteral("Znova"), body);
    BtnZnova->setObjectName(QStringLiteral("BtnZnova"));
    CheckZnova = new QCheckBox(QStringLiteral("Znova automaticky"), body);
    CheckZnova->setObjectName(QStringLiteral("CheckZnova"));
    // On by default: a player whose row marks the end gets the stored game again without a click.
    CheckZnova->setChecked(true);
    BtnTlac = new QPushButton(QStringLiteral("Vytlačiť výsledky"), body);
    BtnTlac->setObjectName(QStringLiteral("BtnTlac"));
    BtnTlac->hide();

    auto* split = new QSplitter(Qt::Vertical, body);
    split->addWidget(PageControl1);
    split->addWidget(Udalosti);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({280, 120});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnZnova);
    buttons->addWidget(CheckZnova);
    buttons->addStretch();
    buttons->addWidget(BtnTlac);
    auto* root = new QVBoxLayout(body);
    root->addWidget(split, 1);
    root->addLayout(buttons);
    setWidget(body);
    resize(860, 460);

    connect(BtnZnova, &QPushButton::clicked, this, &TMilionMod::BtnZnovaClick);
}

QTreeWidget* TMilionMod::newList()
{
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setHeaderLabels({QStringLiteral("Čas"), QStringLiteral("Č."), QStringLiteral("Otázka"),
                           QStringLiteral("Možnosti"), QStringLiteral("Žolíky"), QStringLiteral("Trvanie"),
                           QStringLiteral("Odpoveď")});
    list->setColumnWidth(0, 64);
    list->setColumnWidth(1, 28);
    list->setColumnWidth(2, 200);
    list->setColumnWidth(3, 250);
    list->setColumnWidth(4, 150);
    list->setColumnWidth(5, 64);
    list->header()->setStretchLastSection(true);
    return list;
}

// Tabs are matched by their visible text. The result is null when no tab matches.
QTreeWidget* TMilionMod::tabOf(const QString& player) const
{
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->tabText(i) == player)
            return qobject_cast<QTreeWidget*>(PageControl1->widget(i));
    return nullptr;
}

void TMilionMod::PrijmiPriebeh(QByteArrayView payload)
{
    const auto report = quiz::ReadRunReport(payload);
    // A report that fails to parse or has no player name is dropped, so no nameless tab is ever
    // made.
    if (!report || report->player.isEmpty())
        return;
    // The name arrives as cp1250 bytes and is decoded only for display and tab matching;
    // ZadajZnova still gets the raw bytes.
    const QString player = fromCp1250(report->player);
    QTreeWidget* list = tabOf(player);
    if (!list) {
        list = newList();
        list->setObjectName(QStringLiteral("ListView1"));
        PageControl1->addTab(list, player);
    }
    PageControl1->setCurrentWidget(list);
    const quiz::PanelRow row = quiz::MakePanelRow(*report, QTime::currentTime());
    auto* item = new QTreeWidgetItem(list, {row.time, row.number, row.question, row.options, row.helps,
                                            row.duration, row.answer});
    // Columns 2 to 6 (question through answer) carry their own text as a tooltip, so text cut off
    // by the fixed column widths can still be read.
    for (int c = 2; c < 7; ++c)
        item->setToolTip(c, item->text(c));
    list->scrollToItem(item);
    Udalosti->appendPlainText(row.eventLine);
    if (row.playerEnded && CheckZnova->isChecked())
        ZadajZnova(report->player);
}

void TMilionMod::ZadajZnova(const QByteArray& player)
{
    // Nothing is queued when the player is empty or RequestForPlayer returns an empty request.
    const QByteArray request = quiz::RequestForPlayer(m_request, player);
    if (!request.isEmpty() && !player.isEmpty())
        context().QueuePacket(Msg::Milionar, request);
}

void TMilionMod::BtnZnovaClick()
{
    // With no tab, the index is -1 and there is no player to resend to.
    if (PageControl1->currentIndex() < 0)
        return;
    // The tab text is encoded back to cp1250 to recover the player name that ZadajZnova expects.
    ZadajZnova(toCp1250(PageControl1->tabText(PageControl1->currentIndex())));
}

} // namespace zorvan
