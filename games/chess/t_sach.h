#pragma once
// "Šach": the chess match window. The board is the rules' own grid of cell texts; the window
// draws it, turns clicks into moves and answers the end of the match.

#include "common/chess_rules.h"
#include "common/rules_table.h"
#include "games/framework/t_piskvor.h"

#include <memory>
#include <optional>

class QPushButton;

namespace zorvan {

class TPremena;

class TSach : public TPiskvor
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 32;
    // Opponent moves after which a draw may be offered.
    static constexpr int kDrawOfferMoves = 20;

    explicit TSach(ClientContext& context, QWidget* parent = nullptr);
    ~TSach() override;

    static RulesTable Rules();

    ChessRules& rules() { return static_cast<ChessRules&>(*boardRules()); }
    const ChessRules& rules() const { return static_cast<const ChessRules&>(*boardRules()); }
    int Selected() const { return rules().selected(); }
    QPushButton* BtnRemizy() const { return m_btnRemizy; }
    QPushButton* BtnOtoc() const { return m_btnOtoc; }
    // Shown once the match is over: the game to a file or to the clipboard.
    QPushButton* BtnUlozPgn() const { return m_btnUlozPgn; }
    QPushButton* BtnKopirujPgn() const { return m_btnKopirujPgn; }
    void BtnUlozPgnClick();
    void BtnKopirujPgnClick();
    // The opponent's accepted moves in this window (the button's Tag).
    int opponentMoves() const { return m_opponentMoves; }

    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
    bool SetupClock() override;
    // After the promotion dialog the match is checked again: one that ended meanwhile takes no move.
    bool CanMove(quint8 columnByte, quint8 row, quint8& piece) override;
    bool ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side) override;
    void MarkCell(quint8 columnByte, quint8 row) override;
    void Timer1Timer() override;
    void DrawOffered() override;

    void BtnRemizyClick();
    void BtnOtocClick();
    int ChoosePromotion(int side);

protected:
    void MatchRecorded(const MatchRecord& record) override;

private:
    void showDrawOffer();

    QPushButton* m_btnRemizy = nullptr;
    QPushButton* m_btnOtoc = nullptr;
    QPushButton* m_btnUlozPgn = nullptr;
    QPushButton* m_btnKopirujPgn = nullptr;
    std::optional<MatchRecord> m_finished;
    std::unique_ptr<TPremena> m_premena;
    int m_opponentMoves = 0;
};

} // namespace zorvan
