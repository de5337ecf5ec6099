/*
 * Builds the Hexamino window and turns mouse input into moves. Two paint boxes sit in framed
 * panels: the board, which four arrow buttons scroll, and the tray. A tray press picks a piece up,
 * board moves drag it, and the right button or the wheel turns it. A left board press encodes the
 * held piece, checks it through the base CanMove, queues it to the server and applies it locally.
 * The hand lives in m_held and m_heldAt, the scroll in m_viewX and m_viewY, and repaintAll
 * re-enables the scroll arrows before repainting both boxes.
 */
#include "t_hexamino.h"

#include "games/hexamino/hexamino_painter.h"

#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <memory>

namespace zorvan {

using namespace hexamino;

namespace {

// A plain drawing surface whose painting and mouse go to the window.
class PaintBox : public QWidget
{
public:
    // Callbacks set by the window; an unset one leaves that event unhandled.
    std::function<void(QPainter&)> paint;
    std::function<void(Qt::MouseButton, QPoint)> press;
    std::function<void(QPoint)> move;

    // WA_OpaquePaintEvent tells Qt not to erase the background first, so a paint callback has to
    // cover the whole box, as PaintBox2Paint does with fillRect.
    PaintBox(const QString& name, QSize size, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name);
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (paint)
            paint(p);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (press)
            press(e->button(), e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (move)
            move(e->position().toPoint());
    }
};

// Reference corner of each piece in the tray, in tray pixels, indexed by piece number 0..11. Entry
// 0 is drawn by PaintBox2Paint but never picked up, since the tray press loop starts at piece 1.
constexpr std::array<QPoint, kPieces> kHomePlaces = {{{2, 10},
                                                      {30, 2},
                                                      {58, 10},
                                                      {100, 2},
                                                      {2, 35},
                                                      {94, 26},
                                                      {220, 26},
                                                      {193, 10},
                                                      {134, 26},
                                                      {185, 18},
                                                      {54, 35},
                                                      {158, 18}}};

} // namespace

THexamino::THexamino(ClientContext& context, QWidget* parent) : TPiskvor(context, GameKind::Hexamino, parent)
{
    setObjectName(QStringLiteral("THexamino"));
    setWindowTitle(QStringLiteral("Hexamino"));
    // The variant is set before SetupClock and setRules, both of which read match().Variant.
    match().Variant = quint8(feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), Rules()));
    SetupClock();
    setRules(std::make_unique<HexaminoRules>(match().Variant));

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_panel7 = new QFrame(widget());
    m_panel7->setObjectName(QStringLiteral("Panel7"));
    m_panel7->setFrameShape(QFrame::StyledPanel);
    m_panel7->setFrameShadow(QFrame::Sunken);
    auto* boardBox = new QVBoxLayout(m_panel7);
    boardBox->setContentsMargins(2, 2, 2, 2);
    // Mouse tracking makes move events arrive with no button down, so a held piece follows the
    // pointer. The tray has no tracking and takes only presses.
    auto* board = new PaintBox(QStringLiteral("PaintBox1"), {kBoardWidth, kBoardHeight}, m_panel7);
    board->setMouseTracking(true);
    board->paint = [this](QPainter& p) { PaintBox1Paint(p); };
    board->press = [this](Qt::MouseButton b, QPoint pos) { PaintBox1MouseDown(b, pos); };
    board->move = [this](QPoint pos) { PaintBox1MouseMove(pos); };
    boardBox->addWidget(board);
    m_paintBox1 = board;
    column->addWidget(m_panel7);

    auto* lower = new QHBoxLayout;
    m_panel6 = new QFrame(widget());
    m_panel6->setObjectName(QStringLiteral("Panel6"));
    m_panel6->setFrameShape(QFrame::StyledPanel);
    m_panel6->setFrameShadow(QFrame::Raised);
    auto* trayBox = new QVBoxLayout(m_panel6);
    trayBox->setContentsMargins(2, 2, 2, 2);
    auto* tray = new PaintBox(QStringLiteral("PaintBox2"), {kTrayWidth, kTrayHeight}, m_panel6);
    tray->paint = [this](QPainter& p) { PaintBox2Paint(p); };
    tray->press = [this](Qt::MouseButton b, QPoint pos) { PaintBox2MouseDown(b, pos); };
    trayBox->addWidget(tray);
    m_paintBox2 = tray;
    lower->addWidget(m_panel6, 0, Qt::AlignTop);

    auto* cross = new QGridLayout;
    cross->setSpacing(0);
    // Every arrow starts disabled; only updateScrollButtons, run from repaintAll, enables them.
    auto arrow = [this](const char* name, Qt::ArrowType type, void (THexamino::*click)()) {
        auto* b = new QToolButton(widget());
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        b->setFixedSize(20, 16);
        b->setEnabled(false);
        connect(b, &QToolButton::clicked, this, click);
        return b;
    };
    m_speedUp = arrow("SpeedUp", Qt::UpArrow, &THexamino::SpeedUpClick);
    m_speedDown = arrow("SpeedDown", Qt::DownArrow, &THexamino::SpeedDownClick);
    m_speedLeft = arrow("SpeedLeft", Qt::LeftArrow, &THexamino::SpeedLeftClick);
    m_speedRight = arrow("SpeedRight", Qt::RightArrow, &THexamino::SpeedRightClick);
    cross->addWidget(m_speedUp, 0, 1);
    cross->addWidget(m_speedLeft, 1, 0);
    cross->addWidget(m_speedRight, 1, 2);
    cross->addWidget(m_speedDown, 2, 1);
    lower->addLayout(cross);
    lower->addStretch();
    column->addLayout(lower);

    // The column goes above the base window's own content, and only when that window uses a box
    // layout.
    if (auto* outer = qobject_cast<QBoxLayout*>(widget()->layout()))
        outer->insertLayout(0, column);
    // Room for "Víťazom je " and a ten-letter nick in bold once the match is over.
    Label1()->setMinimumWidth(170);
    Label5()->setMinimumWidth(170);
    finishLayout();
}

