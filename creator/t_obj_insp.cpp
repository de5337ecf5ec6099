/*
 * Shows one object of the module document at a time as a table of key and value, with a list above
 * it naming the page and each object. Each row stands for a property code; inspectorRows gives the
 * codes for the object's class, and the PropertyRow of a code reads its text from the document and
 * applies a new text back to it. Typed values reach TabValidate through the value delegate, and
 * dialog rows go through runDialog; both end in document changes. The document's signals then
 * refill the list and the cells, so the table shows what the document holds. m_filling marks the
 * spans where the widgets are being filled, and while it is set TabValidate and ComboNameChange do
 * nothing.
 */
#include "t_obj_insp.h"

#include "t_button_dlg.h"
#include "t_test_dlg.h"
#include "text_limit.h"
#include "shell/client_context.h"
#include "shell/local_dialog.h"
#include "shell/prompts.h"
#include "shell/shell_pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorvan::creator {

namespace {

using Kind = PropertyRow::Kind;

// Edits the value column: a list to pick from for list rows, a line to type in for the others.
class ValueDelegate : public QStyledItemDelegate
{
public:
    // property maps a table row to its PropertyRow, or to null for a row outside the shown
    // object's rows.
    explicit ValueDelegate(TObjInsp& inspector, std::function<const PropertyRow*(int)> property)
        : QStyledItemDelegate(&inspector), m_inspector(inspector), m_property(std::move(property))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Dialog rows get no editor, so they are never edited in place; they open their dialog
        // through TabDblClick instead.
        const PropertyRow* p = m_property(index.row());
        if (!p || p->kind() == Kind::Dialog)
            return nullptr;
        if (p->kind() == Kind::Choice) {
            auto* combo = new QComboBox(parent);
            // The combo is editable with NoInsert: a typed value is offered to the row as it
            // stands, but it never joins the list of choices.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(p->choices());
            return combo;
        }
        // Other rows get the default editor; a line edit is limited by limitLineEdit, and for Text
        // and Name rows the inspector also shows its character count.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            limitLineEdit(line);
            if (p->kind() == Kind::Text || p->kind() == Kind::Name)
                m_inspector.countCharacters(line);
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // The model argument is ignored: the text goes to TabValidate, which applies it to the
    // document and rewrites the cell, so a refused value does not stay in the table.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        // An editor that is neither a combo nor a line edit passes an empty text.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        m_inspector.TabValidate(index.row(), text);
    }

private:
    TObjInsp& m_inspector;
    std::function<const PropertyRow*(int)> m_property;
};

} // namespace

