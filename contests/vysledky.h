#pragma once
// The results window: the Zorboj table's layout with a choice of table kinds and, under it,
// the list of match results. Asked for with Tabul (31): the table kind and the group.

#include "zor_boj.h"

class QButtonGroup;
class QGroupBox;
class QSplitter;

namespace zorvan {

class TVysledky : public TZorBoj
{
    Q_OBJECT
public:
    TVysledky(ClientContext& context, std::shared_ptr<ResultsState> state, QWidget* parent = nullptr);

    void ShowTable(QByteArrayView payload) override;
    // Tabul with the current table kind and the group.
    void RequestTable() override;
    // A table kind chosen: TableKind := the item's kind, then the table is asked for.
    void RadioGroup1Click(int item);
    // The current column again: the direction turns; another column: it orders by that one.
    void VyslListColumnClick(int column);

    QGroupBox* RadioGroup1() const { return m_radioBox; }
    int radioItem() const;
    QTableView* VyslList() const { return m_vyslList; }
    ResultsTableModel* vyslModel() const { return m_vyslModel; }
    const QByteArray& typeBytes() const { return m_typeBytes; }
    bool reversed() const { return m_reverse; }

protected:
    RowOrder tabOrder(int column) const override;

private:
    RowOrder vyslOrder(int column) const;

    QSplitter* m_splitter = nullptr;
    QGroupBox* m_radioBox = nullptr;
    QButtonGroup* m_radio = nullptr;
    QTableView* m_vyslList = nullptr;
    ResultsTableModel* m_vyslModel = nullptr;
    QByteArray m_typeBytes;
    int m_vyslSort = 0;
    bool m_reverse = false;
};

} // namespace zorvan
