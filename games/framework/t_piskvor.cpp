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

#include "assets/pictures.h"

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

void setBold(QLabel* label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace

TPiskvor::TPiskvor(ClientContext& context, int gameKind, QWidget* parent)
    : TBasicChild(context, parent), m_feature(&GamesFeature::install(context))
{
    setObjectName(QStringLiteral("TPiskvor"));
    setWindowTitle(ActivityName(gameKind));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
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
    player(0, m_image1, m_label1, m_label3, "Image1", "Label1", "Label3");
    player(1, m_image3, m_label5, m_label4, "Image3", "Label5", "Label4");
    side->setRowStretch(2, 1);
    m_stazuj = new QPushButton(QStringLiteral("Sťažnosť"), m_body);
    m_stazuj->setObjectName(QStringLiteral("StazujBtn"));
    m_stazuj->setVisible(context.MemberRecord.options() & 1);
    connect(m_stazuj, &QPushButton::clicked, this, &TPiskvor::StazujBtnClick);
    side->addWidget(m_stazuj, 3, 0, 1, 3);
    outer->addLayout(side);
    setWidget(m_body);

    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (!m_feature->manualClocks)
        m_timer1.start();
    connect(this, &TBasicChild::closed, this, [this] {
        if (m_feature)
            m_feature->RemoveGameWindow(this);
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

BoardView* TPiskvor::planeView(int index) const
{
    return index >= 0 && index < kPlanes ? m_planes[index] : nullptr;
}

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
        else if (!result.refusal.isEmpty())
            context().prompts().message(result.refusal);
        return false;
    }
    m_match.MoveMade = true;
    for (const GridCell& cell : result.pending)
        m_match.addPending(quint8(cell.column), quint8(cell.row));
    MarkCell(result.columnByte, result.row);
    endForWinner(result.winner);
    return true;
}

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
    if (!info)
        return;
    m_match.start(*info);
    SetupClock();
    m_match.fillClocks();

    const int kind = m_match.GameKind;
    const QByteArray own = ownNick();
    const QString firstNick = fromCp1250(m_match.IAmFirst ? own : m_match.OpponentNick);
    const QString secondNick = fromCp1250(m_match.IAmFirst ? m_match.OpponentNick : own);
    setWindowTitle(ActivityName(kind) + QLatin1Char('-') + VariantName(kind, m_match.Variant) +
                   QLatin1Char(' ') + FirstSideMarker(kind) + firstNick + QLatin1Char(':') + secondNick +
                   SecondSideMarker(kind));
    m_label1->setText(SideLabel(kind, 1) + QLatin1Char(':') + firstNick);
    m_label5->setText(SideLabel(kind, 0) + QLatin1Char(':') + secondNick);
    setPicture(m_image1, m_match.IAmFirst ? ownPicture() : m_match.OpponentPicture);
    setPicture(m_image3, m_match.IAmFirst ? m_match.OpponentPicture : ownPicture());
    m_label5->show();
    showTurn();
    refreshClockLabels();
    if (isMinimized())
        showNormal();
    else if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}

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

void TPiskvor::OpponentMove(const QByteArray& text)
{
    const std::optional<MatchState::ReceivedMove> move = m_match.parseOpponentMove(text);
    if (!move)
        return;
    if (!ApplyMove(move->columnByte, move->row, move->piece, m_match.opponentSide())) {
        // The board stays as it was, but the turn passes as the mover's client passed it:
        // otherwise both sides would wait for each other and only the clocks could end the match.
        if (m_match.GameOver)
            return;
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

void TPiskvor::OpponentMoveRefused()
{
    context().prompts().message(m_refusal.isEmpty() ? QStringLiteral("Neprípustný ťah") : m_refusal);
    m_refusal.clear();
}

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
    const quint8 columnByte = quint8(planeTag * 32 + column);
    // Highlights still queued belong to the move just made: the turn has not passed yet.
    if (m_match.GameNumber == 0 || !m_match.MyTurn || m_match.GameOver || m_match.PendingCount() > 0)
        return;
    const qint32 number = m_match.GameNumber;
    if (!CanMove(columnByte, quint8(row), m_match.MovePiece))
        return;
    // CanMove may have asked the member (a promotion); the match may have ended meanwhile.
    if (m_match.GameNumber != number || !m_match.MyTurn || m_match.GameOver || m_match.PendingCount() > 0)
        return;
    PayloadWriter w;
    w.WriteStr(m_match.moveText(ownNick(), columnByte, quint8(row)));
    context().QueuePacketAs(Msg::Matboj, m_match.GameNumber, w.take());
    ApplyMove(columnByte, quint8(row), m_match.MovePiece, m_match.ownSide());
    if (m_match.PendingCount() == 0 && !m_match.GameOver)
        SwitchTurn();
}

void TPiskvor::SwitchTurn()
{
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
}

void TPiskvor::Timer1Timer()
{
    if (const std::optional<GridCell> cell = m_match.takePending()) {
        MarkCell(quint8(cell->column), quint8(cell->row));
        if (m_match.PendingCells.isEmpty() && !m_match.GameOver)
            SwitchTurn();
    }
    if (m_match.GameOver || m_match.GameNumber == 0)
        return;
    const bool ownTimeOut = m_match.tickClock();
    refreshClockLabels();
    if (ownTimeOut)
        ReportEnd();
}

void TPiskvor::ReportEnd()
{
    reportEnd(false);
}

void TPiskvor::reportEnd(bool clockRule)
{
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
    m_match.end();
    // Highlights still queued are shown at once, so both members see the position that decided.
    while (const std::optional<GridCell> cell = m_match.takePending())
        MarkCell(quint8(cell->column), quint8(cell->row));
    const bool listed = m_feature->RemoveGameWindow(this);
    if (listed && m_match.GameNumber != 0)
        m_feature->RefreshResultWindows();
    if (m_match.GameNumber == 0)
        return;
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
    context().prompts().message(QStringLiteral("Tento súboj ") + reason);
}

QString TPiskvor::interruptedText()
{
    return QStringLiteral("Súboj bol prerušený, spojenie so serverom sa stratilo");
}

void TPiskvor::connectionLost()
{
    if (m_match.GameOver)
        return;
    m_match.end();
    m_match.PendingCells.clear();
    m_timer1.stop();
    m_feature->RemoveGameWindow(this);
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
    m_match.GameOver = true;
    if (m_feature->RemoveGameWindow(this))
        m_feature->RefreshResultWindows();
    m_closeQuietly = true;
    close();
}

void TPiskvor::closeEvent(QCloseEvent* event)
{
    if (m_closeQuietly || m_match.GameOver) {
        event->accept();
        return;
    }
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
