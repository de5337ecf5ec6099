#pragma once
// The board-game window every game derives from: the two players, whose turn it is, the two
// clocks, the move exchange with the server, the last-move highlight and the end of a match.
// A game hands over its rules (setRules) and draws its cells; the window asks the rules whether
// a move may be made, applies it, highlights it and dumps the board. A game overrides the
// virtual operations only for what its window adds.

#include "common/board_rules.h"
#include "common/cell_grid.h"
#include "games/framework/match_record.h"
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
    // The kind whose Ini started the match: a Formule window plays as gomoku (GameKind 0) but
    // the server starts and resumes it as Formule.
    int startKind() const { return m_startKind < 0 ? int(m_match.GameKind) : m_startKind; }
    void setStartKind(int kind) { m_startKind = kind; }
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
    // The server is gone. A running match waits for the connection to come back (the server
    // holds it for a while); a wait for an opponent ends here, nothing is sent.
    void connectionLost() override;
    // Logged in again: the server's start of this match is due before its match list.
    void connectionResumed() override;
    static QString interruptedText();
    static QString waitingText();
    static QString opponentAwayText();
    // "Súper stratil spojenie, čakám naň 57 s": the server's period, counted down.
    static QString opponentAwayText(int seconds);
    // The match ends as interrupted: nothing is sent and no result is claimed.
    void endInterrupted();
    // Waiting for the connection and the server's start of the match again.
    bool waitsForResume() const { return m_held; }
    // Logged in again and the server's start of this match has not come.
    bool resumeDue() const { return m_held && m_relogged; }
    // Moves sent and received in this window, in order.
    const QList<QByteArray>& moveLog() const { return m_moveLog; }
    // This window takes over a match the server resumes: every move that follows, the member's
    // own too, rebuilds the board until the server says the match goes on. held: the window
    // the connection was lost in, whose clocks are exact when no move was missed.
    void beginReplay(const TPiskvor* held);
    bool replaying() const { return m_replaying; }
    // Moves may be made: the match is not waiting for a connection or being rebuilt.
    bool mayAct() const { return !m_held && !m_replaying && !m_opponentAway; }
    // A Matboj that is the server's word about the match (away, back, replay over), not a move.
    bool isServerSignal(const QByteArray& text) const;
    bool opponentAway() const { return m_opponentAway; }
    // One replayed move of a side: the bytes after the mover's nick. Games whose moves do not all
    // go through ApplyMove (pentamino's picks and draws) extend it.
    virtual void ReplayMove(int side, const QByteArray& rest);
    QLabel* StatusLabel() const { return m_status; }
    // A clock under this many seconds is shown red, and the member's own one ticks audibly each
    // second when the alert sound is on (Nastavenia).
    static constexpr int kHurrySeconds = 10;
    int hurryTicks() const { return m_hurryTicks; }
    // Closes the window without asking or reporting anything (another window took the match over).
    void closeQuietly();
    // A window that shows a recorded match: it rebuilds moves, never sends, asks or records.
    void setViewOnly();
    bool viewOnly() const { return m_viewOnly; }
    // What this window knows of its match, as the record keeps it.
    MatchRecord record(MatchRecord::Result result) const;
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
    // A move that went out or came in outside HraciPlanMouseDown and OpponentMove (pentamino's
    // picks and draws): the bytes after the mover's nick, for the replay and the record.
    void logMove(int side, const QByteArray& rest) { m_moveLog.append(char(side) + rest); }
    // The finished match went into the member's record (once, never for a replayed one).
    virtual void MatchRecorded(const MatchRecord&) {}

private:
    // clockRule: closing the window, where the opponent's time already out counts as a win.
    void reportEnd(bool clockRule);
    // An own win ends the window ("si vyhral"), an own loss is reported.
    void endForWinner(int winner);
    void refreshClockLabels();
    void showTurn();
    // Server signals inside Matboj: a nick and one byte; true when text was one.
    bool takeSignal(const QByteArray& text);
    void endReplay();
    void showStatus(const QString& text);
    QString awayStatus() const;
    // Appends the finished match to the member's record once.
    void keepRecord(MatchRecord::Result result);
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
    QLabel* m_status = nullptr;
    QTimer m_resumeWait;
    bool m_held = false;
    bool m_viewOnly = false;
    int m_hurryTicks = 0;
    bool m_recorded = false;
    bool m_relogged = false;
    bool m_opponentAway = false;
    int m_startKind = -1;
    qint64 m_awayUntilMs = 0; // when the server's announced period ends, 0 unknown
    bool m_replaying = false;
    int m_heldMoves = -1; // moves the held window had seen, -1: no held window
    qint32 m_heldClock[2] = {0, 0};
    QList<QByteArray> m_moveLog; // the text after the mover's nick, with a side byte in front
    QString m_refusal; // why the last received move was refused, shown once its turn has passed
};

} // namespace zorvan
