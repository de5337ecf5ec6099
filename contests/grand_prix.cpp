/*
 * Builds the Grand Prix window and drives it from server payloads and a one-second timer.
 * GrandPrixI either hands standings to the board and refills Sutaz, or shows a closing message and
 * then closes the window for real by setting ClosingAll around close(). Timer1Timer advances the
 * board's clock, clears Ulohy and then shows the countdown there, or writes each unfinished
 * player's running time into the Sutaz rows.
 */
#include "grand_prix.h"

#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvan {

namespace {

// A read-only report list; the last column takes the rest of the width.
QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& captions,
                      const QList<int>& widths)
{
    // Widths are applied to the leading columns in order; columns without a width keep the
    // default.
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(captions);
    list->header()->setStretchLastSection(true);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
    return list;
}

} // namespace

TGrandPrix::TGrandPrix(ClientContext& context, QWidget* parent) : TBasicChild(context, parent)
{
    setWindowTitle(QStringLiteral("Grand Prix"));
    auto* body = new QWidget;
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* split = new QSplitter(Qt::Horizontal, body);
    split->setChildrenCollapsible(false);

    auto* left = new QSplitter(Qt::Vertical, split);
    // Only the first three columns get widths; "Výsledky", the last, takes the rest.
    m_sutaz = makeList(
        left, "Sutaz",
        {QStringLiteral("Por."), QStringLiteral("Nick"), QStringLiteral("Čas"), QStringLiteral("Výsledky")},
        {32, 80, 60});
    m_events =
        makeList(left, "ListView1",
                 {QStringLiteral("Nick"), QStringLiteral("Udalosť hry"), QStringLiteral("Čas")}, {65, 160});
    // "Čas" has a fixed width at the right edge.
    m_events->header()->setStretchLastSection(false);
    m_events->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_events->setColumnWidth(2, 60);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_ulohy = makeList(right, "Ulohy",
                       {QStringLiteral("Úlohy"), QStringLiteral("Vyriešené"), QStringLiteral("Detaily")}, {});
    m_ulohy->header()->setStretchLastSection(false);
    m_ulohy->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_ulohy->setColumnWidth(1, 60);
    m_ulohy->setColumnWidth(2, 100);
    rightLayout->addWidget(m_ulohy, 1);
    auto* buttons = new QGridLayout;
    // Nine buttons in a 3 by 3 grid: i = 4 goes to row 1, column 1 and is named Button5.
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(QStringLiteral("Úlohy %1").arg(i + 1), right);
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        buttons->addWidget(b, i / 3, i % 3);
    }
    rightLayout->addLayout(buttons);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split);
    setWidget(body);
    resize(760, 440);
    // The sizes are set after resize, so the two halves start at 380 pixels each.
    split->setSizes({380, 380});

    // The timer runs from construction and is stopped only in the closing branch of closeEvent.
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &TGrandPrix::Timer1Timer);
    m_timer1.start();
}

void TGrandPrix::closeEvent(QCloseEvent* event)
{
    // Only the program closing everything, or the server ending the contest, frees the board.
    if (context().ClosingAll) {
        m_timer1.stop();
        TBasicChild::closeEvent(event);
        return;
    }
    // The board and its timer keep running while the window is minimised.
    event->ignore();
    showMinimized();
}

void TGrandPrix::GrandPrixI(QByteArrayView payload)
{
    PayloadReader r(payload);
    quint8 first = 0;
    // An empty payload changes nothing.
    if (!r.ReadByte(first))
        return;
    if (first != 0) {
        ApplyStandings(payload);
        return;
    }
    QByteArray text;
    if (!r.ReadStr(text))
        return;
    // self becomes null if the window is deleted while the message is shown; nothing more is
    // touched then.
    QPointer<TGrandPrix> self(this);
    ClientContext& ctx = context();
    ctx.prompts().message(fromCp1250(text));
    if (!self)
        return;
    // ClosingAll is set only around close(), so closeEvent takes its closing branch, and then the
    // earlier value is restored for everything else.
    const bool wasClosing = ctx.ClosingAll;
    ctx.ClosingAll = true;
    close();
    ctx.ClosingAll = wasClosing;
}

void TGrandPrix::ApplyStandings(QByteArrayView payload)
{
    // Sutaz is refilled only when the players changed; a clock-only command leaves it as it is.
    if (m_board.ApplyStandings(payload, 1))
        fillSutaz();
}

void TGrandPrix::fillSutaz()
{
    // Every refill rebuilds all rows, and the positions follow the board's order.
    const QList<GrandPrixRow> rows = m_board.rows();
    m_sutaz->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const GrandPrixRow& row : rows)
        items.append(new QTreeWidgetItem(QStringList{row.position, row.nick, row.time, row.result}));
    m_sutaz->addTopLevelItems(items);
}

void TGrandPrix::Timer1Timer()
{
    // Before any clock command, Ulohy is not even cleared.
    if (m_board.clockState() == GrandPrixBoard::NoTime)
        return;
    m_ulohy->clear();
    m_board.tick();
    const QString countdown = m_board.countdownText();
    // tick runs first, so a clock at -3 shows a countdown of 2 seconds.
    if (!countdown.isEmpty()) {
        m_ulohy->addTopLevelItem(new QTreeWidgetItem(QStringList{countdown}));
        return;
    }
    // Rows are found by the nick text in column 1; several rows with the same text all get the
    // time.
    QHash<QString, QList<QTreeWidgetItem*>> rowsByNick;
    for (int i = 0; i < m_sutaz->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_sutaz->topLevelItem(i);
        rowsByNick[item->text(1)].append(item);
    }
    for (const GrandPrixPlayer& p : m_board.players()) {
        // Finished players keep the last time written for them.
        if (p.finished != 0)
            continue;
        const QString time = m_board.runningTime(p);
        for (QTreeWidgetItem* item : rowsByNick.value(m_board.nickText(p)))
            item->setText(2, time);
    }
}

} // namespace zorvan
