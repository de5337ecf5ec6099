#pragma once
// The season contest table "Zorboj": one table per group of members, asked for with ZorBoj (18).

#include "results_state.h"
#include "results_table.h"
#include "results_table_model.h"
#include "shell/basic_child.h"

#include <QByteArrayView>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QTableView;
class QVBoxLayout;

namespace zorvan {

class TZorBoj : public TBasicChild
{
    Q_OBJECT
public:
    TZorBoj(ClientContext& context, std::shared_ptr<ResultsState> state, QWidget* parent = nullptr);

    // A table from the server (the payload of ZorBoj 18).
    virtual void ShowTable(QByteArrayView payload);
    // Asks the server for the table of the current group.
    virtual void RequestTable();
    // The group buttons: group := the button's tag, then the table is asked for.
    void SpeedButton1Click(int tag);
    // A header click: both tables order by that column from now on.
    void TabColumnClick(int column);

    quint8 group() const { return m_group; }
    ResultsState& state() const { return *m_state; }
    QTableView* Tab() const { return m_tab; }
    ResultsTableModel* tabModel() const { return m_model; }
    // The button of group 0..6.
    QAbstractButton* groupButton(int group) const;

protected:
    TZorBoj(ClientContext& context, std::shared_ptr<ResultsState> state, const QString& caption,
            QWidget* parent);
    // How column orders Tab; the season table knows its columns by position.
    virtual RowOrder tabOrder(int column) const;
    // Steps shared by both windows: new columns or added rows, then the order.
    void applyRows(const ResultsTable& table, const QList<ResultsColumn>& blankColumns);
    static void applyWidths(QTableView* view, const QList<ResultsColumn>& columns);
    static QTableView* makeTable(QWidget* parent);

    QVBoxLayout* bodyLayout() const { return m_layout; }

private:
    void build(const QString& caption);

    std::shared_ptr<ResultsState> m_state;
    quint8 m_group = 0;
    QVBoxLayout* m_layout = nullptr;
    QButtonGroup* m_buttons = nullptr;
    QTableView* m_tab = nullptr;
    ResultsTableModel* m_model = nullptr;
};

} // namespace zorvan
