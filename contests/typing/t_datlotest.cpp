/*
 * Shows a typing test run by typing::TypingRun in m_run: the window feeds it the edit's keys and
 * text changes and mirrors its state. The button starts a run and swaps in the edit; Timer1 ticks
 * while the run asks for it. After every event showRun copies the run's lines into the memo,
 * starts or stops the timer and shows the button again once the run has ended. When the run
 * finishes it calls back into sendResult, which queues Datel and refreshes the result windows;
 * closing during a run asks first and sends a give-up result.
 */
#include "t_datlotest.h"

#include "contests/results_refresh.h"
#include "protocol/messages.h"
#include "common/activity_names.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtEndian>

namespace zorvan {

TDatlotest::TDatlotest(ClientContext& context, int variant, typing::TypingRun::Clock clock,
                       typing::TypingRun::Random random)
    : TBasicChild(context), m_run(variant, std::move(clock), std::move(random))
{
    setObjectName(QStringLiteral("TDatlotest"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("DatlotestBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* panel2 = new QLabel(QStringLiteral("Napíš rýchlo, ako vieš ...."));
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(41);
    panel2->setAlignment(Qt::AlignCenter);
    panel2->setFrameShape(QFrame::Panel);
    panel2->setFrameShadow(QFrame::Raised);
    QFont captionFont = panel2->font();
    captionFont.setBold(true);
    // Variants 4 and up get a larger caption font, a smaller memo font and a wider window.
    captionFont.setPointSize(variant >= 4 ? 11 : 9);
    panel2->setWordWrap(true);
    panel2->setFont(captionFont);
    panel2->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 #fff6d8, stop:1 #f1dca0); color: #5a2d0c; }"));
    layout->addWidget(panel2);

    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::NoFocus);
    // The narrow window cannot hold the total's line: it wraps rather than hide behind a scroll bar.
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Courier);
    mono.setBold(true);
    mono.setPointSize(variant >= 4 ? 10 : 12);
    m_memo->setFont(mono);
    layout->addWidget(m_memo, 1);

    auto* panel1 = new QWidget;
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(30);
    m_stack = new QStackedLayout(panel1);
    m_stack->setContentsMargins(2, 2, 2, 2);
    m_stack->setStackingMode(QStackedLayout::StackOne);
    m_button = new QPushButton(QStringLiteral("Pripravený na Ďatľotest ?"));
    m_button->setObjectName(QStringLiteral("Button1"));
    m_button->setDefault(true);
    QFont buttonFont = m_button->font();
    buttonFont.setBold(true);
    m_button->setFont(buttonFont);
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: maroon; }"));
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("Edit1"));
    // The filter sees each key before the line edit does, so the run decides what gets typed.
    m_edit->installEventFilter(this);
    m_stack->addWidget(m_button);
    m_stack->addWidget(m_edit);
    layout->addWidget(panel1);
    setWidget(body);

    // The fifth name stands in the next row of the table.
    setWindowTitle(QStringLiteral("Ďatľotest-") + (variant == 5 ? VariantName(9, 0) : VariantName(8, variant)));
    // Sentences need the wider window.
    resize(variant >= 4 ? 450 : 219, 292);
    // The size chosen for the variant is fixed, so the window cannot be resized.
    setFixedSize(size());

    m_timer1.setInterval(typing::TypingRun::kTickMs);
    connect(&m_timer1, &QTimer::timeout, this, &TDatlotest::Timer1Timer);
    connect(m_button, &QPushButton::clicked, this, &TDatlotest::Button1Click);
    connect(m_edit, &QLineEdit::textChanged, this, &TDatlotest::Edit1Change);
    // The run reports its own end through this callback, whether that end comes from a key, a text
    // change or a tick.
    m_run.finished = [this](const QByteArray& payload) { sendResult(payload); };
}

void TDatlotest::Button1Click()
{
    m_run.start();
    m_stack->setCurrentWidget(m_edit);
    showRun();
    m_edit->setFocus();
}

void TDatlotest::Timer1Timer()
{
    m_run.tick();
    showRun();
}

void TDatlotest::showRun()
{
    const QString text = m_run.lines().join(QLatin1Char('\n'));
    // The text is set only when it differs, so an unchanged memo keeps its scroll position.
    if (m_memo->toPlainText() != text)
        m_memo->setPlainText(text);
    // QTimer::start restarts a running timer, so the timer is touched only when its state has to
    // change, which keeps the ticks evenly spaced.
    if (m_run.timerActive() != m_timer1.isActive()) {
        if (m_run.timerActive())
            m_timer1.start();
        else
            m_timer1.stop();
    }
    // The edit takes focus back only while this window is active, so typing in another window is
    // left alone.
    if (!m_run.running())
        m_stack->setCurrentWidget(m_button);
    else if (!m_edit->hasFocus() && isActiveWindow())
        m_edit->setFocus();
}

bool TDatlotest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return TBasicChild::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The clipboard variant takes the usual paste keys as well as the context menu.
    if (m_run.variant() == 4 && key->matches(QKeySequence::Paste))
        return false;
    QChar c;
    // Enter of either kind reaches the run as character 13.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        c = QChar(13);
    else if (!key->text().isEmpty())
        c = key->text().at(0);
    else
        return false; // cursor keys and the like never reach the filter
    // Returning true at the end consumes the key, so the line edit never inserts on its own; only
    // the character the run accepts is added.
    const typing::TypingRun::Key verdict = m_run.keyPress(c, m_edit->text());
    if (verdict.clearEdit) {
        // The blocker keeps this clear from reaching Edit1Change and the run a second time.
        const QSignalBlocker block(m_edit);
        m_edit->clear();
    }
    if (verdict.accept) {
        // The caret may have been moved (Home, the arrows, a click): the text only ever grows at its end.
        m_edit->end(false);
        // This insert is not blocked, so Edit1Change and the run see the text it produces.
        m_edit->insert(QString(verdict.character));
    }
    showRun();
    return true;
}

void TDatlotest::Edit1Change(const QString& text)
{
    // Text changes that come without a filtered key, such as a paste, reach the run here; it
    // decides whether the edit is cleared.
    if (m_run.textChanged(text)) {
        const QSignalBlocker block(m_edit);
        m_edit->clear();
    }
    showRun();
}

void TDatlotest::sendResult(const QByteArray& payload)
{
    context().QueuePacket(Msg::Datel, payload);
    RefreshResultWindows(context());
}

// The buffer is padded to at least 5 bytes: bytes 0 to 3 take the time in little-endian order and
// byte 4 the variant, and then the first length bytes are sent, so length 5 sends just those.
void TDatlotest::Odosli(QByteArray buffer, int length, qint32 time)
{
    if (buffer.size() < 5)
        buffer.resize(5);
    qToLittleEndian<qint32>(time, buffer.data());
    buffer[4] = char(m_run.variant());
    sendResult(buffer.left(length));
}

void TDatlotest::closeEvent(QCloseEvent* event)
{
    // With no login or no run in progress the window closes without asking.
    if (!context().loggedIn() || !m_run.running()) {
        m_timer1.stop();
        event->accept();
        return;
    }
    if (!context().prompts().question(QStringLiteral("Vzdávaš sa ??? Stratíš tým body za túto hru"))) {
        event->ignore();
        context().ClosingAll = false;
        return;
    }
    // The run may have ended while the question was open; its result is already out.
    if (m_run.running())
        Odosli(typing::TypingRun::giveUpPayload(m_run.variant()), 5, 0);
    // The timer is stopped before the window goes, so no tick reaches a closed run.
    m_timer1.stop();
    event->accept();
}

} // namespace zorvan
