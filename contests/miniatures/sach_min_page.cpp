/*
 * Shows a list of chess miniatures one at a time and sends a solved one to the server. The spin
 * edit selects the task: its change handler clamps the value and calls SetUp, which loads the task
 * into MiniatureGame and refills the labels. MiniatureBoard paints the game's grid and reports
 * pressed squares, which HraciPlanMouseDown passes to the game. m_busy and m_setUpPending defer a
 * SetUp that arrives while a click, including its promotion dialog, is still being handled.
 */
#include "sach_min_page.h"

#include "contests/results_refresh.h"
#include "assets/chess_square.h"
#include "games/chess/t_premena.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "shell/client_context.h"
#include "shell/local_dialog.h"
#include "shell/prompts.h"
#include "contests/naboj/speed_button.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace zorvan {

MiniatureBoard::MiniatureBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HraciPlan"));
    // The fixed size of 8*kCell per side lets a press position be divided straight into a column
    // and a row.
    setFixedSize(8 * kCell, 8 * kCell);
}

void MiniatureBoard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Before a game is attached, an empty 8x8 grid is painted; a highlight of -1 marks no square.
    static const CellGrid empty(8, 8);
    const CellGrid& board = m_game ? m_game->board() : empty;
    const int highlighted = m_game ? m_game->highlighted() : -1;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            DrawChessSquare(p, board, c, r, QRect(c * kCell, r * kCell, kCell, kCell), highlighted);
}

void MiniatureBoard::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!rect().contains(at))
        return;
    // For a cell size of 32, a press at x=70 gives column 2. The button is passed on so that the
    // page can ignore the middle button.
    Q_EMIT squareClicked(at.x() / kCell, at.y() / kCell, event->button());
}

SachMinPage::SachMinPage(ClientContext& context, const QList<Miniature>& miniatures, QWidget* parent)
    : QWidget(parent), m_context(context), m_miniatures(miniatures)
{
    setObjectName(QStringLiteral("SachMin"));
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Šachové miniatúry - Šachové miniatúry - Šachové miniatúry - Šachové miniatúry"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    auto* lead = new QLabel(QStringLiteral("Maty, paty na 2 ťahy a niekedy aj na tri. Tak polám si hlavu, ale rýchlo. "
                                           "Len prvý správny riešiteľ berie body."),
                            this);
    lead->setAlignment(Qt::AlignCenter);
    lead->setWordWrap(true);
    outer->addWidget(heading);
    outer->addWidget(lead);

    auto* middle = new QHBoxLayout;
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("SachPopis"));
    m_description->setReadOnly(true);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette face = m_description->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_description->setPalette(face);
    middle->addWidget(m_description, 1);

    auto* centre = new QVBoxLayout;
    auto* boardPanel = new QFrame(this);
    boardPanel->setFrameShape(QFrame::StyledPanel);
    boardPanel->setFixedSize(270, 270);
    m_board = new MiniatureBoard(boardPanel);
    // Centres the board in the 270x270 panel.
    m_board->move((270 - m_board->width()) / 2, (270 - m_board->height()) / 2);
    // The board keeps a pointer to the page's own m_game, so the game outlives every paint.
    m_board->setGame(&m_game);
    connect(m_board, &MiniatureBoard::squareClicked, this, &SachMinPage::HraciPlanMouseDown);
    centre->addWidget(boardPanel, 0, Qt::AlignHCenter);
    m_task = new QLabel(this);
    m_task->setObjectName(QStringLiteral("ZadSach"));
    m_task->setAlignment(Qt::AlignCenter);
    QFont taskFont = m_task->font();
    taskFont.setBold(true);
    m_task->setFont(taskFont);
    m_points = new QLabel(this);
    m_points->setObjectName(QStringLiteral("BodySach"));
    m_points->setAlignment(Qt::AlignCenter);
    m_points->setWordWrap(true);
    centre->addWidget(m_task);
    centre->addWidget(m_points);
    centre->addStretch();
    middle->addLayout(centre);

    auto* panel10 = new QVBoxLayout;
    auto* previous = speedButton(this, QStringLiteral("SpeedButton5"), QStyle::SP_ArrowBack);
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("SpinEdit2"));
    m_spin->setRange(1, 9999);
    m_spin->setValue(1);
    auto* next = speedButton(this, QStringLiteral("SpeedButton4"), QStyle::SP_ArrowForward);
    auto* again = speedButton(this, QStringLiteral("SpeedButton7"), QStyle::SP_BrowserReload, QStringLiteral("Znova"));
    auto* send = speedButton(this, QStringLiteral("SpeedButton6"), QStyle::SP_DialogApplyButton,
                             QStringLiteral("Odoslať riešenie"));
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(previous);
    arrows->addWidget(m_spin);
    arrows->addWidget(next);
    panel10->addLayout(arrows);
    panel10->addWidget(again, 0, Qt::AlignHCenter);
    panel10->addStretch();
    panel10->addWidget(send, 0, Qt::AlignHCenter);
    middle->addLayout(panel10);
    outer->addLayout(middle, 1);

    m_notation = new QLineEdit(this);
    m_notation->setObjectName(QStringLiteral("RiesSach"));
    m_notation->setReadOnly(true);
    outer->addWidget(m_notation);

    connect(previous, &QToolButton::clicked, this, &SachMinPage::SpeedButton5Click);
    connect(next, &QToolButton::clicked, this, &SachMinPage::SpeedButton4Click);
    connect(again, &QToolButton::clicked, this, &SachMinPage::SetUp);
    connect(send, &QToolButton::clicked, this, &SachMinPage::SpeedButton6Click);
    // Every navigation path goes through valueChanged, and only SpinEdit2Change actually loads a
    // task.
    connect(m_spin, &QSpinBox::valueChanged, this, &SachMinPage::SpinEdit2Change);
}

