#pragma once
// The board-game window every game derives from: the two players, whose turn it is, the two
// clocks, the move exchange with the server, the last-move highlight and the end of a match.
// A game hands over its rules (setRules) and draws its cells; the window asks the rules whether
// a move may be made, applies it, highlights it and dumps the board. A game overrides the
// virtual operations only for what its window adds.

#include "common/board_rules.h"
#include "common/cell_grid.h"
#include "games/framework/match_state.h"
#include "shell/basic_child.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPainter;
class QPushButton;

namespace zorvan {

class BoardView;
class GamesFeature;

class TPiskvor : public TBasicChild
{
    Q_OBJECT
public:
    static constexpr int kPlanes = 5;

    // gameKind selects names, markers and the KoniecMatboj kind byte. The derived window's
    // constructor is the form's creation: it chooses the variant (ChooseVariant), builds its
    // boards with addPlane() and ends with finishLayout().
    TPiskvor(ClientContext& context, int gameKind, QWidget* parent = nullptr);
    ~TPiskvor() override;

    MatchState& match() { return m_match; }
    const MatchState& match() const { return m_match; }
    qint32 GameNumber() const { return m_match.GameNumber; }
    void setGameNumber(qint32 number) { m_match.GameNumber = number; }
    quint8 Variant() const { return m_match.Variant; }
    quint8 GameKind() const { return m_match.GameKind; }
    GamesFeature& feature() const;
    // The game's rules; null only before the game's constructor handed them over.
    BoardRules* boardRules() const { return m_rules.get(); }

    // ---- what a game may extend --------------------------------------------------------------
    // The board of a plane (0 = HraciPlan, 1..4 = Plan1..Plan4); null for a plane not in use.
    virtual const CellGrid* plane(int index) const;
    // Draws one cell; the painter is clipped to nothing, so stay inside rect.
    virtual void HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect);
    // Fills names, pictures, caption and clocks from the Ini start text.
    virtual void StartMatch(const QByteArray& text);
    // Sets Allowance; true when the clock is refilled at every turn.
    virtual bool SetupClock();
    // Decodes and applies a move received from the server.
    virtual void OpponentMove(const QByteArray& text);
    // Puts a move on the board and checks for the end of the match (calling EndMatch for an own
    // win and ReportEnd for an own loss). Returns false and changes nothing when the move does
    // not fit the board; a received move is then dropped (the member sees the rules' refusal).
    virtual bool ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side);
    // The board as complaint text lines.
    virtual QList<QByteArray> DumpBoard() const;
    // Whether this member may move there now; may set piece (the third byte of the move). The
    // rules' refusal text is shown.
    virtual bool CanMove(quint8 columnByte, quint8 row, quint8& piece);
    // Highlights the cell as the last move (markOnBoard) and ends the match when showing it
    // decided a winner. Games that override it call markOnBoard or this one.
    virtual void MarkCell(quint8 columnByte, quint8 row);
    // The one-second tick: queued highlights, then the clock of the side to move. Games that
    // override it call this one first.
    virtual void Timer1Timer();
    // The opponent offered a draw (Remiza); DrawOffer is already 2.
    virtual void DrawOffered() {}
    // A received move did not fit the board (ApplyMove refused it); the turn has passed anyway.
    // Shows the rules' reason (noteRefusal), or "Neprípustný ťah" when they gave none.
    virtual void OpponentMoveRefused();

    // ---- shared operations -----------------------------------------------------------------
    void HraciPlanMouseDown(int planeTag, Qt::MouseButton button, QPoint pos);
    QString ClockText(int index) const { return m_match.ClockText(index); }
    void SwitchTurn();
    void EndMatch(const QByteArray& winner, const QString& reason, qint16 picture);
    // The server is gone: the match (or the wait for an opponent) ends here, nothing is sent and
    // no result is claimed.
    void connectionLost() override;
    static QString interruptedText();
    // This member lost (or agreed a draw): reports KoniecMatboj and ends the window.
    void ReportEnd();
    void StazujBtnClick();
    // Redraws every board.
    void refreshBoards();
    QByteArray ownNick() const;
    qint16 ownPicture() const;

    // Controls, under their layout names.
    QLabel* Label1() const { return m_label1; }
    QLabel* Label3() const { return m_label3; }
    QLabel* Label4() const { return m_label4; }
    QLabel* Label5() const { return m_label5; }
    QLabel* Image1() const { return m_image1; }
    QLabel* Image3() const { return m_image3; }
    QPushButton* StazujBtn() const { return m_stazuj; }
    QTimer& Timer1() { return m_timer1; }
    BoardView* planeView(int index) const;

protected:
    // The game's constructor hands over its rules before it adds the planes.
    void setRules(std::unique_ptr<BoardRules> rules);
    // Why a received move was refused; OpponentMoveRefused shows it once the turn has passed.
    void noteRefusal(const QString& why) { m_refusal = why; }
    // The rules highlight the cell; DrawOffer is cleared and the boards repainted. Answers the
    // winner the rules report for showing that cell.
    int markOnBoard(quint8 columnByte, quint8 row);
    // Adds the view of a plane to the board area; call in order of display.
    BoardView* addPlane(int tag, int cellSize);
    // Fixes the window's size once the boards are in.
    void finishLayout(int maxHeight = 0);
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void setPlaneFlipped(bool flipped);

private:
    // clockRule: closing the window, where the opponent's time already out counts as a win.
    void reportEnd(bool clockRule);
    // An own win ends the window ("si vyhral"), an own loss is reported.
    void endForWinner(int winner);
    void refreshClockLabels();
    void showTurn();
    void setPicture(QLabel* image, qint16 picture);

    MatchState m_match;
    std::unique_ptr<BoardRules> m_rules;
    QPointer<GamesFeature> m_feature;
    int m_layoutMaxHeight = 0;
    bool m_sizedInArea = false;
    QWidget* m_body = nullptr;
    QHBoxLayout* m_boards = nullptr;
    BoardView* m_planes[kPlanes] = {};
    QLabel* m_label1 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_image3 = nullptr;
    QPushButton* m_stazuj = nullptr;
    QTimer m_timer1;
    bool m_closeQuietly = false;
    QString m_refusal; // why the last received move was refused, shown once its turn has passed
};

} // namespace zorvan
