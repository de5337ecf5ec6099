/*
 * Wraps a string list as a single-column model that cannot be edited, dragged or dropped onto,
 * headed by the title given at construction; lines arrive whole through setLines or singly through
 * appendLine.
 */
#include "side_list_model.h"

namespace zorvan {

SideListModel::SideListModel(const QString& title, QObject* parent) : QStringListModel(parent), m_title(title) {}

QVariant SideListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_title;
    return QStringListModel::headerData(section, orientation, role);
}

Qt::ItemFlags SideListModel::flags(const QModelIndex& index) const
{
    return QStringListModel::flags(index) & ~Qt::ItemIsEditable & ~Qt::ItemIsDragEnabled & ~Qt::ItemIsDropEnabled;
}

void SideListModel::appendLine(const QString& line)
{
    const int row = rowCount();
    // If the row cannot be inserted, nothing is set and the line is dropped.
    if (insertRows(row, 1))
        setData(index(row), line);
}

} // namespace zorvan