TObjInsp::TObjInsp(ClientContext& context, ModuleDocument& document, QWidget* parent)
    : TBasicChild(context, parent), m_doc(document)
{
    setObjectName(QStringLiteral("TObjInsp"));
    setWindowTitle(QStringLiteral("Inšpektor"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ComboName = new QComboBox(body);
    ComboName->setObjectName(QStringLiteral("ComboName"));
    layout->addWidget(ComboName);
    Tab = new QTableWidget(0, 2, body);
    Tab->setObjectName(QStringLiteral("Tab"));
    Tab->horizontalHeader()->hide();
    Tab->verticalHeader()->hide();
    Tab->setColumnWidth(0, 144);
    Tab->setColumnWidth(1, 144);
    // The keys are never cut: the key column takes what its longest key needs, the values the rest.
    Tab->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Tab->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Tab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are the font's height plus six pixels, so they follow the font.
    Tab->verticalHeader()->setDefaultSectionSize(Tab->fontMetrics().height() + 6);
    Tab->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected value start editing it without a click first.
    Tab->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
    QPalette pal = Tab->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    Tab->setPalette(pal);
    // The delegate covers the value column only; the key cells are made non-editable in
    // showObject.
    Tab->setItemDelegateForColumn(1, new ValueDelegate(*this, [this](int row) { return propertyAt(row); }));
    // The filter lets eventFilter catch Enter on the table.
    Tab->installEventFilter(this);
    layout->addWidget(Tab);
    LimitInfo = new QLabel(body);
    LimitInfo->setObjectName(QStringLiteral("LimitInfo"));
    LimitInfo->setContentsMargins(4, 2, 4, 2);
    LimitInfo->hide();
    layout->addWidget(LimitInfo);
    setWidget(body);
    setWindowIcon(ClientIcon());

    // Ctrl+Z and Ctrl+Y work on the module from the inspector too (a cell being typed keeps its own).
    QAction* undo = m_doc.undoStack().createUndoAction(body);
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* redo = m_doc.undoStack().createRedoAction(body);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {undo, redo}) {
        // WidgetWithChildrenShortcut keeps these shortcuts active only while focus is inside the
        // inspector's body.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        body->addAction(a);
    }

    connect(ComboName, &QComboBox::activated, this, &TObjInsp::ComboNameChange);
    connect(Tab, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 1)
            TabDblClick(row);
    });

    // Any change to the set of objects refills the list; when the shown object is gone the page is
    // shown instead, otherwise only the values are read again.
    const auto listChanged = [this] {
        fillObjectList();
        if (m_shown != kPageId && !m_doc.object(m_shown))
            showObject(kPageId);
        else
            refreshValues();
    };
    connect(&m_doc, &ModuleDocument::objectAdded, this, listChanged);
    connect(&m_doc, &ModuleDocument::objectRemoved, this, listChanged);
    connect(&m_doc, &ModuleDocument::reset, this, listChanged);
    connect(&m_doc, &ModuleDocument::objectChanged, this, [this](ObjectId id) {
        // Only this entry's text can have changed (a rename); the list stays as it is.
        const int index = ComboName->findData(QVariant::fromValue(id));
        // An id with no object or no entry in the list (index -1) leaves the list alone.
        if (const ModuleObject* obj = m_doc.object(id); obj && index >= 0) {
            const QString text = obj->name + QLatin1Char('=') + className(obj->objectClass);
            if (ComboName->itemText(index) != text)
                ComboName->setItemText(index, text);
        }
        if (id == m_shown)
            refreshValues();
    });
    // Header changes matter only while the page's rows are shown.
    connect(&m_doc, &ModuleDocument::headerChanged, this, [this] {
        if (m_shown == kPageId)
            refreshValues();
    });
    // The inspector starts on the page.
    fillObjectList();
    showObject(kPageId);
}

void TObjInsp::countCharacters(QLineEdit* line)
{
    const auto count = [this, line] { LimitInfo->setText(limitCounterText(int(line->text().size()))); };
    // LimitInfo is the context of both connections, so they end with the label; destroyed hides
    // the label again once the cell editor goes.
    connect(line, &QLineEdit::textChanged, LimitInfo, count);
    connect(line, &QObject::destroyed, LimitInfo, [this] { LimitInfo->hide(); });
    // Called once here so the label shows the count of the starting text before any typing.
    count();
    LimitInfo->show();
}

const PropertyRow* TObjInsp::propertyAt(int row) const
{
    // Rows out of range, including -1 when there is no current cell, give null.
    return row >= 0 && row < m_codes.size() ? inspectorProperty(m_codes[row]) : nullptr;
}

int TObjInsp::rowOf(const QString& key) const
{
    // Linear search; the first row with the key wins.
    for (int row = 0; row < m_codes.size(); ++row)
        if (const PropertyRow* p = propertyAt(row); p && p->key() == key)
            return row;
    return -1;
}

QString TObjInsp::valueText(const QString& key) const
{
    const int row = rowOf(key);
    const QTableWidgetItem* item = row >= 0 ? Tab->item(row, 1) : nullptr;
    return item ? item->text() : QString();
}

void TObjInsp::fillObjectList()
{
    // Set while the list is cleared and refilled, so the index changes made here are not taken as
    // a choice.
    m_filling = true;
    ComboName->clear();
    const auto entry = [](const ModuleObject& obj) { return obj.name + QLatin1Char('=') + className(obj.objectClass); };
    // The page is the first entry and carries kPageId; the objects follow in the order of items(),
    // each as name=class.
    ComboName->addItem(entry(m_doc.page()), QVariant::fromValue(kPageId));
    for (const DocumentItem& it : m_doc.items())
        ComboName->addItem(entry(it.object), QVariant::fromValue(it.id));
    // When the shown object has no entry, findData gives -1 and qMax falls back to the page entry
    // at index 0.
    ComboName->setCurrentIndex(qMax(0, ComboName->findData(QVariant::fromValue(m_shown))));
    m_filling = false;
}

