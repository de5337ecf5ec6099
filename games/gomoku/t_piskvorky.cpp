#include "t_piskvorky.h"

#include "games/framework/games_feature.h"
#include "gomoku_rules_table.h"

#include <QPainter>

namespace zorvan {

TPiskvorky::TPiskvorky(ClientContext& context, QWidget* parent)
    : TPiskvor(context, 0, parent),
      m_chosenVariant(feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), GomokuRulesTable())),
      m_rules(m_chosenVariant)
{
    setObjectName(QStringLiteral("TPiskvorky"));
    match().Variant = quint8(m_chosenVariant);
    // A variant without a board of its own (Formule's "Multi") plays on the classic board; it gets
    // the classic clock too, rather than no time at all.
    if (m_chosenVariant != m_rules.variant())
        match().Allowance = 300;
    if (m_rules.isCube()) {
        for (int p = 1; p <= 4; ++p)
            addPlane(p, kCubeCellSize);
        finishLayout(kCubeMaxHeight);
    } else {
        addPlane(0, kCellSize);
        finishLayout();
    }
}

const CellGrid* TPiskvorky::plane(int index) const
{
    if (m_rules.isCube())
        return index >= 1 && index <= 4 ? &m_rules.plane(index) : nullptr;
    return index == 0 ? &m_rules.plane(0) : nullptr;
}

void TPiskvorky::HraciPlanDrawCell(QPainter& p, int plane, int column, int row, const QRect& rect)
{
    const CellGrid* grid = this->plane(plane);
    if (!grid)
        return;
    const char symbol = grid->firstChar(column, row);
    if (symbol != 'x' && symbol != 'o')
        return;
    const bool last = grid->isSelected(column, row);
    p.setRenderHint(QPainter::Antialiasing);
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

bool TPiskvorky::CanMove(quint8 columnByte, quint8 row, quint8&)
{
    return m_rules.CanMove(columnByte, row);
}

bool TPiskvorky::ApplyMove(quint8 columnByte, quint8 row, quint8, int side)
{
    // The rules refuse an occupied cell: a stone never replaces another one.
    const GomokuRules::MoveResult result = m_rules.ApplyMove(columnByte, row, side);
    if (result == GomokuRules::MoveResult::Refused)
        return false;
    match().MoveMade = true;
    TPiskvor::MarkCell(columnByte, row);
    if (result == GomokuRules::MoveResult::LineComplete) {
        if (side == match().ownSide())
            EndMatch(ownNick(), QStringLiteral("si vyhral"), ownPicture());
        else
            ReportEnd();
    }
    return true;
}

void TPiskvorky::MarkCell(quint8 columnByte, quint8 row)
{
    m_rules.MarkCell(columnByte, row);
    TPiskvor::MarkCell(columnByte, row);
}

QList<QByteArray> TPiskvorky::DumpBoard() const
{
    return m_rules.DumpBoard();
}

} // namespace zorvan
