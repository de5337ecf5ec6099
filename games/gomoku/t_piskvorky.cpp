/*
 * Builds the gomoku window and draws its marks. The constructor lets the feature choose a variant
 * from the gomoku rules table and keeps rules for it. It then records the variant in the match and
 * lays out either one flat board or the cube's four planes. Painting reads each cell's first
 * character from its plane and draws a cross or a ring.
 */
#include "t_piskvorky.h"

#include "games/framework/games_feature.h"
#include "gomoku_rules_table.h"

#include <QPainter>

namespace zorvan {

TPiskvorky::TPiskvorky(ClientContext& context, QWidget* parent) : TPiskvor(context, 0, parent)
{
    // The rules are set first, because every later step of the constructor reads them through
    // rules().
    setRules(std::make_unique<GomokuRules>(
        feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), GomokuRulesTable())));
    setObjectName(QStringLiteral("TPiskvorky"));
    match().Variant = quint8(rules().variant());
    if (rules().isCube()) {
        // The cube's floors are planes 1 to 4, while the flat board is plane 0; only the cube
        // passes kCubeMaxHeight to finishLayout.
        for (int p = 1; p <= 4; ++p)
            addPlane(p, kCubeCellSize);
        finishLayout(kCubeMaxHeight);
    } else {
        addPlane(0, kCellSize);
        finishLayout();
    }
}

void TPiskvorky::HraciPlanDrawCell(QPainter& p, int plane, int column, int row, const QRect& rect)
{
    const CellGrid* grid = this->plane(plane);
    // A plane number with no grid draws nothing.
    if (!grid)
        return;
    const char symbol = grid->firstChar(column, row);
    // Empty cells and any character other than x or o draw nothing.
    if (symbol != 'x' && symbol != 'o')
        return;
    const bool last = grid->isSelected(column, row);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset and pen width grow with the cell but keep a floor. A 14-pixel-wide cell gets an inset
    // of 2.24 and a pen of 2.0; a 26-pixel-wide cell gets 4.16 and about 3.71.
    const qreal inset = qMax<qreal>(2.0, rect.width() * 0.16);
    const QRectF r = QRectF(rect).adjusted(inset, inset, -inset, -inset);
    const qreal width = qMax<qreal>(1.6, rect.width() / 7.0);
    // The last move is red; otherwise crosses are ink blue and rings black, as on squared paper.
    const QColor colour = last            ? QColor(Qt::red)
                          : symbol == 'x' ? QColor(0x1c, 0x2f, 0x8f)
                                          : QColor(0x15, 0x15, 0x15);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (symbol == 'x') {
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    } else {
        p.drawEllipse(r);
    }
}

} // namespace zorvan
