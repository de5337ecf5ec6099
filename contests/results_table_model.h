#pragma once
// A results table for a view: columns with captions, widths and text/number marks, and rows
// kept in the table's order. No widgets: the windows only put a view over it.

#include "results_table.h"
#include "results_table_order.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>

namespace zorvan {

class ResultsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Picks how a column orders (the two table windows differ in this).
    using OrderRule = std::function<RowOrder(int column)>;

    explicit ResultsTableModel(QObject* parent = nullptr);

    void setOrderRule(OrderRule rule) { m_rule = std::move(rule); }

    // A new table: the columns replace the old ones, all rows go.
    void setColumns(const QList<ResultsColumn>& columns);
    void clear();
    // Rows join the table in order; the rows already there keep their relative order.
    void appendRows(const QList<ResultsRow>& rows);
    // Orders every row by column (the view's persistent indexes follow the rows).
    void sortBy(int column);
    int sortColumn() const { return m_order.column; }
    const RowOrder& currentOrder() const { return m_order; }

    const QList<ResultsColumn>& columns() const { return m_columns; }
    const QList<ResultsRow>& rows() const { return m_rows; }
    // The cell as shown; empty where the row is shorter.
    QString cell(int row, int column) const;
    QStringList columnTexts(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void applyOrder(const std::vector<int>& perm);
    // Keys for the current order over every row, made anew when the order changed.
    OrderKeys& keysFor(const RowOrder& order);

    QList<ResultsColumn> m_columns;
    QList<ResultsRow> m_rows;
    OrderRule m_rule;
    RowOrder m_order;
    std::unique_ptr<OrderKeys> m_keys; // one per row, in row order
};

} // namespace zorvan
