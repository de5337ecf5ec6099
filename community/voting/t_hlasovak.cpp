/*
 * A voting panel with one tab per poll, a checkable option list the member ranks, and a vote
 * button. On the right it shows the poll's or an option's page, or a results chart. The poll list
 * arrives through NacitajAnkety. Each tab change rebuilds the RankingList from the poll's stored
 * ranking, and fillList mirrors it into the widget. m_filling stops the list's own signals from
 * feeding back. The stack on the right holds the page view (or an address label) at index 0 and
 * the chart at index 1.
 */
#include "t_hlasovak.h"

#include "shell/fill_chart.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/page_view.h"

#include <QButtonGroup>
#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace zorvan {

using namespace voting;

THlasovak::THlasovak(ClientContext& context) : TBasicChild(context)
{
    setObjectName(QStringLiteral("THlasovak"));
    setWindowTitle(QStringLiteral("Hlasovací panel"));

    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(6, 6, 6, 6);
    TabControl1 = new QTabBar(body);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    outer->addWidget(TabControl1);

    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* group = new QGroupBox(body);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QHBoxLayout(group);
    radios->setContentsMargins(6, 2, 6, 2);
    RadioGroup1 = new QButtonGroup(this);
    Hlasuj = new QRadioButton(QStringLiteral("Hlasuj"), group);
    Grafy = new QRadioButton(QStringLiteral("Grafy"), group);
    RadioGroup1->addButton(Hlasuj, 0);
    RadioGroup1->addButton(Grafy, 1);
    radios->addWidget(Hlasuj);
    radios->addWidget(Grafy);
    Hlasuj->setChecked(true);
    // Charts are offered only for a poll already voted in; TabControl1Change and BtnHlasujClick
    // enable them.
    Grafy->setEnabled(false);
    left->addWidget(group);
    left->addWidget(new QLabel(QStringLiteral("Zaškrtni možnosti v poradí, ako sa ti páčia:"), body));
    CheckListBox1 = new QListWidget(body);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    left->addWidget(CheckListBox1, 1);
    BtnHlasuj = new QPushButton(QStringLiteral("&Pošli svoje hlasy"), body);
    BtnHlasuj->setObjectName(QStringLiteral("BtnHlasuj"));
    BtnHlasuj->setEnabled(false);
    left->addWidget(BtnHlasuj);
    row->addLayout(left, 2);

    // The page view or label is added before the chart; showPage relies on that order of indexes.
    m_right = new QStackedWidget(body);
    web = context.registry().createPageView(m_right);
    if (web) {
        m_right->addWidget(web);
    } else {
        // Without a browser the page's address is at least named.
        m_noPage = new QLabel(m_right);
        m_noPage->setAlignment(Qt::AlignCenter);
        m_noPage->setWordWrap(true);
        m_right->addWidget(m_noPage);
    }
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    Graf = new QChartView(chart, m_right);
    Graf->setObjectName(QStringLiteral("Graf"));
    Graf->setRenderHint(QPainter::Antialiasing);
    m_right->addWidget(Graf);
    row->addWidget(m_right, 3);
    outer->addLayout(row, 1);
    setWidget(body);
    resize(680, 430);

    connect(TabControl1, &QTabBar::currentChanged, this, [this](int) { TabControl1Change(); });
    connect(BtnHlasuj, &QPushButton::clicked, this, &THlasovak::BtnHlasujClick);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int) { RadioGroup1Click(); });
    // itemChanged also fires when fillList creates items with a check state, hence the m_filling
    // test. Only a real click reaches the ranking.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_filling)
            CheckListBox1ClickCheck(CheckListBox1->row(item));
    });
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_filling && Hlasuj->isChecked())
            UkazStranku();
    });
}

void THlasovak::showEvent(QShowEvent* event)
{
    TBasicChild::showEvent(event);
    // The list is asked for whenever the panel is shown, so it is always fresh.
    if (!event->spontaneous() && !m_asked) {
        m_asked = true;
        context().QueuePacket(Msg::Hlasuj, PollListRequest());
    }
}

int THlasovak::currentPoll() const
{
    const int i = TabControl1->currentIndex();
    return i >= 0 && i < m_polls.size() ? i : -1;
}

void THlasovak::NacitajAnkety(QByteArrayView payload)
{
    std::optional<QList<Poll>> polls = ReadPollList(payload);
    if (!polls)
        return;
    // A missing current tab counts as 0. The index is clamped further down: tab 3 with only two
    // polls left becomes tab 1.
    const int remembered = std::max(0, TabControl1->currentIndex());
    {
        // Tab signals are blocked while tabs are removed and added, so TabControl1Change never
        // runs against a half-built tab bar. It runs once afterwards.
        const QSignalBlocker quiet(TabControl1);
        while (TabControl1->count() > 0)
            TabControl1->removeTab(0);
        m_polls = *polls;
        for (const Poll& p : std::as_const(m_polls))
            TabControl1->addTab(fromCp1250(p.title));
        if (TabControl1->count() > 0)
            TabControl1->setCurrentIndex(std::min(remembered, TabControl1->count() - 1));
    }
    TabControl1Change();
}