THexamino::~THexamino() = default;

QPoint THexamino::HomePlace(int piece)
{
    // qBound clamps the index, so HomePlace(-1) gives piece 0's place (2, 10) and HomePlace(20)
    // gives piece 11's (158, 18).
    return kHomePlaces[qBound(0, piece, kPieces - 1)];
}

bool THexamino::SetupClock()
{
    // 60 and 180 match the one- and three-minute totals that Rules() gives for blitz variants 2
    // and 4. An unknown variant keeps its allowance and returns true.
    switch (match().Variant) {
    case 1:
    case 3:
        match().Allowance = 300;
        return true;
    case 2:
        match().Allowance = 60;
        return false;
    case 4:
        match().Allowance = 180;
        return false;
    default:
        return true;
    }
}

QPoint THexamino::boardPoint(int column, int row) const
{
    // One horizontal view step is 20 pixels and one lattice column; one vertical step is 34 pixels
    // and two lattice rows, so boardPoint and latticeAt undo each other. With the start view (112,
    // 56), latticeAt adds (112, 112).
    return BoardPixels(column, row) - QPoint(20 * m_viewX, 34 * m_viewY);
}

QPoint THexamino::latticeAt(QPoint boardPos) const
{
    return LatticeOfPixels(boardPos) + QPoint(m_viewX, 2 * m_viewY);
}

int THexamino::heldPiece() const
{
    // Tray pieces are stored as their number and picked-up laid pieces as number + kPieces, so the
    // modulo gives the piece either way: m_held 15 gives piece 3.
    return m_held == kNothingHeld ? -1 : m_held % kPieces;
}

bool THexamino::mayAct() const
{
    return match().playing() && match().MyTurn;
}

