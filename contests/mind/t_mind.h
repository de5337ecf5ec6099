#pragma once
// "Mind": one hidden number per window, attempts set on the spin edits and scored in the memo,
// a help row of digits to cross out. Any number of Mind windows may be open.

#include "contests/mind/mind_game.h"
#include "shell/basic_child.h"

class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zorvan {

class TMind : public TBasicChild
{
    Q_OBJECT
public:
    TMind(ClientContext& context, int variant, mind::Random random = {});

    int variant() const { return m_variant; }
    QString hiddenNumber() const { return m_hidden; }
    // Tests fix the number to find.
    void setHiddenNumber(const QString& number) { m_hidden = number; }
    void NewHiddenNumber();

    QTableWidget* PomocTab() const { return m_help; }
    QPlainTextEdit* Memo1() const { return m_memo; }
    QSpinBox* S(int i) const { return i >= 1 && i <= 5 ? m_spins[i - 1] : nullptr; }
    QPushButton* Button1() const { return m_button; }
    // Sets the spin edits to the digits of attempt.
    void setAttempt(const QString& attempt);

    void Button1Click();
    void PomocTabSelectCell(int column);
    void SendMindResult(int tries);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormMouseWheel(int delta);
    void watchWheel(QWidget* widget);

    int m_variant;
    mind::Random m_random;
    QString m_hidden;
    QTableWidget* m_help;
    QPlainTextEdit* m_memo;
    QSpinBox* m_spins[5] = {};
    QPushButton* m_button;
};

} // namespace zorvan
