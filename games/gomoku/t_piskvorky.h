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

    const GomokuRules& rules() const { return static_cast<const GomokuRules&>(*boardRules()); }

    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
};

} // namespace zorvan
