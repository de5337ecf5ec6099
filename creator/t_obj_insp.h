#pragma once
// "Inšpektor": the object list and the property rows of the selected object. The rows are the
// inspector's property objects (property_row.h); this window lays them out, takes typed
// values and runs the dialogs of the dialog rows.

#include "property_row.h"
#include "shell/basic_child.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace zorvan::creator {

class TObjInsp : public TBasicChild
{
    Q_OBJECT
public:
    TObjInsp(ClientContext& context, ModuleDocument& document, QWidget* parent = nullptr);

    QComboBox* ComboName = nullptr;
    QTableWidget* Tab = nullptr;
    // Under the rows while a text is typed: how many of its 255 characters are used.
    QLabel* LimitInfo = nullptr;

    // Shows the object (the page for kPageId): selects its list entry and fills its rows, keeping the
    // current row's key when the object has it.
    void showObject(ObjectId id);
    ObjectId shownObject() const { return m_shown; }
    // The row of a key; -1 when the shown object has none.
    int rowOf(const QString& key) const;
    QString valueText(const QString& key) const;

    // A typed value for the row; afterwards the cell shows the value in force.
    PropertyRow::Applied TabValidate(int row, const QString& text);
    // Opens the row's dialog or steps its list.
    void TabDblClick(int row);
    void ComboNameChange(int index);

    // Set by the editor: choosing an entry of the list selects that object on the page.
    std::function<void(ObjectId)> selectObject;
    // The editor lets the inspector close only when it closes itself.
    void allowClose() { m_mayClose = true; }
    // The cell editor of a text row shows its count of characters under the rows.
    void countCharacters(QLineEdit* line);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PropertyRow* propertyAt(int row) const;
    void fillObjectList();
    void refreshValues();
    void runDialog(int code);
    bool openFile(const char* dialogName, const QString& title, const QString& filter, QString& path);
    void changeShown(const std::function<void(ModuleObject&)>& edit, const QString& text);

    ModuleDocument& m_doc;
    ObjectId m_shown = kPageId;
    QList<int> m_codes;
    bool m_filling = false;
    bool m_mayClose = false;
};

} // namespace zorvan::creator
