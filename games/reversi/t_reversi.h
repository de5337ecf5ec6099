#pragma once
// "Reversi": the flanking game window on a board of 8, 6 or 10 cells a side, with the score
// label Stav. The mover is whoever's turn it is: a move is applied before the turn passes.

#include "common/rules_table.h"
#include "games/framework/t_piskvor.h"
#include "games/reversi/reversi_rules.h"

class QLabel;

namespace zorvan {

class TReversi : public TPiskvor
{
    Q_OBJECT
public:
    explicit TReversi(ClientContext& context, QWidget* parent = nullptr);
    ~TReversi() override;

    static RulesTable Rules();

    ReversiRules& rules() { return static_cast<ReversiRules&>(*boardRules()); }
    const ReversiRules& rules() const { return static_cast<const ReversiRules&>(*boardRules()); }
    QLabel* Stav() const { return m_stav; }
    // The stone of the side to move.
    char mover() const;

    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
    bool SetupClock() override;
    bool ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side) override;

private:
    QLabel* m_stav = nullptr;
};

} // namespace zorvan
