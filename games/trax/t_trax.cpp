/*
 * Runs the Trax game window. TraxRules holds the field; this class draws the shown tiles, shows a
 * move's forced tiles one by one and moves the tile chooser. ApplyMove passes a move to the rules,
 * queues the forced cells in the match and keeps the laid tile's winner in m_placedWinner.
 * MarkCell then reports that winner for the laid tile, or the rules' answer for each queued tile
 * as it is shown, and CheckPaths ends the match. eventFilter routes the mouse so the chooser frame
 * moves between its home slot, the board and the window.
 */
#include "t_trax.h"

#include "games/framework/board_view.h"
#include "common/column_byte.h"
#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "shell/client_context.h"

#include "assets/pictures.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace zorvan {

namespace {

// Tile n uses picture kFirstTilePicture + n.
constexpr int kFirstTilePicture = 58;
// The pointer sits this far inside the floating chooser.
constexpr QPoint kFloatOffset{17, 17};
// Where the pointer sits inside the chooser while it is dragged, or follows moves over the picture
// itself.
constexpr QPoint kFollowOffset{16, 16};

QPixmap tilePicture(int tile)
{
    // Callers check for a null pixmap and fall back to the tile's number.
    return memberPicture(kFirstTilePicture + tile, 32);
}

} // namespace

TTrax::TTrax(ClientContext& context, QWidget* parent) : TPiskvor(context, GameKind::Trax, parent)
{
    setObjectName(QStringLiteral("TTrax"));
    // TraxRules takes no variant, so the rules can be set here before the variant is chosen.
    setRules(std::make_unique<TraxRules>());
    match().Variant = quint8(feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), Rules()));
    SetupClock();

    // Mouse tracking sends move events without a pressed button; the filter turns them into
    // HraciPlanMouseMove so the chooser can float under the pointer.
    BoardView* board = addPlane(0, kCellSize);
    board->setMouseTracking(true);
    board->installEventFilter(this);

    // The chooser's home: a column of its own beside the players.
    m_home = new QWidget(widget());
    m_home->setObjectName(QStringLiteral("ChooserHome"));
    auto* home = new QVBoxLayout(m_home);
    home->setContentsMargins(0, 0, 0, 0);
    m_label2 = new QLabel(QStringLiteral("Vyber si kameň"), m_home);
    m_label2->setObjectName(QStringLiteral("Label2"));
    home->addWidget(m_label2);
    // The 36x36 slot holds the 34x34 frame at (1, 1), and the frame holds the 32x32 picture at (1,
    // 1); returnChooserHome puts the frame back at the same spot.
    m_slot = new QWidget(m_home);
    m_slot->setFixedSize(36, 36);
    home->addWidget(m_slot);
    home->addStretch();
    m_panel6 = new QFrame(m_slot);
    m_panel6->setObjectName(QStringLiteral("Panel6"));
    m_panel6->setFrameShape(QFrame::Box);
    m_panel6->setFixedSize(34, 34);
    m_panel6->move(1, 1);
    m_image2 = new QLabel(m_panel6);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(1, 1, 32, 32);
    // The picture gets its own tracking and filter for presses that turn the tile, for drags, and
    // for following the pointer while it floats.
    m_image2->setMouseTracking(true);
    m_image2->installEventFilter(this);
    m_image2->setCursor(Qt::PointingHandCursor);
    if (auto* outer = qobject_cast<QBoxLayout*>(widget()->layout()))
        outer->addWidget(m_home);
    // Moves over the rest of the window send the chooser home through FormMouseMove.
    widget()->setMouseTracking(true);
    widget()->installEventFilter(this);
    showStone();
    finishLayout();
}

TTrax::~TTrax() = default;

