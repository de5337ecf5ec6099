/*
 * Builds the results window by taking the base window's table out of its body layout and placing
 * it in a horizontal splitter, beside a panel holding a radio group of table kinds and a second
 * table for match results. Choosing a kind stores it in the shared state and sends Tabul.
 * ShowTable reads the reply, fills the main table through the base class and, when the reply
 * carries one, fills the result list. Both tables take their column ordering from the type bytes
 * of the last valid table read.
 */
#include "vysledky.h"

#include "protocol/messages.h"
#include "shell/client_context.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace zorvan {

TVysledky::TVysledky(ClientContext& context, std::shared_ptr<ResultsState> state, QWidget* parent)
    : TZorBoj(context, std::move(state),
              QStringLiteral("Tabuľky, výsledky zápasov, Guinessova kniha rekordov"), parent)
{
    QVBoxLayout* layout = bodyLayout();
    // The table leaves the body layout before the splitter adopts it, so the layout stops
    // arranging it.
    layout->removeWidget(Tab());
    m_splitter = new QSplitter(Qt::Horizontal, layout->parentWidget());
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(Tab());

    auto* right = new QWidget(m_splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_radioBox = new QGroupBox(QStringLiteral(" Zobraziť : "), right);
    m_radioBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* grid = new QGridLayout(m_radioBox);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    m_radio = new QButtonGroup(this);
    static const char* const kItems[kTableKindItems] = {
        "Matboj",  "Bilariáda", "Rekordy",  "Piškvorky", "Trax",      "Šach", "Pentamino",
        "Formule", "Reversi",   "Klobásky", "Hexamina",  "Ďatľotest", "Mind", "Zezurudo"};
    // Three columns, filled column by column like a radio group.
    const int perColumn = (kTableKindItems + 2) / 3;
    // With 14 items, perColumn is (14 + 2) / 3 = 5, giving columns of 5, 5 and 4. Item 7 lands at
    // row 2, column 1.
    for (int i = 0; i < kTableKindItems; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kItems[i]), m_radioBox);
        // The button id is the item index, which RadioGroup1Click receives and TableKindOfItem
        // maps to a kind.
        m_radio->addButton(b, i);
        grid->addWidget(b, i % perColumn, i / perColumn);
    }
    connect(m_radio, &QButtonGroup::idClicked, this, &TVysledky::RadioGroup1Click);
    rightLayout->addWidget(m_radioBox);

    m_vyslModel = new ResultsTableModel(this);
    // The model asks vyslOrder at sort time, so the current type bytes and reverse flag apply.
    m_vyslModel->setOrderRule([this](int column) { return vyslOrder(column); });
    m_vyslList = makeTable(right);
    m_vyslList->setObjectName(QStringLiteral("VyslList"));
    m_vyslList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_vyslList->setModel(m_vyslModel);
    connect(m_vyslList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TVysledky::VyslListColumnClick);
    rightLayout->addWidget(m_vyslList, 1);

    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    layout->addWidget(m_splitter, 1);

    // Checks the radio for the stored kind. If that kind has no button, none is checked.
    if (QAbstractButton* b = m_radio->button(ItemOfTableKind(this->state().TableKind)))
        b->setChecked(true);
    resize(980, 520);
    // Sizes set after the resize give the first split; the 3:2 stretch factors share later growth.
    m_splitter->setSizes({560, 400});
}

int TVysledky::radioItem() const
{
    // -1 when no radio is checked.
    return m_radio->checkedId();
}

RowOrder TVysledky::tabOrder(int column) const
{
    return ResultsTableOrder::typedOrder(column, m_typeBytes);
}

RowOrder TVysledky::vyslOrder(int column) const
{
    return ResultsTableOrder::resultListOrder(column, m_typeBytes, m_reverse);
}

void TVysledky::ShowTable(QByteArrayView payload)
{
    // The radio is synced to the stored kind even when the payload then turns out invalid.
    if (QAbstractButton* b = m_radio->button(ItemOfTableKind(state().TableKind)))
        b->setChecked(true);
    const ResultsTable t = ResultsTable::readTabul(payload);
    // An invalid reply leaves both tables and the type bytes as they were.
    if (!t.valid)
        return;
    m_typeBytes = t.typeBytes;
    const int c = t.shownColumns();
    // Sorting defaults to the last shown column, or the one before it for records; qMax keeps it
    // at 0 when there are none. Example: 4 columns give 3, or 2 for records.
    state().SortColumn = qint16(qMax(0, state().TableKind == kKindRekordy ? c - 2 : c - 1));
    // Only a reply without the append flag empties the result list first.
    if (!t.append)
        m_vyslModel->clear();
    QList<ResultsColumn> blank;
    // One blank column description per shown column, taken from that column's type byte.
    for (int i = 0; i < c; ++i)
        blank.append(ResultsTable::typedColumn(quint8(m_typeBytes.at(i))));
    applyRows(t, blank);

    // The result list is sorted by column 0 again, its columns and widths are replaced, and the
    // sort column is set before the rows arrive.
    if (t.hasResultList) {
        m_vyslSort = 0;
        m_vyslModel->setColumns(t.resultColumns);
        applyWidths(m_vyslList, t.resultColumns);
        m_vyslModel->sortBy(0);
        m_vyslModel->appendRows(t.resultRows);
    }
}

void TVysledky::RequestTable()
{
    // Two bytes: the table kind, then the group, each cut to one byte.
    QByteArray payload;
    payload.append(char(state().TableKind));
    payload.append(char(group()));
    context().QueuePacket(Msg::Tabul, payload);
}

void TVysledky::RadioGroup1Click(int item)
{
    if (item < 0 || item >= kTableKindItems)
        return;
    state().TableKind = TableKindOfItem(item);
    // A direct call checks the matching button, so the radio agrees with TableKind.
    if (QAbstractButton* b = m_radio->button(item); b && !b->isChecked())
        b->setChecked(true);
    // The table is asked for even when the kind has not changed.
    RequestTable();
}

void TVysledky::VyslListColumnClick(int column)
{
    if (column < 0)
        return;
    // m_reverse is read by vyslOrder, so sortBy re-sorts the same column in the other direction.
    if (column == m_vyslSort)
        m_reverse = !m_reverse;
    else
        m_vyslSort = column;
    m_vyslModel->sortBy(column);
}

} // namespace zorvan