void TObjInsp::showObject(ObjectId id)
{
    // An unknown id leaves the table as it is.
    const ModuleObject* obj = m_doc.object(id);
    if (!obj)
        return;
    const int currentRow = Tab->currentRow();
    // The row to land on is "Meno" by default; the current row's key is carried over only when the
    // previous object had more than nine rows and a current row. With ten rows and the caret on
    // some key, switching to an object that has the same key lands on it again.
    QString key = QStringLiteral("Meno");
    if (m_codes.size() > 9 && currentRow >= 0)
        if (const PropertyRow* p = propertyAt(currentRow))
            key = p->key();
    m_shown = id;
    m_codes = inspectorRows(obj->objectClass);
    m_filling = true;
    ComboName->setCurrentIndex(qMax(0, ComboName->findData(QVariant::fromValue(id))));
    Tab->setRowCount(int(m_codes.size()));
    for (int row = 0; row < m_codes.size(); ++row) {
        const PropertyRow* p = propertyAt(row);
        auto* keyItem = new QTableWidgetItem(p ? p->key() : QString());
        // Key cells are only enabled, so they can be neither selected nor edited.
        keyItem->setFlags(Qt::ItemIsEnabled);
        Tab->setItem(row, 0, keyItem);
        auto* valueItem = new QTableWidgetItem;
        // The cells start empty and are filled by refreshValues once m_filling drops.
        valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        Tab->setItem(row, 1, valueItem);
    }
    m_filling = false;
    refreshValues();
    const int row = rowOf(key);
    // When the object lacks the key, the caret goes to the value of row 1.
    Tab->setCurrentCell(row >= 0 ? row : 1, 1);
}

void TObjInsp::refreshValues()
{
    // While set, TabValidate refuses, so rewriting the cells feeds nothing back into the document.
    m_filling = true;
    for (int row = 0; row < m_codes.size(); ++row) {
        const PropertyRow* p = propertyAt(row);
        if (QTableWidgetItem* item = Tab->item(row, 1); item && p)
            item->setText(p->text(m_doc, m_shown));
    }
    m_filling = false;
}

PropertyRow::Applied TObjInsp::TabValidate(int row, const QString& text)
{
    const PropertyRow* p = propertyAt(row);
    // Refused covers a row outside the shown rows and calls made while the table is being filled.
    if (!p || m_filling)
        return PropertyRow::Applied::Refused;
    // The row decides the outcome: apply changes the document or reports Refused or Duplicate.
    const PropertyRow::Applied result = p->apply(m_doc, m_shown, text);
    if (result == PropertyRow::Applied::Duplicate)
        context().prompts().error(QString::fromUtf8(kDuplicateNameText));
    // Whatever happened, the cell shows the value in force (the old one after a refusal).
    refreshValues();
    return result;
}

void TObjInsp::ComboNameChange(int index)
{
    // Index changes made by fillObjectList and showObject are ignored, and a negative index means
    // no entry.
    if (m_filling || index < 0)
        return;
    const ObjectId id = ComboName->itemData(index).value<ObjectId>();
    // With the editor's callback set, the choice goes through the editor so the page selection
    // follows; without it the inspector only shows the object.
    if (selectObject)
        selectObject(id);
    else
        showObject(id);
}

