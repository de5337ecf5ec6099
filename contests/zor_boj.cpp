/*
 * Shows the Zorboj results. Seven exclusive buttons pick a group, whose id the window sends to the
 * server as a one-byte request, and ShowTable turns the reply into rows of a ResultsTableModel in
 * the Tab view. The sort column lives in a ResultsState that may be shared with whoever passed it
 * in; without one a fresh state is made. Each new table and each column click write that state and
 * sort the model.
 */
#include "zor_boj.h"

#include "protocol/messages.h"
#include "shell/client_context.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvan {

// Delegates with the default caption, then sets the starting size; the other constructor leaves
// the size alone.
TZorBoj::TZorBoj(ClientContext& context, std::shared_ptr<ResultsState> state, QWidget* parent)
    : TZorBoj(context, std::move(state), QStringLiteral("Zorboj - Zorvanský súboj nielen o letný tábor"),
              parent)
{
    resize(720, 460);
}

TZorBoj::TZorBoj(ClientContext& context, std::shared_ptr<ResultsState> state, const QString& caption,
                 QWidget* parent)
    : TBasicChild(context, parent), m_state(state ? std::move(state) : std::make_shared<ResultsState>())
{
    build(caption);
}

void TZorBoj::build(const QString& caption)
{
    setWindowTitle(caption);
    auto* body = new QWidget;
    m_layout = new QVBoxLayout(body);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);

    auto* panel = new QWidget(body);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    struct Button
    {
        const char* name;
        const char* caption;
        int group;
    };
    // Group ids 0..6 are also the request byte; only group 0 starts checked.
    static const Button kButtons[] = {{"SpeedButton6", "Súťaž tímov", 0}, {"SpeedButton1", "4-6 rokov", 1},
                                      {"SpeedButton2", "7-10 rokov", 2},  {"SpeedButton3", "11-15 rokov", 3},
                                      {"SpeedButton4", "16-19 rokov", 4}, {"SpeedButton5", "20-99 rokov", 5},
                                      {"SpeedButton7", "Všetci", 6}};
    for (const Button& b : kButtons) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setMinimumWidth(84);
        button->setChecked(b.group == 0);
        m_buttons->addButton(button, b.group);
        row->addWidget(button);
    }
    row->addStretch(1);
    // idClicked passes the group id, so the handler receives 0..6.
    connect(m_buttons, &QButtonGroup::idClicked, this, &TZorBoj::SpeedButton1Click);
    m_layout->addWidget(panel);

    m_model = new ResultsTableModel(this);
    m_model->setOrderRule([this](int column) { return tabOrder(column); });
    m_tab = makeTable(body);
    m_tab->setObjectName(QStringLiteral("Tab"));
    m_tab->setModel(m_model);
    connect(m_tab->horizontalHeader(), &QHeaderView::sectionClicked, this, &TZorBoj::TabColumnClick);
    m_layout->addWidget(m_tab, 1);
    setWidget(body);
}

QTableView* TZorBoj::makeTable(QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of one line of the font plus 6 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return view;
}

QAbstractButton* TZorBoj::groupButton(int group) const
{
    return m_buttons->button(group);
}

RowOrder TZorBoj::tabOrder(int column) const
{
    return ResultsTableOrder::zorbojOrder(column);
}

void TZorBoj::applyWidths(QTableView* view, const QList<ResultsColumn>& columns)
{
    for (int i = 0; i < columns.size(); ++i)
        view->setColumnWidth(i, columns.at(i).width > 0 ? columns.at(i).width : 50);
}

void TZorBoj::applyRows(const ResultsTable& t, const QList<ResultsColumn>& blankColumns)
{
    // A full table replaces columns and widths; appended rows keep the columns already there,
    // unless there are none.
    if (!t.append) {
        m_model->setColumns(t.columns);
        applyWidths(m_tab, t.columns);
    } else if (m_model->columnCount() == 0) {
        // Rows added to a table that never came: show them under blank captions.
        m_model->setColumns(blankColumns);
        applyWidths(m_tab, blankColumns);
    }
    // The stored sort column is applied before the new rows are added.
    m_model->sortBy(m_state->SortColumn);
    m_model->appendRows(t.rows);
}

void TZorBoj::ShowTable(QByteArrayView payload)
{
    const ResultsTable t = ResultsTable::readZorBoj(payload);
    if (!t.valid)
        return;
    // Each new table sorts on its last shown column, column 6 of 7 for example, replacing a column
    // chosen by clicking.
    m_state->SortColumn = qint16(t.shownColumns() - 1);
    QList<ResultsColumn> blank;
    // Blank columns match the shown count with the zorboj widths, used only when rows arrive
    // without a table.
    for (int i = 0; i < t.shownColumns(); ++i)
        blank.append(ResultsColumn{QString(), ResultsTable::zorbojWidth(i), i < 5});
    applyRows(t, blank);
}

void TZorBoj::RequestTable()
{
    context().QueuePacket(Msg::ZorBoj, QByteArray(1, char(m_group)));
}

void TZorBoj::SpeedButton1Click(int tag)
{
    // Ids outside 0..6 are ignored.
    if (tag < 0 || tag > 6)
        return;
    m_group = quint8(tag);
    // When called directly rather than by a click, the matching button is checked so the panel
    // shows the group requested.
    if (QAbstractButton* b = groupButton(tag); b && !b->isChecked())
        b->setChecked(true);
    RequestTable();
}

void TZorBoj::TabColumnClick(int column)
{
    if (column < 0)
        return;
    // Stored in the state as well as applied, so anyone sharing the state sees the chosen column.
    m_state->SortColumn = qint16(column);
    m_model->sortBy(column);
}

} // namespace zorvan