void THlasovak::fillList()
{
    m_filling = true;
    // The current row is kept by index across the rebuild, so after a reorder it can point at a
    // different option.
    const int current = CheckListBox1->currentRow();
    CheckListBox1->clear();
    for (const RankEntry& e : m_ranking.entries()) {
        auto* item = new QListWidgetItem(fromCp1250(e.text), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(e.checked ? Qt::Checked : Qt::Unchecked);
        if (e.checked) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    }
    // Set even when there is none: a list without a set current entry takes the first one as soon
    // as it gets the focus, and that entry's page would replace the poll's.
    if (current >= 0 && current < CheckListBox1->count())
        CheckListBox1->setCurrentRow(current);
    else
        CheckListBox1->setCurrentIndex(QModelIndex()); // the view's own setter: it marks "none" as chosen
    m_filling = false;
}

void THlasovak::TabControl1Change()
{
    const int i = currentPoll();
    if (i < 0) {
        m_ranking = {};
        fillList();
        BtnHlasuj->setEnabled(false);
        Grafy->setEnabled(false);
        return;
    }
    const Poll& poll = m_polls.at(i);
    m_ranking = RankingList::fromPoll(poll);
    // The row is reset under m_filling so that no option's page is shown. fillList then keeps no
    // row, which leaves the poll's page.
    m_filling = true;
    CheckListBox1->setCurrentRow(-1);
    m_filling = false;
    fillList();
    // A voted poll can show charts but cannot be voted again. The view returns to the page either
    // way.
    Grafy->setEnabled(poll.voted);
    Hlasuj->setChecked(true);
    showPage(true);
    UkazStranku();
    BtnHlasuj->setEnabled(!poll.voted);
}

void THlasovak::CheckListBox1ClickCheck(int row)
{
    m_ranking.toggle(row);
    // The widget has already flipped the box. Rebuilding from the ranking restores texts, order
    // and bold type, and it undoes a check that was refused.
    fillList();
}

void THlasovak::BtnHlasujClick()
{
    const int i = currentPoll();
    if (i < 0)
        return;
    Poll& poll = m_polls[i];
    // An incomplete ranking gives no choices, so the click then does nothing.
    const QList<qint32> choices = m_ranking.choices(poll);
    if (choices.isEmpty())
        return;
    // The vote is kept in the poll, padded with 0 up to five, so a later tab change shows it as
    // ranked and blocks a second vote.
    poll.voted = true;
    for (int k = 0; k < kChoices; ++k)
        poll.ranking[k] = qint16(k < choices.size() ? choices.at(k) : 0);
    BtnHlasuj->setEnabled(false);
    Grafy->setEnabled(true);
    context().QueuePacket(Msg::Hlasuj, VotePayload(i, choices));
}

void THlasovak::UkazStranku()
{
    const int i = currentPoll();
    // The page side is shown even when no address follows, which leaves the last page in view.
    showPage(true);
    if (i < 0)
        return;
    const QByteArray address = PageAddress(m_polls.at(i), m_ranking, CheckListBox1->currentRow());
    if (address.isEmpty())
        return;
    m_shownAddress = fromCp1250(address);
    if (web)
        web->showPage(m_shownAddress);
    else
        m_noPage->setText(m_shownAddress);
}

void THlasovak::showPage(bool page)
{
    m_right->setCurrentIndex(page ? 0 : 1);
}

void THlasovak::RadioGroup1Click()
{
    const int i = currentPoll();
    // Choosing the page, or having no poll, shows the page side instead of a chart.
    if (!Grafy->isChecked() || i < 0) {
        UkazStranku();
        return;
    }
    // The chart reads its bars from a buffer: a count, then value and label per bar.
    const Poll& poll = m_polls.at(i);
    PayloadWriter w;
    w.WriteInt32(qint32(poll.options.size()));
    for (const PollOption& o : poll.options)
        w.WriteInt32(o.result).WriteStr(o.name);
    FillChart(Graf->chart(), w.take(), 0);
    Graf->chart()->setTitle(fromCp1250(poll.title));
    // Option names are long: they stand beside the bars in the legend, each with its bar's colour,
    // rather than cut short under them.
    QFont small = font();
    small.setPixelSize(11);
    for (QAbstractAxis* axis : Graf->chart()->axes(Qt::Horizontal))
        axis->setLabelsVisible(false);
    QLegend* legend = Graf->chart()->legend();
    legend->setVisible(true);
    legend->setAlignment(Qt::AlignRight);
    legend->setFont(small);
    showPage(false);
}

} // namespace zorvan
