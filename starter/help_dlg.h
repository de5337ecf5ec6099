#pragma once
// THelpDlg: what to do when the connection to Zorvan fails.

#include <QDialog>
#include <QStringList>

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;

namespace zorvan {

class THelpDlg : public QDialog
{
    Q_OBJECT
public:
    explicit THelpDlg(QWidget* parent = nullptr);
    void setLines(const QStringList& lines);
    QStringList lines() const;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    QHBoxLayout* m_buttonRow = nullptr;
};

} // namespace zorvan
