/*
 * Draws the current crossword of the shared task model with its clue bands, and turns clicks into
 * cell changes. Painting and clicking both rebuild the geometry from the widget's present size, so
 * a click is tested against the same layout that was drawn for that size. A click that changes a
 * cell emits cellsChanged, and every click repaints.
 */
#include "malovanka.h"

#include "crossword.h"
#include "common/naboj_tasks.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvan {

Malovanka::Malovanka(NabojTasks& tasks, QWidget* parent) : QWidget(parent), m_tasks(tasks)
{
    setObjectName(QStringLiteral("Malovanka"));
    QFont f(QStringLiteral("Arial"));
    setFont(f);
    setMinimumSize(200, 160);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Malovanka::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background is cleared before the validity check, so an incomplete crossword or a widget
    // too small for it leaves a blank area.
    p.fillRect(rect(), palette().window());
    const int index = m_tasks.currentCrossword;
    const CrosswordGeometry g = CrosswordGeometry::of(m_tasks, index, width(), height());
    if (!g.valid())
        return;
    const int cell = g.cell;

    const QColor face = palette().button().color();
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            const QRect box = g.cellRect(c, r);
            switch (m_tasks.cell(index, c, r)) {
            case CellFilled:
                p.fillRect(box, Qt::black);
                break;
            case CellCrossed: {
                p.fillRect(box, face);
                p.setPen(QPen(QColor(90, 90, 90), 1));
                const QRect in = box.adjusted(2, 2, -2, -2);
                p.drawLine(in.topLeft(), in.bottomRight());
                p.drawLine(in.topRight(), in.bottomLeft());
                break;
            }
            default:
                p.fillRect(box, face);
                break;
            }
        }
    }

    // The clue font shrinks until a digit fits a cell.
    QFont f = font();
    // Starts at 14 points and stops at 6 even if a line is still taller than a cell; the test uses
    // cell - 1 because that is the drawn side of a cell.
    int points = 14;
    for (;;) {
        f.setPointSize(points);
        if (points <= 6 || QFontMetrics(f).height() < cell - 1)
            break;
        --points;
    }
    p.setFont(f);

    const int right = (g.columns + g.leftBand) * cell + g.leftMargin;
    const int bottom = (g.rows + g.topBand) * cell + g.topMargin;
    for (int k = 0; k <= g.rows + g.topBand; ++k) {
        // Every fifth grid line, counted from the grid's top edge, is 3 pixels wide: with topBand
        // 3 these are the lines at k 3, 8 and 13.
        const bool thick = k >= g.topBand && (k - g.topBand) % 5 == 0;
        p.setPen(QPen(Qt::black, thick ? 3 : 1));
        const int y = k * cell + g.topMargin;
        // Lines inside the column-clue band start at the grid's left edge, so the empty top-left
        // corner stays unruled; the vertical lines below treat the row-clue band the same way.
        const int x0 = k < g.topBand ? g.leftBand * cell + g.leftMargin : g.leftMargin;
        p.drawLine(x0, y, right, y);
    }
    for (int k = 0; k <= g.columns + g.leftBand; ++k) {
        const bool thick = k >= g.leftBand && (k - g.leftBand) % 5 == 0;
        p.setPen(QPen(Qt::black, thick ? 3 : 1));
        const int x = k * cell + g.leftMargin;
        const int y0 = k < g.leftBand ? g.topBand * cell + g.topMargin : g.topMargin;
        p.drawLine(x, y0, x, bottom);
    }

    p.setPen(Qt::black);
    for (int r = 0; r < g.rows; ++r) {
        const ClueEntry clue = m_tasks.rowClue(index, r);
        const int n = ClueCount(clue);
        for (int i = 0; i < n; ++i) {
            // Numbers sit against the grid: with three numbers the first goes in column -3 and the
            // last in column -1, next to the grid.
            const QRect box = g.cellRect(i - n, r);
            p.drawText(box, Qt::AlignCenter, QString::number(clue[i]));
        }
    }
    for (int c = 0; c < g.columns; ++c) {
        const ClueEntry clue = m_tasks.columnClue(index, c);
        const int n = ClueCount(clue);
        for (int i = 0; i < n; ++i) {
            const QRect box = g.cellRect(c, i - n);
            p.drawText(box, Qt::AlignCenter, QString::number(clue[i]));
        }
    }
}

void Malovanka::mousePressEvent(QMouseEvent* event)
{
    const int index = m_tasks.currentCrossword;
    const CrosswordGeometry g = CrosswordGeometry::of(m_tasks, index, width(), height());
    int c = 0, r = 0;
    const QPoint at = event->position().toPoint();
    if (g.valid() && g.cellAt(at.x(), at.y(), c, r)) {
        const bool left = event->button() == Qt::LeftButton;
        // cellsChanged is emitted only when setCell reports true; the repaint below happens for
        // any click.
        if (m_tasks.setCell(index, c, r, NextCellState(m_tasks.cell(index, c, r), left)))
            Q_EMIT cellsChanged();
    }
    update();
}

} // namespace zorvan
