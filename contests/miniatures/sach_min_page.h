#pragma once
// "Šachové miniatúry", a page of the Náboj window: the task's position on a board where the
// member plays both sides, the notation of the moves, and the solution sent as SachMin (46).

#include "common/miniature_game.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace zorvan {

class ClientContext;
class TPremena;

// HraciPlan: 8 x 8 squares of 32 pixels, drawn by the chess square painter.
class MiniatureBoard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCell = 32;
    explicit MiniatureBoard(QWidget* parent = nullptr);
    void setGame(const MiniatureGame* game) { m_game = game; update(); }
    QSize sizeHint() const override { return {8 * kCell, 8 * kCell}; }

Q_SIGNALS:
    void squareClicked(int column, int row, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const MiniatureGame* m_game = nullptr;
};

class SachMinPage : public QWidget
{
    Q_OBJECT
public:
    SachMinPage(ClientContext& context, const QList<Miniature>& miniatures, QWidget* parent = nullptr);
    ~SachMinPage() override;

    // The miniature shown is index (0-based); the spin edit follows.
    void showMiniature(int index);
    int current() const { return m_current; }
    const MiniatureGame& game() const { return m_game; }

    // Set up the current miniature again ("Znova").
    void SetUp();
    void SpinEdit2Change();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void HraciPlanMouseDown(int column, int row, Qt::MouseButton button);

    // A move is being made (the promotion dialog may be open): set-ups wait until it is done.
    bool busy() const { return m_busy; }

    MiniatureBoard* HraciPlan() const { return m_board; }
    QSpinBox* SpinEdit2() const { return m_spin; }
    QLineEdit* RiesSach() const { return m_notation; }
    QLabel* ZadSach() const { return m_task; }
    QLabel* BodySach() const { return m_points; }
    QPlainTextEdit* SachPopis() const { return m_description; }

Q_SIGNALS:
    void moveDone();

private:
    int ChoosePromotion(int side);

    ClientContext& m_context;
    const QList<Miniature>& m_miniatures;
    MiniatureGame m_game;
    int m_current = -1;
    bool m_busy = false;
    bool m_setUpPending = false;
    std::unique_ptr<TPremena> m_premena;

    QPlainTextEdit* m_description = nullptr;
    MiniatureBoard* m_board = nullptr;
    QLabel* m_task = nullptr;
    QLabel* m_points = nullptr;
    QSpinBox* m_spin = nullptr;
    QLineEdit* m_notation = nullptr;
};

} // namespace zorvan
