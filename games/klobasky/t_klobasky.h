#pragma once
// "Klobásky": the sausage game window. Three clicks choose a sausage; only the finished sausage
// travels as a move. The newest sausage is drawn in pure red.

#include "common/rules_table.h"
#include "games/framework/t_piskvor.h"
#include "games/klobasky/klobasky_rules.h"

namespace zorvan {

class TKlobasky : public TPiskvor
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 32;
    static constexpr int kSausageWidth = 20;

    explicit TKlobasky(ClientContext& context, QWidget* parent = nullptr);
    ~TKlobasky() override;

    static RulesTable Rules();

    KlobaskyRules& rules() { return static_cast<KlobaskyRules&>(*boardRules()); }
    const KlobaskyRules& rules() const { return static_cast<const KlobaskyRules&>(*boardRules()); }

    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
    bool SetupClock() override;
};

} // namespace zorvan
