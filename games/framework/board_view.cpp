/*
 * Draws one board widget of square cells and maps between widget pixels and grid cells. The grid
 * is fetched through the callback on every use, so every method treats a null grid as an empty
 * board. Cell drawing and mouse presses go back to callbacks that the window sets. cellAt and
 * cellRect apply the same 180-degree flip, so a cell read from a click matches the cell drawn
 * there. Each cell is m_cellSize pixels wide and shares a one-pixel ruling with its neighbour.
 */
#include "board_view.h"

#include "common/cell_grid.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvan {

// The cell size is clamped to at least 4 pixels so the one-pixel inset in cellRect still leaves a
// visible square. Tag 0 gets the name of the member's own board; other tags get numbered names.
BoardView::BoardView(int tag, int cellSize, GridSource grid, QWidget* parent)
    : QWidget(parent), m_tag(tag), m_cellSize(qMax(4, cellSize)), m_grid(std::move(grid))
{
    setObjectName(tag == 0 ? QStringLiteral("HraciPlan") : QStringLiteral("Plan%1").arg(tag));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void BoardView::setFlipped(bool flipped)
{
    m_flipped = flipped;
    // Repaints at once, because every cell moves to its mirrored place.
    update();
}

QSize BoardView::sizeHint() const
{
    const CellGrid* g = grid();
    if (!g)
        return {0, 0};
    // One extra pixel holds the closing ruling: 8 columns of 20 px give 161 px.
    return {g->columnCount() * m_cellSize + 1, g->rowCount() * m_cellSize + 1};
}

bool BoardView::cellAt(QPoint pos, int& column, int& row) const
{
    const CellGrid* g = grid();
    if (!g || pos.x() < 0 || pos.y() < 0)
        return false;
    // The negative check above is needed because integer division truncates toward zero, so x = -5
    // would otherwise give column 0.
    column = pos.x() / m_cellSize;
    row = pos.y() / m_cellSize;
    if (!g->contains(column, row))
        return false;
    if (m_flipped) {
        // Mirrors only after the bounds check: with 8 columns, drawn column 0 is logical column 7.
        column = g->columnCount() - column - 1;
        row = g->rowCount() - row - 1;
    }
    return true;
}

QRect BoardView::cellRect(int column, int row) const
{
    const CellGrid* g = grid();
    // Maps a logical cell to its drawn place; the flip is its own inverse, so this matches cellAt.
    // Without a grid, no flip is applied.
    if (g && m_flipped) {
        column = g->columnCount() - column - 1;
        row = g->rowCount() - row - 1;
    }
    // Insets by one pixel and shrinks by one so the cell never covers a ruling: cell (2,1) at 20
    // px is at 41,21 with size 19x19.
    return {column * m_cellSize + 1, row * m_cellSize + 1, m_cellSize - 1, m_cellSize - 1};
}

void BoardView::paintEvent(QPaintEvent*)
{
    const CellGrid* g = grid();
    if (!g)
        return;
    QPainter p(this);
    const int w = g->columnCount() * m_cellSize;
    const int h = g->rowCount() * m_cellSize;
    // Squared paper: a warm sheet with thin blue rulings and a darker frame.
    p.fillRect(0, 0, w + 1, h + 1, QColor(0xfb, 0xf6, 0xe4));
    p.setPen(QColor(0xa8, 0xc4, 0xe0));
    for (int c = 1; c < g->columnCount(); ++c)
        p.drawLine(c * m_cellSize, 0, c * m_cellSize, h);
    for (int r = 1; r < g->rowCount(); ++r)
        p.drawLine(0, r * m_cellSize, w, r * m_cellSize);
    p.setPen(QColor(0x50, 0x6e, 0x90));
    p.drawRect(0, 0, w, h);
    if (!m_painter)
        return;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) {
            // save and restore keep one cell's pen, brush or clip from leaking into the next cell.
            p.save();
            m_painter(p, c, r, cellRect(c, r));
            p.restore();
        }
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    // Passes the raw widget point; the receiver maps it with cellAt, so the flip is applied there.
    if (m_press)
        m_press(m_tag, event->button(), event->position().toPoint());
}

} // namespace zorvan
