#pragma once
// "Formulár sťažnosti": the state of the match and the member's comment.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorvan {

class TStazujF : public QDialog
{
    Q_OBJECT
public:
    explicit TStazujF(QWidget* parent = nullptr);

    // Clears the memo and the comment and shows these lines.
    void setup(const QStringList& lines);
    QPlainTextEdit* Memo1() const { return m_memo; }
    QLineEdit* Edit1() const { return m_edit; }
    QPushButton* OdosliBtn() const { return m_send; }
    QPushButton* NavratBtn() const { return m_back; }

private:
    QPlainTextEdit* m_memo;
    QLineEdit* m_edit;
    QPushButton* m_send;
    QPushButton* m_back;
};

} // namespace zorvan
