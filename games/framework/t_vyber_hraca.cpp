/*
 * Builds the board-choice dialog, where each waiting opponent or free board is one radio button
 * inside the "Obsadenie hracích plánov" group box. setup() throws away the previous buttons and
 * creates one per item. Each button's id in the button group is its position, so selectedIndex()
 * returns the chosen item's index. OK accepts and Zrušiť rejects, which leaves the caller to read
 * the selection only after an accepted run.
 */
#include "t_vyber_hraca.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorvan {

TVyberHraca::TVyberHraca(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TVyberHraca"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Vyber si súpera, alebo voľný hrací plán :"), this));
    m_group = new QGroupBox(QStringLiteral("Obsadenie hracích plánov"), this);
    m_group->setObjectName(QStringLiteral("RadioGroup1"));
    // The group box gets an empty layout here; setup() reaches it through m_group->layout() to add
    // the radio buttons.
    new QVBoxLayout(m_group);
    layout->addWidget(m_group);
    m_buttons = new QButtonGroup(this);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušiť"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

void TVyberHraca::setup(const QString& caption, const QStringList& items)
{
    setWindowTitle(caption);
    // The old buttons are taken out of the group and deleted, so calling setup again never leaves
    // earlier items behind.
    for (QRadioButton* b : std::as_const(m_items)) {
        m_buttons->removeButton(b);
        delete b;
    }
    m_items.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], m_group);
        b->setObjectName(QStringLiteral("Board%1").arg(i + 1));
        m_group->layout()->addWidget(b);
        // The id equals the item's position, for example the third item gets id 2, which is what
        // checkedId() later returns.
        m_buttons->addButton(b, i);
        m_items.append(b);
    }
    // With an empty list item(0) is null and nothing gets checked, so selectedIndex() then answers
    // -1.
    setSelectedIndex(0);
}

int TVyberHraca::selectedIndex() const
{
    // checkedId() answers -1 when no button is checked.
    return m_buttons->checkedId();
}

void TVyberHraca::setSelectedIndex(int index)
{
    if (QRadioButton* b = item(index))
        b->setChecked(true);
}

QRadioButton* TVyberHraca::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

} // namespace zorvan