void TObjInsp::TabDblClick(int row)
{
    const PropertyRow* p = propertyAt(row);
    if (!p)
        return;
    // Dialog and Color rows open their dialog, Choice rows step to the next choice, and other
    // kinds do nothing here.
    if (p->kind() == Kind::Dialog || p->kind() == Kind::Color) {
        runDialog(p->code());
        return;
    }
    if (p->kind() == Kind::Choice) {
        const QStringList list = p->choices();
        // indexOf gives -1 when the current text is not among the choices, so the step lands on
        // the first one; otherwise it wraps, e.g. with three choices and the current one at 2 the
        // next is (2 + 1) % 3 = 0.
        const qsizetype at = list.indexOf(p->text(m_doc, m_shown));
        TabValidate(row, list.value((at + 1) % list.size()));
    }
}

void TObjInsp::changeShown(const std::function<void(ModuleObject&)>& edit, const QString& text)
{
    const ModuleObject* obj = m_doc.object(m_shown);
    if (!obj)
        return;
    // The shown object is copied, edited and handed back whole to changeObject with text, so each
    // dialog edit reaches the document as one change.
    ModuleObject changed = *obj;
    edit(changed);
    m_doc.changeObject(m_shown, changed, text);
}

bool TObjInsp::openFile(const char* dialogName, const QString& title, const QString& filter, QString& path)
{
    // The dialog starts in the program's directory and lists only existing files.
    LocalDialog<QFileDialog> dialog(*this, nullptr, title, context().ProgramDir(), filter);
    dialog->setObjectName(QString::fromLatin1(dialogName));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // A cancel, an owner that closed meanwhile, or an empty selection all give false.
    if (dialog.exec(context().prompts()) != QDialog::Accepted || dialog.ownerClosed())
        return false;
    path = dialog->selectedFiles().value(0);
    return !path.isEmpty();
}

