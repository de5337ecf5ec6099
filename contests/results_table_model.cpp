/*
 * Holds one results table for a Qt view and keeps its rows sorted under the current RowOrder. An
 * OrderRule, set by the owning window, turns a column into a RowOrder. m_keys caches the OrderKeys
 * of the current rows, in row order; keysFor rebuilds it whenever its order or its length no
 * longer matches. appendRows merges a batch into the sorted rows behind a model reset, while
 * sortBy reorders every row between layout signals so persistent indexes follow their rows.
 */
#include "results_table_model.h"

namespace zorvan {

ResultsTableModel::ResultsTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Until a window sets its own rule, every column orders as plain text, not reversed, with
    // caption-only rows mixed in.
    m_rule = [](int column) { return RowOrder{column, CellOrder::Text, false, false}; };
}

void ResultsTableModel::setColumns(const QList<ResultsColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    // No rows remain, so the cached keys would describe nothing.
    m_keys.reset();
    endResetModel();
}

OrderKeys& ResultsTableModel::keysFor(const RowOrder& order)
{
    // The size check also catches rows that changed without their keys, so stale keys are never
    // compared.
    if (!m_keys || !(m_keys->order() == order) || m_keys->size() != m_rows.size()) {
        m_keys = std::make_unique<OrderKeys>(order);
        m_keys->append(m_rows);
    }
    return *m_keys;
}

void ResultsTableModel::clear()
{
    setColumns({});
}

void ResultsTableModel::appendRows(const QList<ResultsRow>& rows)
{
    if (rows.isEmpty())
        return;
    // The rule is asked again for the current column, so that a rule set since the last batch
    // applies to this one.
    m_order = m_rule(m_order.column);
    // Rows already there are in order only under the keys made for them.
    const bool inOrder = m_keys && m_keys->order() == m_order && m_keys->size() == m_rows.size();
    // Example: 100 rows sorted under matching keys and 20 new ones give sorted = 100, so only the
    // 20 are sorted and then merged; otherwise everything is sorted afresh.
    const int sorted = inOrder ? int(m_rows.size()) : 0;
    // When the keys matched they are kept as they are; otherwise keysFor rebuilds them over the
    // old rows only, since m_rows has not grown yet, and the new keys follow.
    OrderKeys& keys = keysFor(m_order);
    keys.append(rows);
    // Old rows first, then the batch, in the same order as the keys, so perm indexes both.
    QList<ResultsRow> all = std::move(m_rows);
    all.append(rows);
    const std::vector<int> perm = ResultsTableOrder::order(keys, sorted);
    // After the permutation the key at k belongs to the row shown at k again, which keeps the
    // cache valid.
    keys.permute(perm);
    // Rows are added as well as moved, so a reset is used instead of a layout change.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(all.size());
    for (int i : perm)
        m_rows.append(std::move(all[i]));
    endResetModel();
}

void ResultsTableModel::sortBy(int column)
{
    const RowOrder wanted = m_rule(column);
    // The rows are kept in the order of the keys made for them: the same order again is no work.
    if (m_keys && m_keys->order() == wanted && m_keys->size() == m_rows.size() && m_order == wanted)
        return;
    m_order = wanted;
    OrderKeys& keys = keysFor(m_order);
    // A full stable sort; rows that compare equal keep their current relative order.
    const std::vector<int> perm = ResultsTableOrder::order(keys);
    keys.permute(perm);
    applyOrder(perm);
}

void ResultsTableModel::applyOrder(const std::vector<int>& perm)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<ResultsRow> sorted;
    sorted.reserve(m_rows.size());
    // newRow is the inverse of perm: for perm {2,0,1} it becomes {1,2,0}, giving each old row its
    // new place.
    std::vector<int> newRow(perm.size());
    for (int k = 0; k < int(perm.size()); ++k) {
        sorted.append(std::move(m_rows[perm[k]]));
        newRow[perm[k]] = k;
    }
    m_rows = std::move(sorted);
    // Views hold persistent indexes by row, so each one is moved to the new row of its old row.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRow[i.row()], i.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString ResultsTableModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const ResultsRow& r = m_rows.at(row);
    return column >= 0 && column < r.size() ? r.at(column) : QString();
}

QStringList ResultsTableModel::columnTexts(int column) const
{
    QStringList out;
    out.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        out.append(cell(row, column));
    return out;
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The tooltip repeats the cell, which lets a cut-off cell be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cell(index.row(), index.column());
    // Number columns are right-aligned; column 0, the caption, keeps the default even when it is
    // marked as a number.
    if (role == Qt::TextAlignmentRole && index.column() > 0 && index.column() < m_columns.size() &&
        !m_columns.at(index.column()).text)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    return {};
}

} // namespace zorvan
