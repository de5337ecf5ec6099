/*
 * Builds the modal icon-list dialog behind every district selector. Entries from addEntry live in
 * m_entries, mirrored row for row in the list and ordered by the activity catalogue, and the
 * window is sized to their grid. Activating a mapped item records its caption and accepts the
 * dialog.
 */
#include "t_sel_matb.h"

#include "selector_icons.h"

#include "assets/activity_catalog.h"

#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace zorvan {

TSelMatb::TSelMatb(QWidget* parent) : TSelMatb(QString::fromUtf8("Matboj - ponuka súťaží"), parent) {}

TSelMatb::TSelMatb(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("TSelMatb"));
    setModal(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(64, 64));
    m_list->setGridSize(QSize(120, 104));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setWordWrap(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    fitToEntries();
    // itemActivated covers a double click and Enter; a double click on empty space emits nothing.
    connect(m_list, &QListWidget::itemActivated, this, &TSelMatb::ListView1DblClick);
}

void TSelMatb::fitToEntries()
{
    // The list has at most four columns. For example, 6 entries give 4 columns and 2 rows, which
    // is 504 by 232 pixels. With no entries the dialog still gets one cell, 144 by 128.
    const int columns = std::min<int>(4, std::max<int>(1, int(m_entries.size())));
    const int rows = std::max<int>(1, (int(m_entries.size()) + columns - 1) / columns);
    resize(columns * 120 + 24, rows * 104 + 24);
}

MainMenu::Item TSelMatb::menuItemFor(const QString& caption) const
{
    for (const auto& [text, item] : m_entries)
        if (text == caption)
            return item;
    return MainMenu::ItemCount;
}

void TSelMatb::addEntry(const QString& caption, MainMenu::Item item)
{
    // A repeated caption only rebinds its menu item, and the list widget is left untouched.
    for (auto& entry : m_entries) {
        if (entry.first == caption) {
            entry.second = item;
            return;
        }
    }
    // The land's own activities keep the catalogue's order whoever registers first; anything
    // else follows them in the order it came.
    const auto rank = [](const QString& text) {
        const int index = activityPictureIndex(text);
        return index < 0 ? std::numeric_limits<int>::max() : index;
    };
    qsizetype at = m_entries.size();
    // Stepping back only past strictly higher ranks inserts after equal ranks, so uncatalogued
    // captions keep their arrival order. For example, with ranks [2, 5, max], a new rank 3 lands
    // at index 1.
    while (at > 0 && rank(m_entries.at(at - 1).first) > rank(caption))
        --at;
    m_entries.insert(at, {caption, item});
    auto* entry = new QListWidgetItem(selectorIcon(caption), caption);
    entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Using the same index as in m_entries keeps each list row aligned with its entry.
    m_list->insertItem(int(at), entry);
    fitToEntries();
}

void TSelMatb::clearChoice()
{
    m_chosen.clear();
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
}

void TSelMatb::ListView1DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const MainMenu::Item target = menuItemFor(item->text());
    // An item with no menu item leaves the dialog open.
    if (target == MainMenu::ItemCount)
        return;
    m_chosen = item->text();
    accept();
}

} // namespace zorvan
