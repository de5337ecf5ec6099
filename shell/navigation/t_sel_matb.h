#pragma once
// Selector of a district of the land: a list of activity icons. Activating an item (double click
// or Enter) closes the dialog and names the menu item that carries out the choice; a double
// click beside the items does nothing. The items are what the features registered for the
// district's place (ShellRegistry); the other selectors differ only in caption.

#include "main_menu.h"

#include <QDialog>
#include <QStringList>
#include <utility>

class QListWidget;
class QListWidgetItem;

namespace zorvan {

class TSelMatb : public QDialog
{
    Q_OBJECT
public:
    explicit TSelMatb(QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Caption of the item chosen by the last run; empty when the dialog was left without a choice.
    QString chosenCaption() const { return m_chosen; }
    // Menu item that performs a caption of this selector, or ItemCount when it has none.
    MainMenu::Item menuItemFor(const QString& caption) const;
    // Forgets the last choice before the dialog runs again.
    void clearChoice();
    // An entry a feature registered for this selector's place, in the land's order of
    // activities; a caption already offered keeps its place and takes the new item.
    void addEntry(const QString& caption, MainMenu::Item item);

protected:
    TSelMatb(const QString& caption, QWidget* parent);

private:
    using Entries = QVector<std::pair<QString, MainMenu::Item>>;
    void ListView1DblClick(QListWidgetItem* item);
    void fitToEntries();

    QListWidget* m_list = nullptr;
    Entries m_entries;
    QString m_chosen;
};

} // namespace zorvan