bool THexamino::CanMove(quint8 columnByte, quint8 row, quint8& piece)
{
    const int p = heldPiece();
    if (p < 0)
        return false;
    // The lattice point comes from the arguments, not from m_heldAt; only turn and mirror come
    // from the hand, and the base CanMove then judges the encoded byte.
    piece = HexaminoRules::encode(p, Placement{columnByte, row, m_heldAt.turn, m_heldAt.mirrored});
    return TPiskvor::CanMove(columnByte, row, piece);
}

void THexamino::MarkCell(quint8 columnByte, quint8 row)
{
    m_held = kNothingHeld;
    repaintAll();
    TPiskvor::MarkCell(columnByte, row);
}

void THexamino::PaintBox1MouseDown(Qt::MouseButton button, QPoint pos)
{
    if (!mayAct())
        return;
    if (m_held != kNothingHeld) {
        // The piece sits under the pointer, even when no move was seen before the press.
        PaintBox1MouseMove(pos);
        // The right button only turns the piece a sixth on; no move is tried.
        if (button == Qt::RightButton) {
            HexaminoRules::TurnForward(m_heldAt);
            repaintAll();
            return;
        }
        const QPoint lattice = latticeAt(pos);
        // Lattice points travel as single bytes, so a point outside 0..255 cannot be a move and
        // the press is dropped.
        if (lattice.x() < 0 || lattice.x() > 255 || lattice.y() < 0 || lattice.y() > 255)
            return;
        const quint8 c = quint8(lattice.x());
        const quint8 r = quint8(lattice.y());
        quint8 piece = 0;
        // A refusal is silent and the piece stays in hand.
        if (!CanMove(c, r, piece))
            return;
        // The move is queued to the server before it is applied locally. The hand is emptied
        // first, and the turn passes only if the match is not over.
        match().MovePiece = piece;
        PayloadWriter w;
        w.WriteStr(match().moveText(ownNick(), c, r));
        context().QueuePacketAs(Msg::Matboj, GameNumber(), w.take());
        m_held = kNothingHeld;
        match().MoveMade = true;
        ApplyMove(c, r, piece, match().ownSide());
        if (!match().GameOver)
            SwitchTurn();
        return;
    }
    // With an empty hand, a board press can only lift a laid piece, and only while the rules let
    // laid pieces move.
    if (!MayMoveLaid())
        return;
    // Adding the view offset back gives unscrolled board pixels, matching the BoardPixels
    // positions tested below.
    const QPoint click = pos + QPoint(20 * m_viewX, 34 * m_viewY);
    // Pieces are tested in number order and the first hit is lifted; piece 0 is never lifted here.
    for (int p = 1; p < kPieces; ++p) {
        if (!rules().isLaid(p))
            continue;
        const Placement at = rules().placement(p);
        if (!HitPiece(p, at, BoardPixels(at.column, at.row), click, kBoardScale))
            continue;
        // The kPieces offset marks a lifted laid piece, which the board painter and
        // updateScrollButtons then treat apart.
        m_held = kPieces + p;
        const QPoint lattice = latticeAt(pos);
        // The lifted piece keeps its orientation, but its reference corner jumps to the lattice
        // point under the pointer.
        m_heldAt = Placement{lattice.x(), lattice.y(), at.turn, at.mirrored};
        repaintAll();
        return;
    }
}

void THexamino::PaintBox1MouseMove(QPoint pos)
{
    if (m_held == kNothingHeld)
        return;
    const QPoint lattice = latticeAt(pos);
    // The board is repainted only when the pointer enters another lattice point.
    if (lattice == QPoint(m_heldAt.column, m_heldAt.row))
        return;
    m_heldAt.column = lattice.x();
    m_heldAt.row = lattice.y();
    m_paintBox1->update();
}

