#pragma once
// "Moderator": the moderator's console. Texts are prepared beforehand and sent one click each to
// the public chat, to chosen members, a private talk, a group, as an important message or as a
// jingle. The members on line come from the shell's "Klienti" model, so the list follows every
// Klienti message while the console is open.

#include "moderator_sending.h"
#include "shell/basic_child.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class QTreeWidget;

namespace zorvan {

class TModerator : public TBasicChild
{
    Q_OBJECT
public:
    explicit TModerator(ClientContext& context, QWidget* parent = nullptr);

    // The text of ListTexty entry index without its number; empty for no selection.
    QString TextBezCisla(int index) const;

    void BtnZaradClick();
    void BtnOpravClick();
    void UdalostClick();
    void RadioKomuClick();
    void ListKlientiClick(const QString& member);
    void BtnOdosliClick();

    // The console's current choices, as the sending reads them.
    moderation::ConsoleChoice choice() const;
    void setKam(moderation::Kam kam);
    void setKomu(moderation::Komu komu);

    QTreeWidget* ListTexty() const { return m_texty; }
    QTreeView* ListKlienti() const { return m_klienti; }
    QPlainTextEdit* Memo1() const { return m_memo; }
    QLineEdit* Edit1() const { return m_edit1; }
    QLineEdit* Edit2() const { return m_edit2; }
    QLineEdit* Edit3() const { return m_edit3; }
    QComboBox* ComboBox1() const { return m_combo; }
    QButtonGroup* RadioKomu() const { return m_komu; }
    QButtonGroup* RadioKam() const { return m_kam; }
    QPushButton* BtnOdosli() const { return m_odosli; }
    QStringList texts() const;

    static QString closeQuestion();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString selectedMember() const;

    QTreeWidget* m_texty = nullptr;
    QTreeView* m_klienti = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QLineEdit* m_edit3 = nullptr;
    QComboBox* m_combo = nullptr;
    QButtonGroup* m_komu = nullptr;
    QButtonGroup* m_kam = nullptr;
    QPushButton* m_odosli = nullptr;
};

} // namespace zorvan
