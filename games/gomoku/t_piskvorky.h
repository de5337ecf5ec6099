#pragma once
// The gomoku window: "Klasik" and "Blesk" on the 32 x 32 board, "3D" on the four planes of the
// 4 x 4 x 4 cube. Five (four in the cube) or more in a row win.

#include "games/framework/t_piskvor.h"
#include "games/gomoku/gomoku_rules.h"

namespace zorvan {

class TPiskvorky : public TPiskvor
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 14;     // the 32 x 32 board
    static constexpr int kCubeCellSize = 26; // the cube's planes
    static constexpr int kCubeMaxHeight = 200;

    explicit TPiskvorky(ClientContext& context, QWidget* parent = nullptr);

    const GomokuRules& rules() const { return m_rules; }

    const CellGrid* plane(int index) const override;
    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
    bool ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side) override;
    QList<QByteArray> DumpBoard() const override;
    bool CanMove(quint8 columnByte, quint8 row, quint8& piece) override;
    void MarkCell(quint8 columnByte, quint8 row) override;

private:
    // The variant the rules window (or the server) chose; a Formule variant without a gomoku
    // board of its own still is that variant on the wire and in the clock table.
    int m_chosenVariant = 1;
    GomokuRules m_rules;
};

} // namespace zorvan