void THexamino::PaintBox2MouseDown(Qt::MouseButton, QPoint pos)
{
    if (!mayAct())
        return;
    if (m_held != kNothingHeld) {
        // A tray piece goes home; a picked-up piece stays where it lay.
        m_held = kNothingHeld;
        repaintAll();
        return;
    }
    for (int p = 1; p < kPieces; ++p) {
        // Tray pieces are hit-tested unturned and unmirrored at their home place, at tray scale.
        if (rules().isLaid(p) || !HitPiece(p, Placement{}, HomePlace(p), pos, kTrayScale))
            continue;
        m_held = p;
        // It enters the board at the bottom, under its place in the tray, and follows the mouse.
        const QPoint lattice = latticeAt(QPoint(HomePlace(p).x(), kBoardHeight - 20));
        // A piece taken from the tray always starts at turn 0, unmirrored.
        m_heldAt = Placement{lattice.x(), lattice.y(), 0, false};
        repaintAll();
        return;
    }
}

void THexamino::FormMouseWheel(int angleDelta)
{
    // Only the sign matters: any positive delta turns one sixth forward, however large.
    if (m_held == kNothingHeld || angleDelta == 0)
        return;
    if (angleDelta > 0)
        HexaminoRules::TurnForward(m_heldAt);
    else
        HexaminoRules::TurnBack(m_heldAt);
    m_paintBox1->update();
}

void THexamino::wheelEvent(QWheelEvent* event)
{
    FormMouseWheel(event->angleDelta().y());
    // The event is accepted even with an empty hand, so Qt does not pass it on to the parent.
    event->accept();
}

void THexamino::SpeedUpClick()
{
    // Lowering m_viewY shifts the picture 34 pixels down, since boardPoint subtracts 34 × m_viewY.
    // That is why Up is checked against the lowest corner plus 34.
    --m_viewY;
    repaintAll();
}

void THexamino::SpeedDownClick()
{
    ++m_viewY;
    repaintAll();
}

void THexamino::SpeedLeftClick()
{
    // Lowering m_viewX shifts the picture 20 pixels right, so Left is checked against the
    // rightmost corner plus 20.
    --m_viewX;
    repaintAll();
}

void THexamino::SpeedRightClick()
{
    ++m_viewX;
    repaintAll();
}

void THexamino::repaintAll()
{
    updateScrollButtons();
    m_paintBox1->update();
    m_paintBox2->update();
}

void THexamino::updateScrollButtons()
{
    // A scroll is offered only while every laid piece stays wholly in sight after it.
    const int lifted = m_held >= kPieces ? m_held - kPieces : -1;
    // With nothing laid, any stays false and all four arrows are disabled.
    bool any = false;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int p = 0; p < kPieces; ++p) {
        if (!rules().isLaid(p) || p == lifted)
            continue;
        any = true;
        const Placement at = rules().placement(p);
        const QPoint ref = boardPoint(at.column, at.row);
        for (const QPoint& c : Shape(p, at.turn, at.mirrored).corners) {
            const QPoint px = ref + CornerPixels(c, kBoardScale);
            minX = qMin(minX, px.x());
            maxX = qMax(maxX, px.x());
            minY = qMin(minY, px.y());
            maxY = qMax(maxY, px.y());
        }
    }
    // Example: a lowest corner at y 260 gives 260 + 34 = 294, not below 283, so Up is disabled. A
    // topmost corner at y 40 gives 40 − 34 = 6 ≥ 0, so Down stays enabled.
    m_speedLeft->setEnabled(any && maxX + 20 < kBoardWidth);
    m_speedRight->setEnabled(any && minX - 20 >= 0);
    m_speedUp->setEnabled(any && maxY + 34 < kBoardHeight);
    m_speedDown->setEnabled(any && minY - 34 >= 0);
}

void THexamino::PaintBox1Paint(QPainter& p)
{
    hexamino::BoardPicture view;
    view.size = QSize(kBoardWidth, kBoardHeight);
    view.viewX = m_viewX;
    view.viewY = m_viewY;
    // The lifted piece and the piece in hand are passed separately, so the painter can leave the
    // first out of the laid pieces and draw the second at heldAt.
    view.lifted = m_held >= kPieces ? m_held - kPieces : -1;
    view.held = heldPiece();
    view.heldAt = m_heldAt;
    PaintBoard(p, rules(), view);
}

