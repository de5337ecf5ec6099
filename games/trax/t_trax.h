#pragma once
// "Trax": the tile game window. The field lives in the rules (TraxRules); the window draws the
// shown tiles, shows the forced tiles one per tick and floats the chosen tile over the board.

#include "common/rules_table.h"
#include "games/framework/t_piskvor.h"
#include "games/trax/trax_rules.h"

class QFrame;
class QLabel;

namespace zorvan {

class TTrax : public TPiskvor
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 32;

    explicit TTrax(ClientContext& context, QWidget* parent = nullptr);
    ~TTrax() override;

    static RulesTable Rules();

    TraxRules& rules() { return static_cast<TraxRules&>(*boardRules()); }
    const TraxRules& rules() const { return static_cast<const TraxRules&>(*boardRules()); }
    QFrame* Panel6() const { return m_panel6; }
    QLabel* Image2() const { return m_image2; }
    // Whether the chooser floats over the board.
    bool chooserOnBoard() const;

    void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect) override;
    bool ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side) override;
    void MarkCell(quint8 columnByte, quint8 row) override;

    // Ends the match when a marked tile completed a path (winner side, or kNoWinner).
    void CheckPaths(int winner);
    void RotateStone(bool backwards);

    // The mouse over the board (board coordinates) and over the rest of the window.
    void HraciPlanMouseMove(QPoint boardPos);
    void FormMouseMove();
    void Image2MouseDown(Qt::MouseButton button, QPoint boardPos);
    // Dragging the chooser after a press that turned it: it follows the pointer; let go over the
    // board while this member may lay a tile, it floats there, anywhere else it goes home.
    void Image2Drag(QPoint globalPos);
    void Image2MouseUp();
    bool chooserDragging() const { return m_dragging; }
    // Wheel up turns the chooser backwards, down forwards.
    void FormMouseWheel(int angleDelta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool chooserMayFloat() const;
    void showStone();
    void returnChooserHome();
    // Marks the tiles still queued from an earlier move before another move is laid.
    void flushPending();

    QWidget* m_home = nullptr;
    QWidget* m_slot = nullptr;
    QFrame* m_panel6 = nullptr;
    QLabel* m_image2 = nullptr;
    QLabel* m_label2 = nullptr;
    int m_placedWinner = TraxRules::kNoWinner;
    bool m_dragging = false;
};

} // namespace zorvan
