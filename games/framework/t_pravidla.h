#pragma once
// "Pravidlá hry": the rules of a game, one button per variant. A variant button ends the modal
// run with kVariantPicked so the caller shows that variant's text; only Button1 starts the game.

#include <QDialog>

class QButtonGroup;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace zorvan {

class RulesTable;
class VariantChoice;

class TPravidla : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kVariantPicked = 100;

    explicit TPravidla(QWidget* parent = nullptr);

    void setup(const RulesTable& rules, const VariantChoice& choice, const QString& startText);
    // Presses the variant's button and shows its text.
    void showVariant(const RulesTable& rules, int variant);
    int picked() const { return m_picked; }

    QToolButton* variantButton(int variant) const;
    QPushButton* Button1() const { return m_start; }
    QTextEdit* Memo1() const { return m_memo; }

    // The window cannot be cancelled.
    void reject() override {}

private:
    QToolButton* m_buttons[5] = {};
    QButtonGroup* m_group;
    QTextEdit* m_memo;
    QPushButton* m_start;
    int m_picked = 1;
};

} // namespace zorvan
