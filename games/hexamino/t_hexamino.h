#pragma once
// "Hexamino": the hexiamond game window. The board (PaintBox1) and the tray (PaintBox2) are
// paint boxes over the rules (HexaminoRules); the window keeps only what the member holds in
// hand and where the board is scrolled to, and sends its moves itself.

#include "common/rules_table.h"
#include "games/framework/t_piskvor.h"
#include "games/hexamino/hexamino_rules.h"

class QFrame;
class QToolButton;

namespace zorvan {

class THexamino : public TPiskvor
{
    Q_OBJECT
public:
    static constexpr int kBoardWidth = 311;
    static constexpr int kBoardHeight = 283;
    static constexpr int kTrayWidth = 247;
    static constexpr int kTrayHeight = 39;
    static constexpr int kBoardScale = 10;
    static constexpr int kTrayScale = 5;
    // Nothing in hand; 0..11 a tray piece; 12..23 a laid piece (number − 12) picked up.
    static constexpr int kNothingHeld = 255;
    // The view starts in the middle of the byte-wide lattice, so play has room on every side.
    static constexpr int kStartViewX = 112;
    static constexpr int kStartViewY = 56;

    explicit THexamino(ClientContext& context, QWidget* parent = nullptr);
    ~THexamino() override;

    static RulesTable Rules();
    // Home places of the pieces in the tray (reference corners, tray pixels).
    static QPoint HomePlace(int piece);

    hexamino::HexaminoRules& rules() { return static_cast<hexamino::HexaminoRules&>(*boardRules()); }
    const hexamino::HexaminoRules& rules() const
    {
        return static_cast<const hexamino::HexaminoRules&>(*boardRules());
    }
    int Held() const { return m_held; }
    // The lattice point and orientation of the piece in hand.
    const hexamino::Placement& heldAt() const { return m_heldAt; }
    int ViewX() const { return m_viewX; }
    int ViewY() const { return m_viewY; }

    QWidget* PaintBox1() const { return m_paintBox1; }
    QWidget* PaintBox2() const { return m_paintBox2; }
    QToolButton* SpeedUp() const { return m_speedUp; }
    QToolButton* SpeedDown() const { return m_speedDown; }
    QToolButton* SpeedLeft() const { return m_speedLeft; }
    QToolButton* SpeedRight() const { return m_speedRight; }

    // Where a board lattice point shows in PaintBox1 (the view applied), and back.
    QPoint boardPoint(int column, int row) const;
    QPoint latticeAt(QPoint boardPos) const;
    // Where a tray piece shows in PaintBox2 (its reference corner).
    QPoint trayPoint(int piece) const { return HomePlace(piece); }

    bool SetupClock() override;
    // The piece in hand, turned as it is, at the lattice point.
    bool CanMove(quint8 columnByte, quint8 row, quint8& piece) override;
    // A move was laid (own or received): the hand is empty and both boxes show the new board.
    void MarkCell(quint8 columnByte, quint8 row) override;

    void PaintBox1Paint(QPainter& painter);
    void PaintBox2Paint(QPainter& painter);
    void PaintBox1MouseDown(Qt::MouseButton button, QPoint pos);
    void PaintBox1MouseMove(QPoint pos);
    void PaintBox2MouseDown(Qt::MouseButton button, QPoint pos);
    // Positive: wheel up (a turn on), negative: wheel down (a turn back).
    void FormMouseWheel(int angleDelta);
    void SpeedUpClick();
    void SpeedDownClick();
    void SpeedLeftClick();
    void SpeedRightClick();

    bool MayMoveLaid() const { return rules().mayMoveLaid(); }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool mayAct() const;
    void repaintAll();
    void updateScrollButtons();
    int heldPiece() const;

    int m_held = kNothingHeld;
    hexamino::Placement m_heldAt;
    int m_viewX = kStartViewX;
    int m_viewY = kStartViewY;
    QFrame* m_panel7 = nullptr;
    QFrame* m_panel6 = nullptr;
    QWidget* m_paintBox1 = nullptr;
    QWidget* m_paintBox2 = nullptr;
    QToolButton* m_speedUp = nullptr;
    QToolButton* m_speedDown = nullptr;
    QToolButton* m_speedLeft = nullptr;
    QToolButton* m_speedRight = nullptr;
};

} // namespace zorvan
