/*
 * Builds the starter's fixed-size window: the land picture covers it, with a hidden read-only log
 * over its lower part, two hidden buttons and a timer on top. The window decides nothing. Button
 * clicks and timer ticks go straight to StarterCore slots, and the core's signals reveal the log
 * and buttons, append or rewrite log lines, change the timer interval and close the window. The
 * timer is created stopped and only runs once startTimer1 is called.
 */
#include "zorvan_window.h"

#include "starter_banner.h"
#include "starter_core.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>

namespace zorvan {

namespace {
// The land picture's own proportions (1020 × 797), so it fills the window uncut.
constexpr int kWidth = 520;
// 520 × 797 / 1020 = 406.3, so 406 keeps the picture's ratio to within a pixel.
constexpr int kHeight = 406;
} // namespace

TZorvan::TZorvan(StarterCore& core, QWidget* parent) : QWidget(parent), m_core(core)
{
    setWindowTitle(QStringLiteral("Zorvan"));
    setWindowIcon(StarterBanner::icon());
    setFixedSize(kWidth, kHeight);

    Picture = new QLabel(this);
    Picture->setGeometry(rect());
    Picture->setPixmap(StarterBanner::picture(size()));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // 16 px margins on both sides give a width of 520 − 32 = 488. The log spans y 250 to 350,
    // leaving the bottom strip for the buttons at y 362.
    Memo1->setGeometry(16, kHeight - 156, kWidth - 32, 100);
    Memo1->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgba(255, 255, 255, 215); color: #1c2a40; }"));
    Memo1->hide();

    BtnHelp = new QPushButton(QStringLiteral("POMOC"), this);
    BtnEnd = new QPushButton(QStringLiteral("Koniec"), this);
    // End sits at x 404–504, 16 px from the right edge, and Help at 288–388 with a 16 px gap
    // between them.
    BtnHelp->setGeometry(kWidth - 232, kHeight - 44, 100, 30);
    BtnEnd->setGeometry(kWidth - 116, kHeight - 44, 100, 30);
    BtnHelp->hide();
    BtnEnd->hide();
    connect(BtnHelp, &QPushButton::clicked, &m_core, &StarterCore::BtnHelpClick);
    connect(BtnEnd, &QPushButton::clicked, &m_core, &StarterCore::BtnEndClick);

    Timer1 = new QTimer(this);
    // The starting interval comes from the core; later changes arrive through intervalChanged.
    Timer1->setInterval(m_core.timerInterval());
    connect(Timer1, &QTimer::timeout, &m_core, &StarterCore::Timer1Timer);

    connect(&m_core, &StarterCore::memoShown, Memo1, &QWidget::show);
    connect(&m_core, &StarterCore::logAppended, Memo1, &QPlainTextEdit::appendPlainText);
    connect(&m_core, &StarterCore::lastLogReplaced, this, &TZorvan::replaceLastLine);
    connect(&m_core, &StarterCore::buttonsShown, this, [this] {
        BtnHelp->show();
        BtnEnd->show();
    });
    // qOverload picks the int overload, since QTimer::setInterval also has a chrono one.
    connect(&m_core, &StarterCore::intervalChanged, Timer1, qOverload<int>(&QTimer::setInterval));
    connect(&m_core, &StarterCore::closing, this, &QWidget::close);

    // Centres the window in the primary screen's free area; with no screen the position is left
    // alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TZorvan::startTimer1()
{
    Timer1->start();
}

// The line argument is ignored and the whole text is rebuilt from the core's log. The core's log
// must therefore already hold the replaced line when the signal fires. Moving the cursor to the
// end keeps the newest line in view.
void TZorvan::replaceLastLine(const QString&)
{
    Memo1->setPlainText(m_core.log().join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::End);
}

} // namespace zorvan