void TObjInsp::runDialog(int code)
{
    // Without both the object and its row nothing opens.
    const ModuleObject* obj = m_doc.object(m_shown);
    const PropertyRow* p = inspectorProperty(code);
    if (!obj || !p)
        return;
    Prompts& prompts = context().prompts();
    const QString key = p->key();
    switch (code) {
    // These codes take the colour dialog.
    case 0:
    case 17:
    case 71:
    case 93:
    case 95: {
        LocalDialog<QColorDialog> dialog(*this);
        dialog->setObjectName(QStringLiteral("ColorDialog1"));
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        const QString current = p->text(m_doc, m_shown);
        // The cell's text is read as a number; text that does not parse starts the dialog at
        // colour 0.
        const std::optional<qint64> raw = parseInspectorNumber(current);
        dialog->setCurrentColor(ModuleColor(qint32(raw.value_or(0))).toQColor());
        if (dialog.exec(prompts) != QDialog::Accepted || dialog.ownerClosed())
            return;
        // The chosen colour goes back as text through the row's apply, the same path a typed value
        // takes.
        p->apply(m_doc, m_shown, colorText(ModuleColor::fromQColor(dialog->currentColor())));
        break;
    }
    case 16: {
        LocalDialog<QFontDialog> dialog(*this, obj->font.toQFont());
        dialog->setObjectName(QStringLiteral("FontDialog1"));
        dialog->setOption(QFontDialog::DontUseNativeDialog);
        if (dialog.exec(prompts) != QDialog::Accepted || dialog.ownerClosed())
            return;
        const QFont font = dialog->currentFont();
        // fromQFont is given the object's old font as well as the chosen one.
        changeShown([&](ModuleObject& o) { o.font = ModuleFont::fromQFont(font, o.font); }, key);
        break;
    }
    case 35: {
        QString path;
        if (!openFile("PictOpenDlg", QStringLiteral("Vyber si obrázok ..."),
                      QStringLiteral("Obrázky (*.jpg *.jpeg *.bmp *.ico *.png *.gif *.wmf *.emf);;Všetky súbory (*)"), path))
            return;
        const ModuleImage image = ModuleImage::fromFile(path);
        // A file that does not load shows an error and leaves the object unchanged.
        if (image.isNull()) {
            prompts.error(QStringLiteral("Obrázok ") + QDir::toNativeSeparators(path) +
                            QStringLiteral(" nie je možné načítať"));
            return;
        }
        changeShown([&](ModuleObject& o) { o.picture = image; }, key);
        break;
    }
    case 42:
    case 92: {
        // For 42 and 92 the button dialog's answer picks between removing and loading a new image;
        // any other answer does nothing.
        LocalDialog<TButtonDlg> choose(*this);
        const int answer = choose.exec(prompts);
        if (choose.ownerClosed())
            return;
        if (answer == TButtonDlg::Remove) {
            // Removing clears the glyph of code 42, but resets the icon of code 92 to the
            // program's icon at 32 by 32 pixels.
            if (code == 42)
                changeShown([](ModuleObject& o) { o.glyph = {}; }, key);
            else {
                const QImage icon = ClientIcon().pixmap(32, 32).toImage();
                changeShown([&](ModuleObject& o) { o.icon = ModuleImage::fromImage(icon, ModuleImage::Icon); }, key);
            }
            return;
        }
        if (answer != TButtonDlg::New)
            return;
        QString path;
        if (!openFile("GlyphOpenDlg", QStringLiteral("Vyber si obrázok ..."),
                      code == 42 ? QStringLiteral("Bitmapové obrázky (*.bmp)") : QStringLiteral("Ikony (*.ico)"), path))
            return;
        // The loaded file is converted to a bitmap for code 42 or an icon for code 92; a null
        // result shows an error and changes nothing.
        const ModuleImage image =
            ModuleImage::fromFile(path).convertedTo(code == 42 ? ModuleImage::Bitmap : ModuleImage::Icon);
        if (image.isNull()) {
            prompts.error(QStringLiteral("Obrázok ") + QDir::toNativeSeparators(path) +
                            QStringLiteral(" nie je možné načítať"));
            return;
        }
        changeShown([&](ModuleObject& o) { (code == 42 ? o.glyph : o.icon) = image; }, key);
        break;
    }
    case 3:
    case 51: {
        LocalDialog<TTestDlg> dialog(*this);
        // Code 3 edits the lines and code 51 the answers in the same dialog; only code 3 renames
        // the dialog and takes the row's key as its title.
        if (code == 3) {
            dialog->setObjectName(QStringLiteral("TextDlg"));
            dialog->setWindowTitle(key);
        }
        dialog->setLines(code == 3 ? obj->lines : obj->answers);
        if (dialog.exec(prompts) != QDialog::Accepted || dialog.ownerClosed())
            return;
        const QStringList lines = dialog->lines();
        changeShown([&](ModuleObject& o) { (code == 3 ? o.lines : o.answers) = lines; }, key);
        break;
    }
    case 83: {
        QString path;
        if (!openFile("VideoOpenDlg", QStringLiteral("Otvor súbor s videoklipom"), QStringLiteral("Videoklip (*.avi)"),
                      path))
            return;
        changeShown(
            [&](ModuleObject& o) {
                // Only the file name is taken from the dialog, and storedSize is set to -1 with
                // it.
                o.video.fileName = path;
                o.video.storedSize = -1;
            },
            key);
        break;
    }
    default: // "Aktivita" has nothing to edit
        break;
    }
}

bool TObjInsp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tab && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Enter in the value column is handled here; every other event goes to the base
        // class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Tab->currentColumn() == 1) {
            // Enter that confirms a typed value comes here from the cell's editor: the value is
            // taken (the delegate commits it) and no dialog opens over it.
            const QWidget* focus = QApplication::focusWidget();
            if (focus && focus != Tab && Tab->isAncestorOf(focus))
                return true;
            // Enter opens the dialog of these rows; on the others it takes the typed value.
            static const QList<int> dialogRows = {0, 16, 17, 28, 35, 42, 51, 83, 92, 93, 95};
            const PropertyRow* p = propertyAt(Tab->currentRow());
            // On these codes Enter is consumed and runs TabDblClick; on any other row it falls
            // through to the table.
            if (p && dialogRows.contains(p->code())) {
                TabDblClick(Tab->currentRow());
                return true;
            }
        }
    }
    return TBasicChild::eventFilter(watched, event);
}

void TObjInsp::closeEvent(QCloseEvent* event)
{
    // Until allowClose has been called, every close request is ignored.
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    TBasicChild::closeEvent(event);
}

} // namespace zorvan::creator
