#include "t_sel_matb.h"

#include "selector_icons.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace zorvan {

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSelMatb::TSelMatb(QWidget* parent)
    : TSelMatb(u("Matboj - ponuka súťaží"),
               {{u("Piškvorky"), MainMenu::Piskvorky},
                {u("Trax"), MainMenu::Trax},
                {u("Šach"), MainMenu::Sach},
                {u("Pentamino"), MainMenu::Pentamino},
                {u("Formule"), MainMenu::Formule},
                {u("Reversi"), MainMenu::Reversi},
                {u("Klobásky"), MainMenu::Klobasky},
                {u("Hexamína"), MainMenu::Hexamina}},
               parent)
{
}

TSelMatb::TSelMatb(const QString& caption, const Entries& entries, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_entries(entries)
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
    fill();
    const int columns = std::min<int>(4, std::max<int>(1, int(m_entries.size())));
    const int rows = (int(m_entries.size()) + columns - 1) / columns;
    resize(columns * 120 + 24, rows * 104 + 24);
    // itemActivated covers a double click and Enter; a double click on empty space emits nothing.
    connect(m_list, &QListWidget::itemActivated, this, &TSelMatb::ListView1DblClick);
}

void TSelMatb::fill()
{
    for (const auto& [caption, item] : std::as_const(m_entries)) {
        auto* entry = new QListWidgetItem(selectorIcon(caption), caption, m_list);
        entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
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
    for (auto& entry : m_entries) {
        if (entry.first == caption) {
            entry.second = item;
            return;
        }
    }
    m_entries.append({caption, item});
    auto* entry = new QListWidgetItem(selectorIcon(caption), caption, m_list);
    entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const int columns = std::min<int>(4, std::max<int>(1, int(m_entries.size())));
    const int rows = (int(m_entries.size()) + columns - 1) / columns;
    resize(columns * 120 + 24, rows * 104 + 24);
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
    if (target == MainMenu::ItemCount)
        return;
    m_chosen = item->text();
    accept();
}

} // namespace zorvan
