#pragma once
// "Varizarer - možnosti": what to do (play alone, moderate a game, write questions), which
// questions may be drawn and from which categories. Confirmed with the editor choice it stays
// open and turns into the question editor.

#include "category_tree.h"

#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace zorvan {

class ClientContext;
class QuizPanels;

class TMilionDlg : public QDialog
{
    Q_OBJECT
public:
    TMilionDlg(ClientContext& context, QuizPanels& panels, QWidget* parent = nullptr);

    // MilionIni from the server: the category tree.
    void NacitajRubriky(QByteArrayView payload);
    // MilionUlohy from the server: the editor's question list.
    void NacitajUlohy(QByteArrayView payload);
    void PosliZiadost();
    bool editorLayout() const { return m_editor; }
    quiz::CategoryTree& tree() { return m_tree; }
    QTreeWidgetItem* itemOf(int node) const;

    // The panel a moderated request opens: made by the feature, which adds it to the frame.
    std::function<void(int number, const QByteArray& request)> openPanel;

    void FormShow();
    void TreeView1Click(QTreeWidgetItem* item);
    void TreeView1Change();
    void CheckListBox1Click();
    void Button2Click();
    void BtnNewUlohaClick();

    QGroupBox* RadioCin = nullptr;
    QGroupBox* RadioDotaz = nullptr;
    QGroupBox* RadioLevel = nullptr;
    QButtonGroup* cin = nullptr;
    QButtonGroup* dotaz = nullptr;
    QButtonGroup* level = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // The editor panel.
    QWidget* editorPanel = nullptr;
    QLineEdit* EditRubrik = nullptr;
    QPushButton* Button2 = nullptr;
    QLineEdit* EditOtaz = nullptr;
    QGroupBox* RadioOdpoved = nullptr;
    QButtonGroup* odpoved = nullptr; // ids are the answer numbers 1..4
    std::array<QLineEdit*, 4> answers{}; // Edit2..Edit5: A, B, C, D
    QGroupBox* RadioZarad = nullptr;
    QButtonGroup* zarad = nullptr;
    std::array<QSpinBox*, 3> SpinEdit{};
    QPushButton* BtnNewUloha = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QTreeWidget* ListView1 = nullptr;

public Q_SLOTS:
    void done(int result) override;

private:
    void buildTreeView();
    void setEditorLayout(bool editor);
    int sourcesFromBoxes() const;
    void setBoxes(int sources);

    ClientContext& m_context;
    QuizPanels& m_panels;
    quiz::CategoryTree m_tree;
    QList<QTreeWidgetItem*> m_items; // by node index
    bool m_editor = false;
    bool m_filling = false;
};

} // namespace zorvan
