/*
 * Runs one two-player board match inside an MDI sub-window: the board planes (added by addPlane),
 * the two player rows with clocks, a status line and a complaint button. The board itself lives in
 * the BoardRules object given to setRules, while m_match holds the turn, the clocks, the pending
 * highlight cells and the end state. Own clicks go HraciPlanMouseDown → CanMove → packet →
 * ApplyMove → SwitchTurn, and received text goes OpponentMove → takeSignal or parse → ApplyMove. A
 * one-second timer shows queued highlights and counts the clocks. Lost connections hold the match,
 * replay it on resume, or end it as interrupted, and every ending keeps a MatchRecord at most
 * once.
 */
#include "t_piskvor.h"

#include "board_view.h"
#include "complaint.h"
#include "common/kinds.h"
#include "games_feature.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "common/activity_names.h"
#include "shell/client_context.h"
#include "shell/prompts.h"
#include "shell/t_nastavenia.h"

#include "assets/pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>

namespace zorvan {

namespace {

// QLabel::font returns a copy, so the changed font only takes effect through setFont.
void setBold(QLabel* label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace

// Board planes are not created here; addPlane later puts them into m_boards, left of the player
// rows.
TPiskvor::TPiskvor(ClientContext& context, int gameKind, QWidget* parent)
    : TBasicChild(context, parent), m_feature(&GamesFeature::install(context))
{
    setObjectName(QStringLiteral("TPiskvor"));
    setWindowTitle(ActivityName(gameKind));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The kind is kept in the match state before any match starts, because StartMatch and record()
    // read it from there.
    m_match.GameKind = quint8(gameKind);

    m_body = new QWidget(this);
    auto* outer = new QHBoxLayout(m_body);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(8);
    m_boards = new QHBoxLayout;
    m_boards->setSpacing(6);
    outer->addLayout(m_boards);

    // Each side on one row: picture, label, clock. Compact enough for the cube's low window.
    auto* side = new QGridLayout;
    side->setHorizontalSpacing(6);
    side->setVerticalSpacing(4);
    auto player = [&](int row, QLabel*& image, QLabel*& label, QLabel*& clock, const char* imageName,
                      const char* labelName, const char* clockName) {
        image = new QLabel(m_body);
        image->setObjectName(QString::fromLatin1(imageName));
        image->setFixedSize(32, 32);
        label = new QLabel(m_body);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setMinimumWidth(100);
        // "Víťazom je" and a ten-letter nick do not fit beside the board on one line.
        label->setWordWrap(true);
        clock = new QLabel(m_body);
        clock->setObjectName(QString::fromLatin1(clockName));
        clock->setMinimumWidth(44);
        clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        side->addWidget(image, row, 0);
        side->addWidget(label, row, 1);
        side->addWidget(clock, row, 2);
    };
    // Row 0 is the first side and row 1 the second. m_label3 and m_label4 are the clocks, and
    // showTurn and refreshClockLabels rely on this pairing (m_label3 shows Clock[1], m_label4
    // shows Clock[0]).
    player(0, m_image1, m_label1, m_label3, "Image1", "Label1", "Label3");
    player(1, m_image3, m_label5, m_label4, "Image3", "Label5", "Label4");
    // What the match waits for: the connection, or an opponent who lost it.
    m_status = new QLabel(m_body);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setWordWrap(true);
    m_status->setMaximumWidth(180);
    m_status->hide();
    // The status spans all three columns, and the stretch on its row pushes the complaint button
    // to the bottom.
    side->addWidget(m_status, 2, 0, 1, 3);
    side->setRowStretch(2, 1);
    m_stazuj = new QPushButton(QStringLiteral("Sťažnosť"), m_body);
    m_stazuj->setObjectName(QStringLiteral("StazujBtn"));
    // Visible only when the lowest bit of the member's options is set.
    m_stazuj->setVisible(context.MemberRecord.options() & 1);
    connect(m_stazuj, &QPushButton::clicked, this, &TPiskvor::StazujBtnClick);
    side->addWidget(m_stazuj, 3, 0, 1, 3);
    outer->addLayout(side);
    setWidget(m_body);

    // Each tick shows one queued highlight and counts the clocks (Timer1Timer). With manualClocks
    // set, the timer is left stopped here.
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (!m_feature->manualClocks)
        m_timer1.start();
    // The window leaves the feature's list on close, and again in the destructor. Both calls check
    // m_feature first.
    connect(this, &TBasicChild::closed, this, [this] {
        if (m_feature)
            m_feature->RemoveGameWindow(this);
    });
    // If the resume wait runs out while the match is still held, the match ends as interrupted.
    m_resumeWait.setSingleShot(true);
    connect(&m_resumeWait, &QTimer::timeout, this, [this] {
        if (m_held)
            endInterrupted();
    });
}

TPiskvor::~TPiskvor()
{
    if (m_feature)
        m_feature->RemoveGameWindow(this);
}

GamesFeature& TPiskvor::feature() const
{
    return *m_feature;
}

// Returns null for an index outside 0..kPlanes-1 or for a plane never added.
BoardView* TPiskvor::planeView(int index) const
{
    return index >= 0 && index < kPlanes ? m_planes[index] : nullptr;
}

// The tag is both the slot in m_planes and the plane index passed to the painter and press
// handlers. The view reads its grid lazily through plane(tag), so a rules object set after this
// call is still shown.
BoardView* TPiskvor::addPlane(int tag, int cellSize)
{
    if (tag < 0 || tag >= kPlanes)
        return nullptr;
    auto* view = new BoardView(
        tag, cellSize, [this, tag] { return plane(tag); }, m_body);
    view->setCellPainter(
        [this, tag](QPainter& p, int c, int r, const QRect& rect) { HraciPlanDrawCell(p, tag, c, r, rect); });
    view->setPress([this](int t, Qt::MouseButton b, QPoint pos) { HraciPlanMouseDown(t, b, pos); });
    m_boards->addWidget(view, 0, Qt::AlignTop);
    m_planes[tag] = view;
    return view;
}

void TPiskvor::showEvent(QShowEvent* event)
{
    TBasicChild::showEvent(event);
    // The frame's title bar is known only once the window sits in the MDI area: size it again there.
    if (!m_sizedInArea) {
        m_sizedInArea = true;
        finishLayout(m_layoutMaxHeight);
    }
}

// Fixes the body at its size hint and the window at body plus frame. Example: body 400×300, frame
// 4, title 22 gives 408×326, and a maxHeight of 320 cuts that to 408×320. A maxHeight of 0 or less
// means no cap.
void TPiskvor::finishLayout(int maxHeight)
{
    m_layoutMaxHeight = maxHeight;
    m_body->setFixedSize(m_body->sizeHint());
    // The frame around the body: the title bar and the borders of a sub-window.
    QStyleOptionTitleBar option;
    option.initFrom(this);
    const int frame = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
    QSize size = m_body->size() + QSize(2 * frame, title + frame);
    if (maxHeight > 0)
        size.setHeight(qMin(size.height(), maxHeight));
    setFixedSize(size);
}

// The flip is stored in the match state and pushed to every plane already added.
void TPiskvor::setPlaneFlipped(bool flipped)
{
    m_match.Flipped = flipped;
    for (BoardView* v : m_planes)
        if (v)
            v->setFlipped(flipped);
}

void TPiskvor::refreshBoards()
{
    for (BoardView* v : m_planes)
        if (v)
            v->update();
}

QByteArray TPiskvor::ownNick() const
{
    return context().nick();
}

qint16 TPiskvor::ownPicture() const
{
    return context().MemberRecord.picture();
}

void TPiskvor::setPicture(QLabel* image, qint16 picture)
{
    image->setPixmap(memberPicture(picture, 32));
    image->show();
}

void TPiskvor::HraciPlanDrawCell(QPainter&, int, int, int, const QRect&) {}

void TPiskvor::setRules(std::unique_ptr<BoardRules> rules)
{
    m_rules = std::move(rules);
}

const CellGrid* TPiskvor::plane(int index) const
{
    return m_rules ? m_rules->planeAt(index) : nullptr;
}

QList<QByteArray> TPiskvor::DumpBoard() const
{
    return m_rules ? m_rules->DumpBoard() : QList<QByteArray>();
}

// piece is in and out: the rules may change the move's piece, which is written back only when the
// move is accepted. A refusal text is shown even when ok is true.
bool TPiskvor::CanMove(quint8 columnByte, quint8 row, quint8& piece)
{
    if (!m_rules)
        return false;
    BoardMove move{columnByte, row, piece};
    QString refusal;
    const bool ok = m_rules->CanMove(move, m_match.ownSide(), &refusal);
    // A click may have changed the board (a piece picked up or put back).
    refreshBoards();
    if (!refusal.isEmpty())
        context().prompts().message(refusal);
    if (ok)
        piece = move.piece;
    return ok;
}

// A refused opponent move only records its reason for OpponentMoveRefused, and an own refusal
// stays silent during a replay. On success MoveMade is set, which enables the complaint, and
// forced cells are queued for Timer1Timer. The moved cell is marked before the winner check.
bool TPiskvor::ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side)
{
    if (!m_rules)
        return false;
    const BoardMoveResult result = m_rules->ApplyMove(BoardMove{columnByte, row, piece}, side);
    if (!result.applied) {
        refreshBoards();
        // A received move is answered after its turn has passed (OpponentMoveRefused).
        if (side != m_match.ownSide())
            noteRefusal(result.refusal);
        else if (!result.refusal.isEmpty() && !m_replaying)
            context().prompts().message(result.refusal);
        return false;
    }
    m_match.MoveMade = true;
    for (const GridCell& cell : result.pending)
        m_match.addPending(quint8(cell.column), quint8(cell.row));
    MarkCell(result.columnByte, result.row);
    // MarkCell just above may already have ended the match. The GameOver guard in endForWinner
    // keeps this second check from ending it twice.
    endForWinner(result.winner);
    return true;
}

// Returns when there is no winner or the match has already ended. Otherwise the winning side ends
// its own window, and the other side goes through ReportEnd, which sends the end report.
void TPiskvor::endForWinner(int winner)
{
    if (winner == BoardRules::kNoWinner || m_match.GameOver)
        return;
    // The winner ends its own window; the other side reports the loss.
    if (winner == m_match.ownSide())
        EndMatch(ownNick(), QStringLiteral("si vyhral"), ownPicture());
    else
        ReportEnd();
}

void TPiskvor::StartMatch(const QByteArray& text)
{
    const std::optional<MatchState::StartInfo> info = MatchState::parseStart(text);
    // Start text that does not parse is ignored, and the window stays as it was.
    if (!info)
        return;
    m_match.start(*info);
    // SetupClock runs before fillClocks, so any Allowance it sets for the variant is already in
    // place.
    SetupClock();
    m_match.fillClocks();

    const int kind = m_match.GameKind;
    const QByteArray own = ownNick();
    const QString firstNick = fromCp1250(m_match.IAmFirst ? own : m_match.OpponentNick);
    const QString secondNick = fromCp1250(m_match.IAmFirst ? m_match.OpponentNick : own);
    setWindowTitle(ActivityName(kind) + QLatin1Char('-') + VariantName(kind, m_match.Variant) +
                   QLatin1Char(' ') + FirstSideMarker(kind) + firstNick + QLatin1Char(':') + secondNick +
                   SecondSideMarker(kind));
    // Side 1 is the first side, which matches showTurn, where sideToMove()==1 bolds the upper row.
    m_label1->setText(SideLabel(kind, 1) + QLatin1Char(':') + firstNick);
    m_label5->setText(SideLabel(kind, 0) + QLatin1Char(':') + secondNick);
    setPicture(m_image1, m_match.IAmFirst ? ownPicture() : m_match.OpponentPicture);
    setPicture(m_image3, m_match.IAmFirst ? m_match.OpponentPicture : ownPicture());
    m_label5->show();
    showTurn();
    refreshClockLabels();
    // A minimized window is restored; otherwise it is made the active sub-window.
    if (isMinimized())
        showNormal();
    else if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}

// Variants 1 and 3 set Allowance to 300 and return true, variant 2 sets 120 and returns false, and
// any other variant keeps Allowance and returns true. SwitchTurn passes the result to switchTurn.
bool TPiskvor::SetupClock()
{
    switch (m_match.Variant) {
    case 1:
    case 3:
        m_match.Allowance = 300;
        return true;
    case 2:
        m_match.Allowance = 120;
        return false;
    default:
        return true;
    }
}

// Three paths: a server signal (nick plus a byte 0 or 1), a move from a replay that may belong to
// either member, or a live opponent move.
void TPiskvor::OpponentMove(const QByteArray& text)
{
    if (takeSignal(text))
        return;
    if (m_replaying) {
        // The longer nick first: "Jano" is not a move of "Jan".
        const QByteArray own = ownNick();
        const QByteArray& other = m_match.OpponentNick;
        // Example: own "Jan", opponent "Jano". ownFirst is 3>=4, false, so pass 0 tries "Jano"
        // first. Tried the other way, "Jano…" would start with "Jan" and be taken for an own move.
        const bool ownFirst = own.size() >= other.size();
        for (int pass = 0; pass < 2; ++pass) {
            const bool mine = (pass == 0) == ownFirst;
            const QByteArray& nick = mine ? own : other;
            // At least two bytes must follow the nick. ReplayMove itself needs three and ignores
            // anything shorter.
            if (nick.isEmpty() || !text.startsWith(nick) || text.size() < nick.size() + 2)
                continue;
            const int side = mine ? m_match.ownSide() : m_match.opponentSide();
            const QByteArray rest = text.mid(nick.size());
            // A log entry is the side byte followed by the move text after the nick, the same
            // layout record() splits.
            m_moveLog.append(char(side) + rest);
            ReplayMove(side, rest);
            return;
        }
        return;
    }
    // Live moves are dropped while this connection is held or the opponent is away.
    if (m_held || m_opponentAway)
        return;
    const std::optional<MatchState::ReceivedMove> move = m_match.parseOpponentMove(text);
    if (!move)
        return;
    // The move is logged before it is applied, so refused moves are also in the record, just as a
    // replay passes the turn for them.
    m_moveLog.append(char(m_match.opponentSide()) + text.mid(m_match.OpponentNick.size()));
    if (!ApplyMove(move->columnByte, move->row, move->piece, m_match.opponentSide())) {
        // The board stays as it was, but the turn passes as the mover's client passed it:
        // otherwise both sides would wait for each other and only the clocks could end the match.
        if (m_match.GameOver)
            return;
        // With pending cells left, the turn passes later, when Timer1Timer shows the last one.
        if (m_match.PendingCount() == 0) {
            SwitchTurn();
            if (move->clock) {
                m_match.Clock[m_match.opponentSide()] = *move->clock;
                refreshClockLabels();
            }
        }
        OpponentMoveRefused();
        return;
    }
    if (m_match.PendingCount() == 0 && !m_match.GameOver) {
        SwitchTurn();
        if (move->clock) {
            m_match.Clock[m_match.opponentSide()] = *move->clock;
            refreshClockLabels();
        }
    }
}

// Same test as the start of takeSignal: the last byte is 0 or 1 and the rest is one of the two
// nicks.
bool TPiskvor::isServerSignal(const QByteArray& text) const
{
    if (text.isEmpty() || quint8(text.back()) > 1)
        return false;
    const QByteArray nick = text.left(text.size() - 1);
    return !nick.isEmpty() && (nick == ownNick() || nick == m_match.OpponentNick);
}

// Returns true when the text was a signal and is consumed. After the match ends, or before it
// starts, signals for either nick are swallowed. Own "1" during a replay ends the replay. Outside
// replay and hold, an opponent "0" marks them away and a "1" marks them back.
bool TPiskvor::takeSignal(const QByteArray& text)
{
    if (text.isEmpty() || quint8(text.back()) > 1)
        return false;
    const QByteArray nick = text.left(text.size() - 1);
    const bool goOn = text.back() == 1;
    if (m_match.GameOver || m_match.GameNumber == 0)
        return nick == ownNick() || nick == m_match.OpponentNick;
    if (nick == ownNick() && goOn && m_replaying) {
        endReplay();
        return true;
    }
    if (nick != m_match.OpponentNick || m_replaying || m_held)
        return nick == ownNick();
    m_opponentAway = !goOn;
    // The server's line just before named how long it waits; the status counts it down.
    const int announced = m_feature ? m_feature->announcedAwaySeconds() : 0;
    // Example: an announced 30 s gives a deadline 30000 ms from now. The deadline is 0 when the
    // opponent is back or no wait was announced.
    m_awayUntilMs = m_opponentAway && announced > 0 ? QDateTime::currentMSecsSinceEpoch() + qint64(announced) * 1000 : 0;
    showStatus(m_opponentAway ? awayStatus() : QString());
    return true;
}

// rest is column byte, row, piece, then optional decimal clock digits; for example three bytes
// then "287" sets that side's clock to 287. A non-numeric tail leaves the clock alone. Pending
// cells are shown at once instead of one per tick, and the turn passes whether or not the move
// applied.
void TPiskvor::ReplayMove(int side, const QByteArray& rest)
{
    if (m_match.GameOver || rest.size() < 3)
        return;
    bool ok = true;
    const QByteArray digits = rest.mid(3);
    const qint32 clock = digits.isEmpty() ? -1 : digits.toInt(&ok);
    const bool applied = ApplyMove(quint8(rest[0]), quint8(rest[1]), quint8(rest[2]), side);
    // The forced tiles were shown to both players long ago.
    while (const std::optional<GridCell> cell = m_match.takePending())
        MarkCell(quint8(cell->column), quint8(cell->row));
    if (m_match.GameOver)
        return;
    // A refused move passed the turn all the same when it was played.
    Q_UNUSED(applied);
    SwitchTurn();
    if (ok && clock >= 0)
        m_match.Clock[side] = clock;
    refreshClockLabels();
}

// held is the window the connection was lost in. Its move count and clocks are kept for comparison
// in endReplay.
void TPiskvor::beginReplay(const TPiskvor* held)
{
    m_replaying = true;
    m_moveLog.clear();
    if (held) {
        m_heldMoves = int(held->moveLog().size());
        m_heldClock[0] = held->match().Clock[0];
        m_heldClock[1] = held->match().Clock[1];
    }
    showStatus(waitingText());
}

// Clocks come back from the held window only when the replay rebuilt exactly as many moves.
// m_heldMoves is -1 when there was no held window, which never equals a log size.
void TPiskvor::endReplay()
{
    m_replaying = false;
    // The window the connection was lost in knew the clocks to the second; the moves only tell
    // what each mover had left.
    if (m_heldMoves == int(m_moveLog.size())) {
        m_match.Clock[0] = m_heldClock[0];
        m_match.Clock[1] = m_heldClock[1];
    }
    m_heldMoves = -1;
    showStatus(QString());
    showTurn();
    refreshClockLabels();
}

void TPiskvor::showStatus(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

// Uses the reason noted by ApplyMove, or a general text, then clears it so a later refusal does
// not reuse it.
void TPiskvor::OpponentMoveRefused()
{
    context().prompts().message(m_refusal.isEmpty() ? QStringLiteral("Neprípustný ťah") : m_refusal);
    m_refusal.clear();
}

// Any marked cell cancels a pending draw offer.
int TPiskvor::markOnBoard(quint8 columnByte, quint8 row)
{
    const int winner = m_rules ? m_rules->MarkCell(columnByte, row) : BoardRules::kNoWinner;
    m_match.DrawOffer = 0;
    refreshBoards();
    return winner;
}

void TPiskvor::MarkCell(quint8 columnByte, quint8 row)
{
    endForWinner(markOnBoard(columnByte, row));
}

void TPiskvor::HraciPlanMouseDown(int planeTag, Qt::MouseButton button, QPoint pos)
{
    if (button == Qt::MiddleButton)
        return;
    BoardView* view = planeView(planeTag);
    int column = 0;
    int row = 0;
    if (!view || !view->cellAt(pos, column, row))
        return;
    // The plane sits above the column: plane 1, column 5 gives 1*32+5 = 37.
    const quint8 columnByte = quint8(planeTag * 32 + column);
    // Highlights still queued belong to the move just made: the turn has not passed yet.
    if (m_match.GameNumber == 0 || !m_match.MyTurn || m_match.GameOver || m_match.PendingCount() > 0 ||
        m_held || m_replaying || m_opponentAway)
        return;
    // The same checks run again after CanMove, compared against this game number, because CanMove
    // may open a question while the session goes on.
    const qint32 number = m_match.GameNumber;
    if (!CanMove(columnByte, quint8(row), m_match.MovePiece))
        return;
    // CanMove may have asked the member (a promotion); the match may have ended meanwhile.
    if (m_match.GameNumber != number || !m_match.MyTurn || m_match.GameOver || m_match.PendingCount() > 0 ||
        m_held || m_replaying || m_opponentAway)
        return;
    // The move is logged without the nick and sent before it is applied locally.
    const QByteArray text = m_match.moveText(ownNick(), columnByte, quint8(row));
    m_moveLog.append(char(m_match.ownSide()) + text.mid(ownNick().size()));
    PayloadWriter w;
    w.WriteStr(text);
    context().QueuePacketAs(Msg::Matboj, m_match.GameNumber, w.take());
    ApplyMove(columnByte, quint8(row), m_match.MovePiece, m_match.ownSide());
    // With highlights still queued, Timer1Timer passes the turn after the last one.
    if (m_match.PendingCount() == 0 && !m_match.GameOver)
        SwitchTurn();
}

void TPiskvor::SwitchTurn()
{
    // SetupClock runs on every switch, so the variant's Allowance is set again each turn.
    m_match.switchTurn(SetupClock());
    showTurn();
    refreshClockLabels();
}

void TPiskvor::showTurn()
{
    const bool first = m_match.sideToMove() == 1;
    setBold(m_label1, first);
    setBold(m_label3, first);
    setBold(m_label5, !first);
    setBold(m_label4, !first);
}

// m_label3 shows side 1 and m_label4 side 0, each followed by its clock note if there is one.
void TPiskvor::refreshClockLabels()
{
    auto text = [this](int i) {
        QString t = ClockText(i);
        if (!m_match.ClockNote[i].isEmpty())
            t += QLatin1Char(' ') + fromCp1250(m_match.ClockNote[i]);
        return t;
    };
    m_label3->setText(text(1));
    m_label4->setText(text(0));
    // Time nearly out shows in red while the match runs.
    for (const auto& [label, i] : {std::pair{m_label3, 1}, std::pair{m_label4, 0}}) {
        const bool hurry = m_match.playing() && m_match.Clock[i] < kHurrySeconds;
        const QString style = hurry ? QStringLiteral("color: #c00000;") : QString();
        // The style sheet is set only when it changes, not on every one-second refresh.
        if (label->styleSheet() != style)
            label->setStyleSheet(style);
    }
}

// One queued highlight per tick, so forced cells appear a second apart, and the turn passes after
// the last one if the match goes on. The away countdown updates even while the clocks stand.
void TPiskvor::Timer1Timer()
{
    if (const std::optional<GridCell> cell = m_match.takePending()) {
        MarkCell(quint8(cell->column), quint8(cell->row));
        if (m_match.PendingCells.isEmpty() && !m_match.GameOver)
            SwitchTurn();
    }
    if (m_match.GameOver || m_match.GameNumber == 0)
        return;
    // Both clocks stand while the match waits for a connection.
    if (m_opponentAway && m_awayUntilMs != 0)
        showStatus(awayStatus());
    if (m_held || m_replaying || m_opponentAway)
        return;
    const bool ownTimeOut = m_match.tickClock();
    refreshClockLabels();
    const qint32 own = m_match.Clock[m_match.ownSide()];
    // Beeps only on own turn with own time between 1 and kHurrySeconds-1, and only when sound and
    // the settings allow it.
    if (m_match.MyTurn && !ownTimeOut && own > 0 && own < kHurrySeconds && context().alertSound &&
        TNastavenia::clockTick(context())) {
        ++m_hurryTicks;
        QApplication::beep();
    }
    if (ownTimeOut)
        ReportEnd();
}

void TPiskvor::ReportEnd()
{
    reportEnd(false);
}

// When held online, the report waits for the next login and stays valid for the rest of the resume
// wait, rounded up. Example: 4500 ms left gives 5 s, and an inactive timer (-1) gives 1 s. A
// view-only window sends nothing. clockRule goes to reportOutcome, and closeEvent passes true.
void TPiskvor::reportEnd(bool clockRule)
{
    // Off line the report would be lost and the server would resume the match at the next login:
    // it goes out with that login instead.
    if (m_held && !m_viewOnly && m_feature)
        m_feature->keepResignation(m_match.GameNumber, m_match.endPayload(),
                                   qMax(0, m_resumeWait.remainingTime()) / 1000 + 1);
    else if (!m_viewOnly)
        context().QueuePacket(Msg::KoniecMatboj, m_match.endPayload());
    switch (m_match.reportOutcome(clockRule)) {
    case MatchState::EndOutcome::Won:
        EndMatch(ownNick(), QStringLiteral("si vyhral"), ownPicture());
        break;
    case MatchState::EndOutcome::Lost:
        EndMatch(m_match.OpponentNick, QStringLiteral("si prehral"), m_match.OpponentPicture);
        break;
    case MatchState::EndOutcome::Draw:
        EndMatch(QByteArray(), QStringLiteral("skončil remízou"), 0);
        break;
    }
}

void TPiskvor::EndMatch(const QByteArray& winner, const QString& reason, qint16 picture)
{
    // The end state is set first, so the MarkCell calls below reach endForWinner after the match
    // is already over.
    m_match.end();
    // Whatever the match waited for is over: the server ended it (the opponent gave up while this
    // connection was lost, a complaint) or this member did.
    if (m_held || m_opponentAway) {
        m_held = false;
        m_relogged = false;
        m_opponentAway = false;
        m_awayUntilMs = 0;
        m_resumeWait.stop();
        showStatus(QString());
    }
    // Highlights still queued are shown at once, so both members see the position that decided.
    while (const std::optional<GridCell> cell = m_match.takePending())
        MarkCell(quint8(cell->column), quint8(cell->row));
    // Result windows refresh only if this window was still listed, the match was real, and the
    // window is not view-only.
    const bool listed = m_feature->RemoveGameWindow(this);
    if (listed && m_match.GameNumber != 0 && !m_viewOnly)
        m_feature->RefreshResultWindows();
    if (m_match.GameNumber == 0)
        return;
    // Without a winner, the reason decides: "skončil remízou" contains "remíz" and is kept as a
    // draw, and anything else as a complaint.
    if (!winner.isEmpty())
        keepRecord(winner == ownNick() ? MatchRecord::Result::Won : MatchRecord::Result::Lost);
    else
        keepRecord(reason.contains(QStringLiteral("remíz")) ? MatchRecord::Result::Draw
                                                             : MatchRecord::Result::Complaint);
    m_image3->hide();
    m_label5->hide();
    setBold(m_label1, true);
    if (!winner.isEmpty()) {
        m_label1->setText(QStringLiteral("Víťazom je ") + fromCp1250(winner));
        setPicture(m_image1, picture);
    } else {
        m_label1->setText(QStringLiteral("Súboj ") + reason);
        m_image1->hide();
    }
    m_timer1.stop();
    if (!m_viewOnly)
        context().prompts().message(QStringLiteral("Tento súboj ") + reason);
}

// Setting replaying keeps live clicks and own refusal messages off. Stopping the timer freezes
// both clocks.
void TPiskvor::setViewOnly()
{
    m_viewOnly = true;
    m_replaying = true;
    m_timer1.stop();
    m_stazuj->hide();
    // The game's own buttons (draw offer, turning the board) belong to a match being played.
    for (QAbstractButton* b : m_body->findChildren<QAbstractButton*>())
        b->setEnabled(false);
}

MatchRecord TPiskvor::record(MatchRecord::Result result) const
{
    MatchRecord r;
    r.kind = m_match.GameKind;
    r.variant = m_match.Variant;
    r.number = m_match.GameNumber;
    r.ownFirst = m_match.IAmFirst;
    r.ownNick = ownNick();
    r.ownPicture = ownPicture();
    r.opponentNick = m_match.OpponentNick;
    r.opponentPicture = m_match.OpponentPicture;
    r.ended = QDateTime::currentDateTime();
    r.result = result;
    // Entries holding only the side byte are skipped, and at most kMaxMoves moves are kept.
    for (const QByteArray& entry : m_moveLog)
        if (entry.size() > 1 && r.moves.size() < MatchRecord::kMaxMoves)
            r.moves.append({quint8(entry[0]), entry.mid(1)});
    return r;
}

void TPiskvor::keepRecord(MatchRecord::Result result)
{
    // m_recorded keeps one record per window, even when several end paths run. View-only windows,
    // windows without a game number and matches without an opponent nick keep none.
    if (m_recorded || m_viewOnly || m_match.GameNumber == 0 || m_match.OpponentNick.isEmpty())
        return;
    m_recorded = true;
    // A record that cannot be written is lost alone; the match itself is over either way.
    const MatchRecord r = record(result);
    MatchRecordFile::append(context().nickDir(), r);
    MatchRecorded(r);
}

QString TPiskvor::interruptedText()
{
    return QStringLiteral("Súboj bol prerušený, spojenie so serverom sa stratilo");
}

QString TPiskvor::waitingText()
{
    return QStringLiteral("Čakám na obnovenie spojenia…");
}

QString TPiskvor::awayStatus() const
{
    if (m_awayUntilMs == 0)
        return opponentAwayText();
    // Rounds up: 1500 ms left gives (1500+999)/1000 = 2 s, and a past deadline gives 0.
    const qint64 left = qMax<qint64>(0, (m_awayUntilMs - QDateTime::currentMSecsSinceEpoch() + 999) / 1000);
    return opponentAwayText(int(left));
}

QString TPiskvor::opponentAwayText(int seconds)
{
    return QStringLiteral("Súper stratil spojenie, čakám naň %1 s").arg(seconds);
}

QString TPiskvor::opponentAwayText()
{
    return QStringLiteral("Súper stratil spojenie, čakám naň…");
}

void TPiskvor::connectionLost()
{
    if (m_match.GameOver)
        return;
    // The match is held only when the feature announces a resume wait and a live match runs. The
    // timer starts only on the first loss, so repeated losses do not extend it.
    if (m_match.GameNumber != 0 && !m_replaying && m_feature && m_feature->resumeWaitSeconds > 0) {
        // The server holds the match for a while: the clocks stand until it is back.
        if (!m_held) {
            m_held = true;
            m_resumeWait.start(m_feature->resumeWaitSeconds * 1000);
        }
        m_relogged = false;
        m_opponentAway = false;
        showStatus(waitingText());
        return;
    }
    endInterrupted();
}

void TPiskvor::connectionResumed()
{
    // Marks that the login came back while the match is held. connectionLost and EndMatch clear
    // it.
    if (m_held)
        m_relogged = true;
}

void TPiskvor::endInterrupted()
{
    if (m_match.GameOver)
        return;
    m_held = false;
    m_replaying = false;
    m_resumeWait.stop();
    showStatus(QString());
    m_match.end();
    // Queued highlights are dropped instead of shown, and the record keeps the result Interrupted.
    m_match.PendingCells.clear();
    m_timer1.stop();
    m_feature->RemoveGameWindow(this);
    keepRecord(MatchRecord::Result::Interrupted);
    m_image3->hide();
    m_label5->hide();
    m_image1->hide();
    setBold(m_label1, true);
    m_label1->setText(interruptedText());
    // The caption no longer offers the board to anyone.
    if (m_match.GameNumber == 0)
        setWindowTitle(windowTitle().section(QStringLiteral(" - "), 0, 0) + QStringLiteral(" - ") +
                       QStringLiteral("prerušený"));
}

void TPiskvor::StazujBtnClick()
{
    // A complaint needs a game number and at least one move made. If SendComplaint fails, nothing
    // changes.
    if (m_match.GameNumber == 0 || !m_match.MoveMade)
        return;
    const QByteArray nick = ownNick();
    const QByteArray header =
        Complaint::HeaderLine(nick, context().PictureText, QDateTime::currentDateTime());
    const QList<QByteArray> body =
        Complaint::BodyLines(toCp1250(windowTitle()), nick, DumpBoard(), toCp1250(m_label1->text()));
    if (!m_feature->SendComplaint(m_match.GameNumber, header, body))
        return;
    if (m_match.GameOver) // the match ended while the form was open; the complaint still went out
        return;
    // The match is marked over and the window closes quietly, so closeEvent neither asks about
    // resigning nor reports an end.
    m_match.GameOver = true;
    keepRecord(MatchRecord::Result::Complaint);
    if (m_feature->RemoveGameWindow(this))
        m_feature->RefreshResultWindows();
    m_closeQuietly = true;
    close();
}

void TPiskvor::closeQuietly()
{
    // The hold is dropped and the match marked over, so closeEvent accepts without asking or
    // reporting.
    m_held = false;
    m_resumeWait.stop();
    m_match.GameOver = true;
    m_closeQuietly = true;
    close();
}

void TPiskvor::closeEvent(QCloseEvent* event)
{
    if (m_closeQuietly || m_match.GameOver) {
        event->accept();
        return;
    }
    // The resign question comes only while a game runs and the clock of the side to move is not
    // zero. Answering no cancels the close and clears ClosingAll. Every other path reports the end
    // with the clock rule.
    if (m_match.GameNumber != 0 && m_match.Clock[m_match.sideToMove()] != 0) {
        if (!context().prompts().question(QStringLiteral("Vzdávaš sa ?"))) {
            event->ignore();
            context().ClosingAll = false;
            return;
        }
        // The session ran on while the question was open: a match that ended meanwhile was
        // already reported by whoever lost it.
        if (m_match.GameOver) {
            event->accept();
            return;
        }
    }
    reportEnd(true);
    event->accept();
}

} // namespace zorvan
