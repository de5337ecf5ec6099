#pragma once
// TZorvan: the starter's small window over StarterCore — the picture, the log and two buttons.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace zorvan {

class StarterCore;

class TZorvan : public QWidget
{
    Q_OBJECT
public:
    explicit TZorvan(StarterCore& core, QWidget* parent = nullptr);
    // Timer1 is left to the caller, so tests can tick by hand.
    void startTimer1();

    QLabel* Picture = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnHelp = nullptr;
    QPushButton* BtnEnd = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void replaceLastLine(const QString& line);

    StarterCore& m_core;
};

} // namespace zorvan