void TTrax::HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect)
{
    // Forced tiles already stand in the rules but are not drawn until MarkCell shows them one by
    // one.
    if (plane != 0 || !rules().isShown(column, row))
        return;
    // Tiles join without the ruling lines between them.
    const QRect area = rect.adjusted(-1, -1, 0, 0);
    const QPixmap picture = tilePicture(rules().tileAt(column, row));
    if (!picture.isNull())
        painter.drawPixmap(area, picture);
    else
        painter.drawText(area, Qt::AlignCenter, QString::number(rules().tileAt(column, row)));
    // The selected tile gets a 2 px yellow frame inside its area.
    if (rules().board().isSelected(column, row)) {
        painter.setPen(QPen(QColor(255, 214, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
}

void TTrax::flushPending()
{
    // Each queued cell is marked in order. The turn switches once, after the last one, and does
    // not switch when the match has ended or nothing was queued.
    while (const std::optional<GridCell> cell = match().takePending()) {
        MarkCell(quint8(cell->column), quint8(cell->row));
        if (match().PendingCells.isEmpty() && !match().GameOver)
            SwitchTurn();
    }
}

bool TTrax::ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side)
{
    // A move of the opponent may arrive while the forced tiles of the last one are still being
    // shown here: they are all shown first, as the opponent saw them, and their result counts.
    flushPending();
    if (match().GameOver)
        return false;
    const BoardMoveResult result = boardRules()->ApplyMove(BoardMove{columnByte, row, piece}, side);
    if (!result.applied)
        return false;
    match().MoveMade = true;
    // Laying at an edge may cut the grid, which changes the view's size hint.
    if (result.resized)
        if (BoardView* view = planeView(0))
            view->updateGeometry();

    // The queue is rebuilt from this move's forced tiles only, since older ones were flushed
    // above.
    match().PendingCells.clear();
    for (const GridCell& cell : result.pending)
        match().addPending(quint8(cell.column), quint8(cell.row));
    // Kept until MarkCell of the laid tile picks it up, because the laid cell is never in the
    // rules' pending list.
    m_placedWinner = result.winner;
    MarkCell(result.columnByte, result.row);
    // Paces the forced tiles. For example, column byte 3 and row 4 give 1000 + 27 + 4 = 1031.
    if (!result.pending.isEmpty())
        Timer1().setInterval(1000 + 9 * result.columnByte + result.row);
    // Once this side may no longer lay a tile (its turn passed or forced tiles wait), the chooser
    // goes home.
    if (!chooserMayFloat())
        returnChooserHome();
    return true;
}

void TTrax::MarkCell(quint8 columnByte, quint8 row)
{
    const GridCell cell{ColumnOfColumnByte(columnByte), row};
    const QList<GridCell>& waiting = rules().pendingCells();
    // Only the front of the rules' queue counts as pending, in the order MarkNextPending shows the
    // tiles.
    const bool pending = !waiting.isEmpty() && waiting.first() == cell;
    // The rules show a pending tile and answer the path it completes; the tile just laid
    // answered its own when it was applied.
    int winner = markOnBoard(columnByte, row);
    if (!pending) {
        // Reset so the laid tile's winner is reported once; a later plain highlight gets
        // kNoWinner.
        winner = m_placedWinner;
        m_placedWinner = TraxRules::kNoWinner;
    }
    refreshBoards();
    CheckPaths(winner);
}

void TTrax::CheckPaths(int winner)
{
    // Once the match is over nothing happens, so a win found again does not end it twice.
    if (winner == TraxRules::kNoWinner || match().GameOver)
        return;
    // The side whose path is complete ends its own window; the other side reports the loss.
    if (winner == match().ownSide())
        EndMatch(ownNick(), QStringLiteral("vyhral"), ownPicture());
    else
        ReportEnd();
}

void TTrax::RotateStone(bool backwards)
{
    quint8& tile = match().MovePiece;
    // Adding 5 modulo 6 steps back by one: tile 0 turned backwards gives 5, and tile 5 turned
    // forwards gives 0.
    tile = quint8((tile + (backwards ? 5 : 1)) % TraxRules::kTileCount);
    showStone();
}

void TTrax::showStone()
{
    // The modulo keeps an out-of-range MovePiece on a picture; the text fallback shows the raw
    // value.
    const QPixmap picture = tilePicture(match().MovePiece % TraxRules::kTileCount);
    if (picture.isNull())
        m_image2->setText(QString::number(match().MovePiece));
    else
        m_image2->setPixmap(picture);
}

bool TTrax::chooserMayFloat() const
{
    // The chooser floats only while this side plays, it is its turn and no forced tile waits.
    return match().playing() && match().MyTurn && match().PendingCount() == 0;
}

bool TTrax::chooserOnBoard() const
{
    // The frame's parent tells where it is: the board, the home slot, or the window during a drag.
    return m_panel6->parentWidget() == planeView(0);
}

void TTrax::returnChooserHome()
{
    if (m_panel6->parentWidget() == m_slot)
        return;
    m_panel6->setParent(m_slot);
    m_panel6->move(1, 1);
    m_panel6->show();
}

void TTrax::HraciPlanMouseMove(QPoint boardPos)
{
    if (!chooserMayFloat())
        return;
    BoardView* board = planeView(0);
    if (!chooserOnBoard()) {
        m_panel6->setParent(board);
        m_panel6->show();
    }
    // kFloatOffset puts the pointer 17 px inside the frame; raise keeps the frame above its
    // siblings on the board.
    m_panel6->move(boardPos - kFloatOffset);
    m_panel6->raise();
}

void TTrax::FormMouseMove()
{
    returnChooserHome();
}

void TTrax::Image2MouseDown(Qt::MouseButton button, QPoint boardPos)
{
    // A right press turns the tile back and any other press turns it forward. A left press lays
    // the tile only while the chooser floats on the board.
    if (button != Qt::LeftButton || !chooserOnBoard()) {
        RotateStone(button == Qt::RightButton);
        // The picture can be dragged from here: it follows the pointer until the button is let go.
        m_dragging = true;
        m_image2->grabMouse();
        return;
    }
    // The press is handled as a click on the board at the mapped position.
    HraciPlanMouseDown(0, Qt::LeftButton, boardPos);
    // If the click laid a tile, the turn passed or forced tiles now wait, so the chooser goes
    // home.
    if (!match().MyTurn || match().PendingCount() > 0)
        returnChooserHome();
}

void TTrax::Image2Drag(QPoint globalPos)
{
    if (!m_dragging)
        return;
    BoardView* board = planeView(0);
    const QPoint onBoard = board->mapFromGlobal(globalPos);
    // The chooser may sit on the board only while it may float and the pointer is inside the
    // board; otherwise it follows on the window.
    QWidget* parent = chooserMayFloat() && board->rect().contains(onBoard) ? static_cast<QWidget*>(board) : widget();
    if (m_panel6->parentWidget() != parent) {
        m_panel6->setParent(parent);
        m_panel6->show();
        m_image2->grabMouse(); // a widget moved to another parent loses the grab
    }
    // Mapped into the new parent's coordinates, with the pointer 16 px inside the frame.
    m_panel6->move(parent->mapFromGlobal(globalPos) - kFollowOffset);
    m_panel6->raise();
}

void TTrax::Image2MouseUp()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_image2->releaseMouse();
    // Let go over the board it floats there, ready to be laid; anywhere else it goes home.
    if (!chooserOnBoard())
        returnChooserHome();
}

void TTrax::FormMouseWheel(int angleDelta)
{
    // A zero vertical delta, as from a sideways-only wheel, leaves the tile as it is.
    if (angleDelta != 0)
        RotateStone(angleDelta > 0);
}

void TTrax::wheelEvent(QWheelEvent* event)
{
    // Only the vertical delta counts; accepting the event keeps it from going further up.
    FormMouseWheel(event->angleDelta().y());
    event->accept();
}

bool TTrax::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        const QPoint pos = move->position().toPoint();
        if (watched == planeView(0)) {
            HraciPlanMouseMove(pos);
            return true;
        }
        if (watched == m_image2) {
            if (m_dragging) {
                Image2Drag(move->globalPosition().toPoint());
                return true;
            }
            // While the frame floats under the pointer, moves land on the picture; mapping them
            // into board coordinates keeps the frame following.
            if (chooserOnBoard() && chooserMayFloat())
                m_panel6->move(m_image2->mapTo(planeView(0), pos) - kFollowOffset);
            return true;
        }
        if (watched == widget()) {
            FormMouseMove();
            // Not consumed, so the window still gets its own move events.
            return false;
        }
    } else if (event->type() == QEvent::Wheel && (watched == planeView(0) || watched == widget())) {
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_image2 && m_dragging) {
        Image2MouseUp();
        return true;
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_image2) {
        auto* press = static_cast<QMouseEvent*>(event);
        // Off the board the position is not used, so an empty point is passed.
        const QPoint boardPos =
            chooserOnBoard() ? m_image2->mapTo(planeView(0), press->position().toPoint()) : QPoint();
        Image2MouseDown(press->button(), boardPos);
        return true;
    }
    // All other events go to the base class filter.
    return TPiskvor::eventFilter(watched, event);
}

