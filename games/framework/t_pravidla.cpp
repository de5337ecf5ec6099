/*
 * Builds and fills the "Pravidlá hry" dialog. The constructor lays out five checkable variant
 * buttons in one exclusive group, a read-only text area and the start button. setup() decides
 * which buttons show and what they say, then showVariant() presses one and fills the text.
 * Pressing a variant button stores its number and ends the modal run with kVariantPicked, so
 * picked() tells the caller which text to show before it runs the dialog again; only Button1
 * accepts.
 */
#include "t_pravidla.h"

#include "common/rules_table.h"
#include "variant_choice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvan {

TPravidla::TPravidla(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPravidla"));
    setWindowTitle(QStringLiteral("Pravidlá hry"));
    // Without a close button and with reject() doing nothing, Button1 is the one way to leave the
    // dialog for good.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int v = 1; v <= 5; ++v) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("But%1").arg(v));
        b->setCheckable(true);
        b->setMinimumWidth(70);
        m_group->addButton(b, v);
        row->addWidget(b);
        m_buttons[v - 1] = b;
        // v is captured by value, so each button reports its own number (1..5), never the loop's
        // last one.
        connect(b, &QToolButton::clicked, this, [this, v] {
            m_picked = v;
            done(kVariantPicked);
        });
    }
    row->addStretch();
    layout->addLayout(row);
    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setMinimumSize(520, 260);
    layout->addWidget(m_memo);
    m_start = new QPushButton(this);
    m_start->setObjectName(QStringLiteral("Button1"));
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_start, 0, Qt::AlignHCenter);
}

void TPravidla::setup(const RulesTable& rules, const VariantChoice& choice, const QString& startText)
{
    for (int v = 1; v <= 5; ++v) {
        QToolButton* b = m_buttons[v - 1];
        b->setVisible(choice.buttonVisible(v));
        // The visible set comes from VariantChoice, and the caption from the rules table with its
        // padding trimmed.
        b->setText(rules.buttonCaption(v).trimmed());
    }
    m_start->setText(startText);
}

void TPravidla::showVariant(const RulesTable& rules, int variant)
{
    // m_picked changes even for a number outside 1..5, which has no button to press.
    m_picked = variant;
    if (QToolButton* b = variantButton(variant))
        b->setChecked(true);
    m_memo->clear();
    for (const QString& line : rules.shownLines(variant)) {
        m_memo->append(line);
        // Alignment is set after each appended line so that every line of the text is centred.
        m_memo->setAlignment(Qt::AlignHCenter);
    }
}

QToolButton* TPravidla::variantButton(int variant) const
{
    // Index v - 1 matches the constructor's filling of m_buttons, so 1 maps to slot 0 and 5 to
    // slot 4.
    return variant >= 1 && variant <= 5 ? m_buttons[variant - 1] : nullptr;
}

} // namespace zorvan
