#pragma once
// "Odpovede k otázke testu": the answers of a test question, one per line. The same form edits the
// lines of a memo ("Text"). A line stops at the file's 255 characters.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

namespace zorvan::creator {

class TTestDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TTestDlg(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    // How many of the 255 characters the line with the caret uses, or that a line is full.
    QLabel* LimitInfo = nullptr;

    void setLines(const QStringList& lines);
    // Every line of the memo, empty ones included.
    QStringList lines() const;
};

} // namespace zorvan::creator
