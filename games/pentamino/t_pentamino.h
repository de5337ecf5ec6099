#pragma once
// "Pentamino": the pentomino window. The board sits between the two players' piece columns with
// the common heap below, as the piece buttons' places tell whose piece is whose; the piece under
// the mouse shows as a green preview, the wheel and the right button turn it.

#include "common/rules_table.h"
#include "games/framework/t_piskvor.h"
#include "games/pentamino/pentamino_rules.h"

#include <array>

class QFrame;
class QLabel;
class QToolButton;

namespace zorvan {

class TPentamino : public TPiskvor
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 24;
    static constexpr int kButtonSize = 37;
    // Where the board lies on the pieces' form, between the two columns.
    static constexpr int kBoardLeft = 46;
    static constexpr int kBoardTop = 25;

    explicit TPentamino(ClientContext& context, QWidget* parent = nullptr);
    ~TPentamino() override;

    static RulesTable Rules();

    PentaminoRules& rules() { return static_cast<PentaminoRules&>(*boardRules()); }
    const PentaminoRules& rules() const { return static_cast<const PentaminoRules&>(*boardRules()); }
    QToolButton* SpeedButton(int piece) const { return m_buttons[piece]; }
    QFrame* Panel7() const { return m_panel7; }
    QLabel* Label8() const { return m_label8; }
    QLabel* Label9() const { return m_label9; }
    int PreviewColumn() const { return m_previewColumn; }
    int PreviewRow() const { return m_previewRow; }
    // Draws for "Random"; the system's generator unless a test fixes the draws.
    void setRandomSource(PentaminoRules::RandomSource source) { m_random = std::move(source); }

    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
    void StartMatch(const QByteArray& text) override;
    bool SetupClock() override;
    void OpponentMove(const QByteArray& text) override;
    void ReplayMove(int side, const QByteArray& rest) override;
    bool ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side) override;

    // Turns the chosen piece a quarter (backwards: the other way), keeping its mirror side.
    void RotateStone(bool backwards);
    // A click on piece button `piece`: a pick while selecting, otherwise the piece to place.
    void SpeedButton1Click(int piece);
    // The mouse over the board (board coordinates), and leaving it.
    void HraciPlanMouseMove(QPoint boardPos);
    void FormMouseMove();
    void PentaminoMouseDown(Qt::MouseButton button, QPoint boardPos);
    void ClearPreview();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawRandomPiece();
    void sendText(const QByteArray& afterNick, bool withClock);
    void showPreview();
    void updateButtons();

    PentaminoRules::RandomSource m_random;
    QWidget* m_form = nullptr;
    std::array<QToolButton*, PentaminoRules::kPieces> m_buttons{};
    QFrame* m_panel7 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label8 = nullptr;
    QLabel* m_label9 = nullptr;
    int m_previewColumn = 255;
    int m_previewRow = 255;
};

} // namespace zorvan
