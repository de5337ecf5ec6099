#pragma once
// "Klobásky": the sausage game window. Three clicks choose a sausage; only the finished sausage
// travels as a move. The newest sausage is drawn in pure red.

#include "games/framework/rules_table.h"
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

    KlobaskyRules& rules() { return m_rules; }
    const KlobaskyRules& rules() const { return m_rules; }

    const CellGrid* plane(int index) const override;
    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
    bool SetupClock() override;
    bool ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side) override;
    QList<QByteArray> DumpBoard() const override;
    bool CanMove(quint8 columnByte, quint8 row, quint8& piece) override;

private:
    KlobaskyRules m_rules;
};

} // namespace zorvan
