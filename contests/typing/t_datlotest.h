#pragma once
// "Ďatľotest": the typing-test window over TypingRun. The start button lies over the edit while
// no run is in progress; a 200 ms timer blinks the countdown; the edit's keys and changes go
// through the run's filter.

#include "contests/typing/typing_run.h"
#include "shell/basic_child.h"

#include <QTimer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

namespace zorvan {

class TDatlotest : public TBasicChild
{
    Q_OBJECT
public:
    TDatlotest(ClientContext& context, int variant, typing::TypingRun::Clock clock = {},
               typing::TypingRun::Random random = {});

    typing::TypingRun& run() { return m_run; }
    QPlainTextEdit* Memo1() const { return m_memo; }
    QLineEdit* Edit1() const { return m_edit; }
    QPushButton* Button1() const { return m_button; }
    QTimer& Timer1() { return m_timer1; }

    void Button1Click();
    void Timer1Timer();
    // Sends a result of the given length: time at offset 0, variant at 4 (giving up: 5 bytes).
    void Odosli(QByteArray buffer, int length, qint32 time);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Edit1Change(const QString& text);
    void showRun();
    void sendResult(const QByteArray& payload);

    typing::TypingRun m_run;
    QPlainTextEdit* m_memo;
    QLineEdit* m_edit;
    QPushButton* m_button;
    QStackedLayout* m_stack;
    QTimer m_timer1;
};

} // namespace zorvan