RulesTable TTrax::Rules()
{
    // Built once, on the first call; holds the lines of variants 1 and 2.
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "Klasik Klasický Trax"},
        {1, 2, "Tvoja úloha je postaviť cestu svojej farby :"},
        {1, 3, "- buď uzavretý okruh"},
        {1, 4, "- alebo čiaru od kraja do protiľahlého kraja"},
        {1, 5, "Môže byť hocijako kľukatá"},
        {1, 6, "Kamene kladiete striedavo, začína biely"},
        {1, 7, "K dispozícii máš pohyblivé pole veľké najviac 8x8 políčok"},
        {1, 8, "Klikaním myšou si vyber vhodný kameň a prilož ho"},
        {1, 9, "k existujúcej ceste tak, aby sa nespájala čierna cesta s bielou"},
        {1, 10, "(prvý kameň sa môže položiť na ľubovolné miesto)"},
        {1, 11, "POZOR! Ak existujú políčka,ktoré sa môžu vyplniť len jediným spôsobom,"},
        {1, 12, "počítač tam podokladá kamene skôr, ako bude na ťahu druhý hráč."},
        {1, 13, "POZOR! POZOR! Pri svojom mene máš napísanú farbu tvojej cesty."},
        {1, 14, "Nepomáhaj súperovi stavať jeho cestu, tvoja musí byť hotová skôr !"},
        {1, 15, "ZorZdar!!!"},
        {2, 1, "Blesk Bleskový Trax"},
        {2, 3, "Pravidlá sú rovnaké ako u klasického Traxu."},
        {2, 4, "Navyše ale musíš byť rýchly !!!"},
        {2, 5, "Na všetky svoje ťahy máš spolu len minútu"},
        {2, 6, "Ak sa nikomu nepodarí urobiť okruh alebo cestu,"},
        {2, 7, "prehráva ten, komu skôr vyprší časový limit 1 minúty na hru."},
        {2, 9, "ZorZdar!!!"},
    });
    return table;
}

} // namespace zorvan
