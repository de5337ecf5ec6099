#pragma once
// One board grid of a game window (HraciPlan, Plan1..Plan4): paints the paper and the grid lines,
// lets the window draw every cell, and hands mouse presses back to the window.

#include <QWidget>
#include <functional>

namespace zorvan {

class CellGrid;

class BoardView : public QWidget
{
    Q_OBJECT
public:
    using GridSource = std::function<const CellGrid*()>;
    using CellPainter = std::function<void(QPainter&, int column, int row, const QRect& rect)>;
    using Press = std::function<void(int tag, Qt::MouseButton button, QPoint pos)>;

    BoardView(int tag, int cellSize, GridSource grid, QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    int cellSize() const { return m_cellSize; }
    const CellGrid* grid() const { return m_grid ? m_grid() : nullptr; }
    void setCellPainter(CellPainter painter) { m_painter = std::move(painter); }
    void setPress(Press press) { m_press = std::move(press); }
    // Shows the board rotated by 180 degrees.
    void setFlipped(bool flipped);
    // The cell under a point of the widget, after flipping; false outside the board.
    bool cellAt(QPoint pos, int& column, int& row) const;
    // The rectangle of a cell as drawn (flipping applied).
    QRect cellRect(int column, int row) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_tag;
    int m_cellSize;
    bool m_flipped = false;
    GridSource m_grid;
    CellPainter m_painter;
    Press m_press;
};

} // namespace zorvan
