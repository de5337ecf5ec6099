/*
 * Runs one Mind round per window. The constructor builds the help row, the memo and the spin
 * edits, then draws a hidden number. Button1Click scores the spin digits into the memo; when every
 * digit is on its place it sends the result, draws a new number and clears the memo. The memo
 * therefore counts the attempts of the current round, which both the result and the give-up
 * question on closing depend on. Wheel events from every child are caught by the event filter and
 * turned into steps of the spin edits.
 */
#include "t_mind.h"

#include "contests/results_refresh.h"
#include "protocol/messages.h"
#include "common/activity_names.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zorvan {

// The variant is clamped to 1..3 so that variantInfo and the number of visible spins agree. An
// empty random source leaves drawing to the global generator.
TMind::TMind(ClientContext& context, int variant, mind::Random random)
    : TBasicChild(context), m_variant(qBound(1, variant, 3)), m_random(std::move(random))
{
    setObjectName(QStringLiteral("TMind"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // One help cell per possible digit: 10, 6 or 8 columns.
    const int columns = mind::variantInfo(m_variant).range;

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("MindBody"));
    body->setStyleSheet(QStringLiteral("#MindBody { background: #e9e4f4; }"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_help = new QTableWidget(1, columns);
    m_help->setObjectName(QStringLiteral("PomocTab"));
    m_help->horizontalHeader()->hide();
    m_help->verticalHeader()->hide();
    m_help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_help->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_help->setSelectionMode(QAbstractItemView::NoSelection);
    m_help->setFocusPolicy(Qt::NoFocus);
    m_help->horizontalHeader()->setMinimumSectionSize(8);
    m_help->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_help->verticalHeader()->setMinimumSectionSize(8);
    m_help->setRowHeight(0, 26);
    m_help->setShowGrid(true);
    m_help->setStyleSheet(QStringLiteral("QTableWidget { background: #fffdf0; gridline-color: #b8b0d0; }"));
    QFont helpFont = m_help->font();
    helpFont.setBold(true);
    helpFont.setPointSize(10);
    m_help->setFont(helpFont);
    for (int c = 0; c < columns; ++c) {
        m_help->setColumnWidth(c, 19);
        auto* cell = new QTableWidgetItem(QString::number(c));
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setForeground(QColor(40, 40, 120));
        m_help->setItem(0, c, cell);
    }
    // 19 pixels per column plus the frame on both sides. For variant 2 that is 6*19 = 114 pixels
    // plus two frame widths.
    m_help->setFixedSize(columns * 19 + 2 * m_help->frameWidth(), 26 + 2 * m_help->frameWidth());
    connect(m_help, &QTableWidget::cellPressed, this, [this](int, int column) { PomocTabSelectCell(column); });
    layout->addWidget(m_help, 0, Qt::AlignHCenter);

    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #fff8dc; color: #202050; }"));
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Courier);
    mono.setBold(true);
    mono.setPointSize(10);
    m_memo->setFont(mono);
    layout->addWidget(m_memo, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(2);
    // Five spins exist in every variant; only the first `digits` of them are read.
    for (int i = 0; i < 5; ++i) {
        auto* s = new QSpinBox;
        s->setObjectName(QStringLiteral("S%1").arg(i + 1));
        s->setRange(0, 9);
        s->setFixedWidth(34);
        QFont f = s->font();
        f.setBold(true);
        s->setFont(f);
        m_spins[i] = s;
        bottom->addWidget(s);
    }
    m_button = new QPushButton(QStringLiteral("Odošli"));
    m_button->setObjectName(QStringLiteral("Button1"));
    m_button->setDefault(true);
    bottom->addWidget(m_button, 1);
    layout->addLayout(bottom);
    setWidget(body);
    connect(m_button, &QPushButton::clicked, this, &TMind::Button1Click);

    // Variants 1 and 2 use four digits, so the fifth spin is hidden.
    if (m_variant != 3)
        m_spins[4]->hide();
    // Only widgets that exist at this point get the filter; anything added later does not route
    // its wheel events here.
    for (QWidget* w : body->findChildren<QWidget*>())
        watchWheel(w);
    watchWheel(body);

    // FormActivate: the first digit has the focus whenever the window comes to the front.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { m_spins[0]->setFocus(); });

    NewHiddenNumber();
    setWindowTitle(QStringLiteral("Mind-") + VariantName(9, m_variant));
    resize(213, 290);
    setFixedWidth(213);
    setMinimumHeight(200);
}

void TMind::watchWheel(QWidget* widget)
{
    widget->installEventFilter(this);
}

void TMind::NewHiddenNumber()
{
    m_hidden = mind::NewHiddenNumber(m_variant, m_random);
}

void TMind::showEvent(QShowEvent* event)
{
    TBasicChild::showEvent(event);
    m_spins[0]->setFocus();
}

void TMind::setAttempt(const QString& attempt)
{
    // Characters beyond five are ignored. A non-digit gives digitValue -1, which setValue clamps
    // to the spin minimum of 0.
    for (int i = 0; i < 5 && i < attempt.size(); ++i)
        m_spins[i]->setValue(attempt.at(i).digitValue());
}

void TMind::Button1Click()
{
    const int n = mind::variantInfo(m_variant).digits;
    QString attempt;
    for (int i = 0; i < n; ++i)
        attempt.append(QChar(u'0' + m_spins[i]->value()));
    // Only variant 1 forbids repeated digits. A rejected attempt is neither scored nor written to
    // the memo.
    if (m_variant == 1 && mind::hasRepeats(attempt)) {
        context().prompts().message(mind::repeatedDigitsText(attempt));
        return;
    }
    const mind::Score score = mind::evaluate(m_hidden, attempt);
    m_memo->appendPlainText(mind::scoreLine(attempt, score));
    if (score.a != n)
        return;
    // Each attempt adds one memo line, so the block count equals the number of tries in this
    // round, capped at kMaxTries; 30 tries send 25.
    SendMindResult(qMin(m_memo->document()->blockCount(), mind::kMaxTries));
    NewHiddenNumber();
    // Cleared before the message shows: the number is already reported, and closing the window
    // while the message is open must not count as giving it up.
    m_memo->clear();
    context().prompts().message(QStringLiteral("Gratulujem !!! Uhádol si moje číslo. Môžeš hádať ďalšie."));
}

void TMind::PomocTabSelectCell(int column)
{
    QTableWidgetItem* cell = m_help->item(0, column);
    if (!cell)
        return;
    // A press toggles the cell between its digit and "-", and the colour follows the new text.
    cell->setText(cell->text() == QStringLiteral("-") ? QString::number(column) : QStringLiteral("-"));
    cell->setForeground(cell->text() == QStringLiteral("-") ? QColor(170, 60, 60) : QColor(40, 40, 120));
    // Clearing the selection and the current item keeps a pressed cell from staying highlighted.
    m_help->clearSelection();
    m_help->setCurrentItem(nullptr);
}

void TMind::SendMindResult(int tries)
{
    context().QueuePacket(Msg::Mind, mind::payload(tries, m_variant));
    RefreshResultWindows(context());
}

void TMind::FormMouseWheel(int delta)
{
    // Only the sign of the delta is used, so one wheel event moves one step whatever its size.
    // With a focused spin only that spin changes; otherwise every spin changes, each clamped to
    // 0..9.
    const int step = delta > 0 ? 1 : -1;
    QSpinBox* focused = nullptr;
    for (QSpinBox* s : m_spins)
        if (s->hasFocus())
            focused = s;
    for (QSpinBox* s : m_spins)
        if (!focused || s == focused)
            s->setValue(qBound(0, s->value() + step, 9));
}

bool TMind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        const QPoint d = static_cast<QWheelEvent*>(event)->angleDelta();
        const int delta = d.y() != 0 ? d.y() : d.x();
        if (delta != 0)
            FormMouseWheel(delta);
        // Wheel events are consumed even when the delta is zero, so a spin box never steps on its
        // own in addition to FormMouseWheel.
        return true;
    }
    return TBasicChild::eventFilter(watched, event);
}

void TMind::closeEvent(QCloseEvent* event)
{
    // Without a login, or before any attempt in this round, the window closes without asking.
    if (!context().loggedIn() || m_memo->toPlainText().isEmpty()) {
        event->accept();
        return;
    }
    if (!context().prompts().question(QStringLiteral("Vzdávaš sa ??? Stratíš tým dôležité body"))) {
        event->ignore();
        // When the player declines, the close is refused and the context's ClosingAll flag is
        // cleared.
        context().ClosingAll = false;
        return;
    }
    // The memo is checked again after the question returns; if it is empty by then, nothing is
    // sent.
    if (!m_memo->toPlainText().isEmpty())
        SendMindResult(mind::kGiveUp);
    event->accept();
}

} // namespace zorvan