SachMinPage::~SachMinPage() = default;

void SachMinPage::showMiniature(int index)
{
    // An index out of range leaves no current task and blank texts; the spin keeps its value.
    if (index < 0 || index >= m_miniatures.size()) {
        m_current = -1;
        m_game = MiniatureGame();
        m_task->clear();
        m_points->clear();
        m_description->clear();
        m_notation->clear();
        m_board->update();
        return;
    }
    // Changing the spin emits valueChanged, and SpinEdit2Change then sets m_current and calls
    // SetUp, so returning here avoids a second set-up. For index 2 with the spin at 1, setValue(3)
    // makes m_current 2. An unchanged value emits nothing, so the code below sets up directly.
    if (m_spin->value() != index + 1) {
        m_spin->setValue(index + 1); // SpinEdit2Change sets it up
        return;
    }
    m_current = index;
    SetUp();
}

void SachMinPage::SetUp()
{
    if (m_busy) {
        // HraciPlanMouseDown runs the deferred set-up once the click has returned.
        m_setUpPending = true;
        return;
    }
    if (m_current < 0 || m_current >= m_miniatures.size())
        return;
    const Miniature& task = m_miniatures.at(m_current);
    m_game.setUp(task);
    m_task->setText(task.taskSentence());
    m_points->setText(fromCp1250(task.points));
    m_description->clear();
    // The description is decoded from CP1250, and each CR LF pair becomes one line break.
    m_description->appendPlainText(fromCp1250(task.description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_notation->clear();
    m_board->update();
}

void SachMinPage::SpinEdit2Change()
{
    if (m_miniatures.isEmpty())
        return;
    // The spin allows up to 9999, so the value is clamped to the task count. Setting the clamped
    // value re-enters this method through valueChanged. With 5 tasks and the spin at 7,
    // setValue(5) re-enters and makes m_current 4.
    const int value = qBound(1, m_spin->value(), int(m_miniatures.size()));
    if (value != m_spin->value()) {
        m_spin->setValue(value);
        return;
    }
    m_current = value - 1;
    SetUp();
}

void SachMinPage::SpeedButton4Click()
{
    // The spin range and SpinEdit2Change keep this step within the tasks.
    m_spin->setValue(m_spin->value() + 1);
}

void SachMinPage::SpeedButton5Click()
{
    m_spin->setValue(m_spin->value() - 1);
}

int SachMinPage::ChoosePromotion(int side)
{
    // The promotion dialog is created on first use and kept for later promotions.
    if (!m_premena)
        m_premena = std::make_unique<TPremena>(this);
    // The window may be closed meanwhile; it stays until the dialog has returned.
    return m_premena->ChoosePromotion(m_context.prompts(), side,
                                      [this](QDialog& d) { return runLocalDialog(*this, d, m_context.prompts()); });
}

void SachMinPage::HraciPlanMouseDown(int column, int row, Qt::MouseButton button)
{
    // Middle-button presses, a page with no task and a frozen game are ignored.
    if (button == Qt::MiddleButton || m_current < 0 || m_game.frozen())
        return;
    // m_busy covers the whole click, because the promotion dialog can let new tasks arrive and
    // call SetUp before click returns.
    m_busy = true;
    const MiniatureGame::Click click = m_game.click(column, row, [this](int side) { return ChoosePromotion(side); });
    m_busy = false;
    m_board->update();
    if (click.moved)
        m_notation->setText(fromCp1250(m_game.notation()));
    if (m_setUpPending) {
        // New tasks arrived while the promotion was being chosen.
        m_setUpPending = false;
        SetUp();
    }
    // moveDone is emitted for every handled click, whether or not a move was made.
    Q_EMIT moveDone();
    if (!click.moved && !click.refusal.isEmpty())
        m_context.prompts().message(click.refusal);
}

void SachMinPage::SpeedButton6Click()
{
    if (m_current < 0)
        return;
    // An unsolved game sends nothing and shows the refusal text instead.
    if (!m_game.solved()) {
        m_context.prompts().message(MiniatureGame::refusedText());
        return;
    }
    // The payload carries the 1-based number of the task.
    m_context.QueuePacket(Msg::SachMin, m_game.solutionPayload(m_current + 1));
    RefreshResultWindows(m_context);
}

} // namespace zorvan