void THexamino::PaintBox2Paint(QPainter& p)
{
    p.fillRect(QRect(0, 0, kTrayWidth, kTrayHeight), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);
    // Only a piece taken from the tray is hidden; kNothingHeld and lifted laid pieces are at least
    // kPieces and give -1.
    const int held = m_held < kPieces ? m_held : -1;
    for (int piece = 0; piece < kPieces; ++piece)
        if (!rules().isLaid(piece) && piece != held)
            DrawPiece(p, piece, Placement{}, HomePlace(piece), kTrayScale, false);
}

RulesTable THexamino::Rules()
{
    // Built once, on the first call, as a function-local static.
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "HexaLite Hexagon Lite"},
        {1, 3,
         "Hrá sa s dvanástimi hracími kameňmi - hexaminami. Cieľom hry je vytvoriť pozíciu pre "
         "položenie šesťuholníka."},
        {1, 4,
         "Šesťuholník teda vstupuje do hry až nakoniec. Prvý hráč vyberie ľubovoľný zo "
         "zostávajúcich 11 kameňov a vyloží ho."},
        {1, 5, "Každý ďalší ťah je priloženie kameňa k už vyloženým kameňom tak,"},
        {1, 6, "aby sa dotýkal aspoň dvoma trojuholníkovými stranami už vyložených kameňov."},
        {1, 7, "Ak sú v hre už všetky kamene okrem šesťuholníka,"},
        {1, 8,
         "vyberie hráč, ktorý je na rade, niektorý z už vyložených kameňov a priloží ho k "
         "ostatným tak, aby sa ich dotýkal aspoň dvoma"},
        {1, 9,
         "trojuholníkovými stranami. Ak hráč priložením kameňa vytvorí šesťuholníkový otvor, "
         "získava ťah navyše"},
        {1, 10, "a vložením šesťuholníka do otvoru hru vyhráva."},
        {1, 12, "ZorZdar!!!"},
        {2, 1, "BleskLite Bleskový Hexagon Lite"},
        {2, 3, "Pravidlá sú rovnaké ako v hre Hexagon Lite."},
        {2, 4, "Navyše ale musíš byť rýchly !!!"},
        {2, 5, "Na všetky svoje ťahy máš spolu len minútu."},
        {2, 6, "Ak niektorému zo súperov vyprší časový limit pred normálnym ukončením hry, prehráva."},
        {2, 8, "ZorZdar!!!"},
        {3, 1, "Hexagon Hexagon Profi"},
        {3, 3, "Plná verzia hry má oproti Lite verzii tieto obmedzenia :"},
        {3, 4, "Každé prikladané hexamino sa musí ostatných vyložených kameňov dotýkať"},
        {3, 5, "PRÁVE TROMA TROJUHOLNÍKOVÝMI STRANAMI TVORIACIMI SÚVISLÚ LOMENÚ ČIARU"},
        {3, 6, "Pokiaľ nie je možné žiadny z nevyložených kameňov priložiť na hrací plán,"},
        {3, 7,
         "vyberie hráč, ktorý je na rade, niektorý z už vyložených a priloží ho k ostatným "
         "vyloženým kameňom"},
        {3, 8, "podľa vyššie popísaného 3-stranového pravidla. Cieľ hry je rovnaký ako vo verzii LITE,"},
        {3, 9, "teda ak hráč priložením kameňa vytvorí šesťuholníkový otvor, získava ťah navyše"},
        {3, 10, "a vložením šesťuholníka do otvoru hru vyhráva."},
        {3, 12, "ZorZdar!!!"},
        {4, 1, "ProfiBlesk Bleskový Hexagon Profi"},
        {4, 3, "Pravidlá sú rovnaké ako v hre Hexagon Profi."},
        {4, 4, "Navyše ale musíš byť rýchly !!!"},
        {4, 5, "Na všetky svoje ťahy máš spolu len tri minúty."},
        {4, 6, "Ak niektorému zo súperov vyprší časový limit pred normálnym ukončením hry, prehráva."},
        {4, 8, "ZorZdar!!!"},
    });
    return table;
}

} // namespace zorvan
