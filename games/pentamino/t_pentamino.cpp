/*
 * The pentomino game window builds a form holding the board, two name labels, one toggle button
 * per piece and a note shown while pieces are being picked, and keeps them in step with
 * PentaminoRules. Text from the opponent or the replay goes through OpponentMove and ReplayMove,
 * which handle picks and "Random" draws themselves and pass board moves on to TPiskvor; placements
 * come back through ApplyMove. Own picks and draws leave through sendText. The cell under the
 * mouse sits in m_previewColumn/m_previewRow (255 for none), and showPreview draws the outline
 * from it and match().MovePiece, whose low four bits name the piece and bits 0x70 its orientation.
 */
#include "t_pentamino.h"

#include "games/framework/board_view.h"
#include "common/column_byte.h"
#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QToolButton>
#include <QWheelEvent>

namespace zorvan {

namespace {

const QColor kEmpty(166, 202, 240);
const QColor kPreviewColour(0, 128, 0);
const QColor kButtonPiece(0xe8, 0xa8, 0x2a);

// True only for a non-empty run of ASCII digits, so the clock part of a pick is checked before
// toInt reads it.
bool allDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// One square of a piece: its colour with light top-left and dark bottom-right edges where the
// piece ends, so the five squares read as one solid piece.
void drawSquare(QPainter& p, const QRect& r, const QColor& colour, bool edgeTop, bool edgeLeft,
                bool edgeBottom, bool edgeRight)
{
    p.fillRect(r, colour);
    // The edge band is an eighth of the square and never thinner than 2 pixels: a 24-pixel cell
    // gets 3, a 6-pixel button square gets 2.
    const int w = qMax(2, r.width() / 8);
    const QColor light = colour.lighter(165);
    const QColor dark = colour.darker(190);
    if (edgeTop)
        p.fillRect(r.left(), r.top(), r.width(), w, light);
    if (edgeLeft)
        p.fillRect(r.left(), r.top(), w, r.height(), light);
    if (edgeBottom)
        p.fillRect(r.left(), r.bottom() - w + 1, r.width(), w, dark);
    if (edgeRight)
        p.fillRect(r.right() - w + 1, r.top(), w, r.height(), dark);
}

// The picture of a piece button: the piece in its first orientation, centred.
QPixmap piecePicture(int piece, int size)
{
    // The piece starts from a square at (0, 0), and each entry of its shape adds its first two
    // values as an x, y offset; the loop below finds the bounding box of the result.
    QList<QPoint> squares{{0, 0}};
    for (const auto& o : PentaminoRules::kShapes[piece])
        squares.append({o[0], o[1]});
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const QPoint& s : squares) {
        minX = qMin(minX, s.x());
        maxX = qMax(maxX, s.x());
        minY = qMin(minY, s.y());
        maxY = qMax(maxY, s.y());
    }
    const int unit = 6;
    // The screen's pixels, so the button pictures stay sharp on scaled screens.
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Centres the bounding box in the picture: a piece three squares wide in a 31-pixel picture
    // starts at (31 - 18) / 2 = 6.
    const int left = (size - (maxX - minX + 1) * unit) / 2;
    const int top = (size - (maxY - minY + 1) * unit) / 2;
    for (const QPoint& s : squares) {
        const QRect r(left + (s.x() - minX) * unit, top + (s.y() - minY) * unit, unit, unit);
        // A side gets an edge only where the piece has no square next to it, so inner joins stay
        // flat.
        auto has = [&squares](int x, int y) { return squares.contains(QPoint(x, y)); };
        drawSquare(p, r, kButtonPiece, !has(s.x(), s.y() - 1), !has(s.x() - 1, s.y()), !has(s.x(), s.y() + 1),
                   !has(s.x() + 1, s.y()));
    }
    return pixmap;
}

} // namespace

TPentamino::TPentamino(ClientContext& context, QWidget* parent)
    : TPiskvor(context, GameKind::Pentamino, parent),
      m_random([](int bound) { return int(QRandomGenerator::global()->bounded(bound)); })
{
    setObjectName(QStringLiteral("TPentamino"));
    // The variant is chosen before the rules are made, because PentaminoRules is built from it and
    // SetupClock reads it next.
    match().Variant = quint8(feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), Rules()));
    setRules(std::make_unique<PentaminoRules>(match().Variant));
    SetupClock();

    // The pieces' form: the own column left, the opponent's right, the board between, the heap below.
    m_form = new QWidget(widget());
    m_form->setObjectName(QStringLiteral("Panel1"));
    // The form reaches one button plus a 3-pixel margin past the opponent's column and past the
    // second heap row.
    m_form->setFixedSize(PentaminoRules::kOpponentLeft + kButtonSize + 3,
                         PentaminoRules::kHeapTops[1] + kButtonSize + 3);
    BoardView* board = addPlane(0, kCellSize);
    board->setParent(m_form);
    board->move(kBoardLeft, kBoardTop);
    board->resize(board->sizeHint());
    board->setMouseTracking(true);
    // eventFilter takes the board's mouse moves, leaving and wheel turns; presses come through
    // setPress below.
    board->installEventFilter(this);
    board->setPress([this](int, Qt::MouseButton button, QPoint pos) { PentaminoMouseDown(button, pos); });
    board->show();

    m_label8 = new QLabel(m_form);
    m_label8->setObjectName(QStringLiteral("Label8"));
    m_label8->setGeometry(3, 4, 130, 18);
    m_label9 = new QLabel(m_form);
    m_label9->setObjectName(QStringLiteral("Label9"));
    // Label9 ends 3 pixels inside the form's right edge, mirroring Label8 on the left.
    m_label9->setGeometry(m_form->width() - 133, 4, 130, 18);
    m_label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label2 = new QLabel(QStringLiteral("Voľné pentamína :"), m_form);
    m_label2->setObjectName(QStringLiteral("Label2"));
    // Label2 sits 2 pixels below the board's eighth row, above the heap.
    m_label2->setGeometry(PentaminoRules::kHeapLefts[0], kBoardTop + 8 * kCellSize + 2, 200, 16);

    for (int p = 0; p < PentaminoRules::kPieces; ++p) {
        auto* b = new QToolButton(m_form);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(p + 1));
        b->setFixedSize(kButtonSize, kButtonSize);
        b->setIcon(piecePicture(p, 31));
        b->setIconSize(QSize(31, 31));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, p] { SpeedButton1Click(p); });
        // The buttons get no place here; updateButtons moves each one to where rules().button(p)
        // puts it.
        m_buttons[p] = b;
    }

    m_panel7 = new QFrame(m_form);
    m_panel7->setObjectName(QStringLiteral("Panel7"));
    m_panel7->setFrameShape(QFrame::Panel);
    m_panel7->setFrameShadow(QFrame::Raised);
    m_panel7->setAutoFillBackground(true);
    // The note covers the middle of the board and is shown only while pieces are still being
    // picked; raise() keeps it above the board view.
    m_panel7->setGeometry(kBoardLeft + 12, kBoardTop + 60, 8 * kCellSize - 23, 72);
    auto* note = new QVBoxLayout(m_panel7);
    for (const QString& line :
         {QStringLiteral("Obaja hráči si najprv"), QStringLiteral("striedavo vyberú svojich"),
          QStringLiteral("6 pentamín do hry ")}) {
        auto* l = new QLabel(line, m_panel7);
        l->setAlignment(Qt::AlignCenter);
        note->addWidget(l);
    }
    m_panel7->setVisible(rules().selectionPhase());
    m_panel7->raise();

    // The form goes first in the window only when the outer layout is a QBoxLayout; otherwise it
    // is not placed in a layout here.
    if (auto* outer = qobject_cast<QBoxLayout*>(widget()->layout()))
        outer->insertWidget(0, m_form, 0, Qt::AlignTop);
    updateButtons();
    finishLayout();
}

TPentamino::~TPentamino() = default;

// Code 0 is an empty cell and the kPreview bit marks the green outline; other odd codes are shades
// of red (16 * code mod 256) and even ones shades of blue (16 * (code - 1) mod 256), so code 3
// gives red 48 and code 4 gives blue 48.
void TPentamino::HraciPlanDrawCell(QPainter& p, int plane, int column, int row, const QRect& rect)
{
    if (plane != 0)
        return;
    const int code = rules().codeAt(column, row);
    if (code == 0) {
        p.fillRect(rect, kEmpty);
        return;
    }
    QColor colour;
    if (code & PentaminoRules::kPreview)
        colour = kPreviewColour;
    else if (code % 2 == 1)
        colour = QColor((16 * code) % 256, 0, 0);
    else
        colour = QColor(0, 0, (16 * (code - 1)) % 256);
    // The squares of one piece join across the ruling; edges show where it ends.
    auto same = [this, code](int c, int r) {
        return rules().board().contains(c, r) && rules().codeAt(c, r) == code;
    };
    // A square that has the same code to its left or above reaches one pixel further that way to
    // cover the ruling between them.
    const QRect whole = rect.adjusted(same(column - 1, row) ? -1 : 0, same(column, row - 1) ? -1 : 0, 0, 0);
    // With neighbours both left and above, the ruling's corner pixel is filled as well, or a dot
    // would stay inside the piece.
    if (same(column - 1, row) && same(column, row - 1))
        p.fillRect(rect.left() - 1, rect.top() - 1, 1, 1, colour);
    drawSquare(p, whole, colour, !same(column, row - 1), !same(column - 1, row), !same(column, row + 1),
               !same(column + 1, row));
}

void TPentamino::StartMatch(const QByteArray& text)
{
    // Whether the start text parses is noted first; the base class gets the text either way, but
    // the pentamino setup below runs only for valid text.
    const bool valid = MatchState::parseStart(text).has_value();
    TPiskvor::StartMatch(text);
    if (!valid)
        return;
    rules().setOwnSide(match().ownSide());
    if (rules().variant() == PentaminoRules::Licit || rules().variant() == PentaminoRules::Blesk) {
        m_label8->setText(fromCp1250(ownNick()));
        m_label9->setText(fromCp1250(match().OpponentNick));
    }
    // In "Random" the side moving first draws its own first piece; in a replay the draw comes from
    // the logged moves instead.
    if (rules().variant() == PentaminoRules::Random && match().IAmFirst && !replaying())
        DrawRandomPiece();
    updateButtons();
}

// Sets the allowance by variant; only Licit returns true.
bool TPentamino::SetupClock()
{
    switch (match().Variant) {
    case PentaminoRules::Licit:
        match().Allowance = 300;
        return true;
    case PentaminoRules::Blesk:
        match().Allowance = 150;
        return false;
    default:
        match().Allowance = 120;
        return false;
    }
}

void TPentamino::sendText(const QByteArray& afterNick, bool withClock)
{
    // The message is the own nick, the caller's bytes and, for picks, the own clock in decimal;
    // the log gets it without the nick.
    QByteArray text = ownNick() + afterNick;
    if (withClock)
        text += QByteArray::number(match().Clock[match().ownSide()]);
    logMove(match().ownSide(), text.mid(ownNick().size()));
    PayloadWriter w;
    w.WriteStr(text);
    context().QueuePacketAs(Msg::Matboj, match().GameNumber, w.take());
}

void TPentamino::OpponentMove(const QByteArray& text)
{
    // Replayed text and server signals go to the base class unchanged.
    if (replaying() || isServerSignal(text)) {
        TPiskvor::OpponentMove(text);
        return;
    }
    if (!mayAct())
        return;
    const QByteArray& nick = match().OpponentNick;
    // Moves count only while the match is playing and the text starts with the opponent's nick;
    // anything else is dropped.
    if (!match().playing() || nick.isEmpty() || !text.startsWith(nick))
        return;
    const QByteArray rest = text.mid(nick.size());
    // A pick is rest[0] the new top of the button, rest[1] the piece and rest[2..] the clock
    // digits; it is refused when it is our turn.
    if (rules().selectionPhase()) {
        // A pick: the new top of the button, the piece, the picker's clock.
        if (match().MyTurn || rest.size() < 3 || !allDigits(rest.mid(2)))
            return;
        if (!rules().PickByOpponent(quint8(rest[1]), quint8(rest[0])))
            return;
        logMove(match().opponentSide(), rest);
        match().PieceCount = quint8(rules().PieceCount());
        // When this pick ends the selection, the note hides and the piece to place becomes the
        // first usable one.
        if (!rules().selectionPhase()) {
            m_panel7->hide();
            match().MovePiece = quint8(rules().firstUsablePiece());
        }
        updateButtons();
        // The picker's clock is taken only once the pick is accepted, then the turn passes.
        match().Clock[match().opponentSide()] = rest.mid(2).toInt();
        SwitchTurn();
        return;
    }
    // A draw is exactly two bytes, the kDrawnPiece marker and the piece.
    if (rest.size() == 2 && quint8(rest[0]) == PentaminoRules::kDrawnPiece) {
        const int piece = quint8(rest[1]);
        if (!rules().TakeDrawnPiece(piece))
            return;
        logMove(match().opponentSide(), rest);
        match().MovePiece = quint8(piece);
        updateButtons();
        // A member who cannot place the piece drawn for him loses at once.
        if (rules().CannotPlace(piece))
            ReportEnd();
        return;
    }
    TPiskvor::OpponentMove(text);
}

// Like OpponentMove for either side: own picks go through PickOwn, the opponent's through
// PickByOpponent with the top byte from the text.
void TPentamino::ReplayMove(int side, const QByteArray& rest)
{
    if (!match().playing())
        return;
    if (rules().selectionPhase()) {
        // A pick: the new top of the button, the piece, the picker's clock.
        if (rest.size() < 3 || !allDigits(rest.mid(2)))
            return;
        const int piece = quint8(rest[1]);
        const bool own = side == match().ownSide();
        if (own ? !rules().PickOwn(piece) : !rules().PickByOpponent(piece, quint8(rest[0])))
            return;
        match().PieceCount = quint8(rules().PieceCount());
        if (!rules().selectionPhase()) {
            m_panel7->hide();
            // Only a pick by the opponent that ends the selection sets the piece to place here.
            if (!own)
                match().MovePiece = quint8(rules().firstUsablePiece());
        }
        updateButtons();
        SwitchTurn();
        match().Clock[side] = rest.mid(2).toInt();
        return;
    }
    if (rest.size() == 2 && quint8(rest[0]) == PentaminoRules::kDrawnPiece) {
        // The piece drawn for the side to move, whoever drew it.
        if (rules().TakeDrawnPiece(quint8(rest[1]))) {
            match().MovePiece = quint8(rest[1]);
            updateButtons();
        }
        return;
    }
    TPiskvor::ReplayMove(side, rest);
}

bool TPentamino::ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side)
{
    // Moves are refused once the game is over and on any plane but 0.
    if (match().GameOver || PlaneOfColumnByte(columnByte) != 0)
        return false;
    const bool own = side == match().ownSide();
    const PentaminoRules::PlaceResult result =
        rules().ApplyMove(ColumnOfColumnByte(columnByte), row, piece, own);
    if (!result.applied)
        return false;
    // A placed piece clears the remembered mouse cell, so no preview is drawn until the mouse
    // moves again.
    m_previewColumn = m_previewRow = 255;
    match().MoveMade = true;
    match().PieceCount = quint8(rules().PieceCount());
    refreshBoards();
    if (result.over) {
        updateButtons();
        // A finishing move of our own ends the match as our win; one of the opponent's is
        // reported.
        if (own)
            EndMatch(ownNick(), QStringLiteral("si vyhral"), ownPicture());
        else
            ReportEnd();
        return true;
    }
    // Outside "Random" the rules name the next piece; in "Random" the side that just moved draws
    // the piece the other side must place.
    if (rules().variant() != PentaminoRules::Random)
        match().MovePiece = quint8(result.nextPiece);
    else if (own && !replaying()) // a replayed own move brings its draw with it
        DrawRandomPiece();
    updateButtons();
    return true;
}

void TPentamino::DrawRandomPiece()
{
    // A negative draw means no piece could be drawn; nothing changes and nothing is sent.
    const int piece = rules().DrawRandomPiece(m_random);
    if (piece < 0)
        return;
    match().MovePiece = quint8(piece);
    updateButtons();
    // A draw is sent as marker and piece, without a clock.
    sendText(QByteArray(1, char(PentaminoRules::kDrawnPiece)) + char(piece), false);
}

void TPentamino::RotateStone(bool backwards)
{
    quint8& b = match().MovePiece;
    // Orientation steps by 16 within 0..127 while the low four bits, the piece, stay: 0x75 forward
    // gives 133 mod 128 = 5, and 5 backwards gives (-11 mod 128 + 128) mod 128 = 117 = 0x75.
    b = quint8(((b - 32 * int(backwards) + 16) % 128 + 128) % 128);
    showPreview();
}

void TPentamino::SpeedButton1Click(int piece)
{
    // Restores every button's checked state first, since a click toggles the button even when it
    // is refused below.
    updateButtons(); // a click toggles the button; its state follows the match, not the click
    if (piece < 0 || piece >= PentaminoRules::kPieces || !match().playing() || !match().MyTurn || !mayAct() ||
        rules().isOpponents(piece))
        return;
    if (rules().selectionPhase()) {
        const std::optional<int> top = rules().PickOwn(piece);
        if (!top)
            return;
        // The pick message carries the new top of the button and the piece, followed by our clock.
        sendText(QByteArray(1, char(*top)) + char(piece), true);
        match().PieceCount = quint8(rules().PieceCount());
        if (!rules().selectionPhase())
            m_panel7->hide();
        updateButtons();
        SwitchTurn();
        return;
    }
    if (!rules().mayPlace(piece))
        return;
    // Keeps the orientation bits 0x70 and puts the new piece in the low bits: MovePiece 0x23 and
    // piece 7 give 0x27.
    match().MovePiece = quint8((match().MovePiece & 0x70) | piece);
    updateButtons();
    showPreview();
}

void TPentamino::showPreview()
{
    // With no cell under the mouse there is nothing to show.
    if (m_previewColumn == 255)
        return;
    // The old outline is cleared before the new one is drawn, so only one preview stays on the
    // board.
    rules().ClearPreview();
    rules().ShowPreview(m_previewColumn, m_previewRow, match().MovePiece);
    refreshBoards();
}

void TPentamino::ClearPreview()
{
    rules().ClearPreview();
    refreshBoards();
}

void TPentamino::HraciPlanMouseMove(QPoint boardPos)
{
    if (rules().selectionPhase() || !match().playing() || !match().MyTurn)
        return;
    int column = 0;
    int row = 0;
    // Positions outside any cell, or on the cell already previewed, draw nothing.
    if (!planeView(0)->cellAt(boardPos, column, row) || (column == m_previewColumn && row == m_previewRow))
        return;
    m_previewColumn = column;
    m_previewRow = row;
    match().MoveMade = true;
    showPreview();
}

void TPentamino::FormMouseMove()
{
    if (!rules().hasPreview())
        return;
    // Forgetting the cell keeps a later rotation from redrawing the preview where the mouse was.
    m_previewColumn = m_previewRow = 255;
    ClearPreview();
}

void TPentamino::PentaminoMouseDown(Qt::MouseButton button, QPoint boardPos)
{
    // The right button turns the piece backwards, the middle one does nothing, and any other
    // button clears the preview and is passed on as a left press on plane 0.
    if (button == Qt::RightButton) {
        RotateStone(true);
        return;
    }
    if (button == Qt::MiddleButton)
        return;
    ClearPreview();
    m_previewColumn = m_previewRow = 255;
    HraciPlanMouseDown(0, Qt::LeftButton, boardPos);
}

void TPentamino::updateButtons()
{
    const bool placing = !rules().selectionPhase();
    for (int p = 0; p < PentaminoRules::kPieces; ++p) {
        QToolButton* b = m_buttons[p];
        const PentaminoRules::PieceButton& state = rules().button(p);
        b->move(state.left, state.top);
        b->setVisible(state.visible);
        b->setEnabled(state.enabled);
        // A button is checked only while placing, when it is shown, names the piece in MovePiece's
        // low bits and is not the opponent's.
        b->setChecked(placing && state.visible && match().MovePiece % 16 == p && !rules().isOpponents(p));
    }
}

bool TPentamino::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == planeView(0)) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Mouse moves over the board are consumed here and go to the preview.
            HraciPlanMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        case QEvent::Leave:
            // Leaving the board clears the preview but is still passed on.
            FormMouseMove();
            return false;
        case QEvent::Wheel: {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // A negative vertical wheel turn rotates backwards, a positive one forwards; the wheel
            // event is consumed either way.
            if (delta != 0)
                RotateStone(delta < 0);
            return true;
        }
        default:
            break;
        }
    }
    return TPiskvor::eventFilter(watched, event);
}

RulesTable TPentamino::Rules()
{
    // Built once; each line gives the variant, the line number in its text and the text shown when
    // a variant is chosen.
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "Licit Ahoj Penťák!"},
        {1, 3, "Hru hrajú dvaja hráči na šachovnici 8x8 políčok. Na začiatku majú k dispozícii"},
        {1, 4, "všetkých 12 rôznych pentamín-obrazcov zložených z piatich rovnakých štvorcov."},
        {1, 5, "Hráči si najprv striedavým výberom rozdelia pentaminá. Potom ich striedavo kladú"},
        {1, 6, "(každý svoje) na šachovnicu tak, aby položené pentamino zakrylo 5 voľných polí"},
        {1, 7, "šachovnice. Ktorý z hráčov už nemôže žiadne svoje pentamino položiť, prehral."},
        {1, 9, "ZorZdar!!!"},
        {2, 1, "Blesk Ahoj Penťák!"},
        {2, 3, "Pravidlá sú rovnaké ako u licitovaného Pentamina."},
        {2, 4, "Navyše ale musíš byť rýchly !!!"},
        {2, 5, "Na všetky svoje ťahy máš spolu len tri minúty"},
        {2, 6, "Ak sa nikomu nepodarí znemožniť súperovi ťah,"},
        {2, 7, "prehráva ten, komu skôr vyprší časový limit 3 minút na hru."},
        {2, 9, "ZorZdar!!!"},
        {3, 1, "Klasik Ahoj Penťák!"},
        {3, 3, "V tejto variante hry si hráči na začiatku pentaminá nerozdeľujú. Ukladajú ich"},
        {3, 4, "na šachovnicu zo spoločnej kôpky. Platí, že ktorý z hráčov už nedokáže"},
        {3, 5, "žiadne pentamino položiť, prehral."},
        {3, 6, "Na všetky svoje ťahy máš spolu len dve minúty"},
        {3, 7, "Ak sa nikomu nepodarí znemožniť súperovi ťah,"},
        {3, 8, "prehráva ten, komu skôr vyprší časový limit 2 minút na hru."},
        {3, 10, "ZorZdar!!!"},
        {4, 1, "Random Ahoj Penťák!"},
        {4, 3, "V tejto variante hry môžu hráči priložiť na šachovnicu vždy len to pentamino,"},
        {4, 4, "ktoré im určil náhodný výber. Platí, že ktorý z hráčov už nemôže vybrané"},
        {4, 5, "pentamino položiť, prehral."},
        {4, 6, "Na všetky svoje ťahy máš spolu len dve minúty"},
        {4, 7, "Ak sa nikomu nepodarí znemožniť súperovi ťah,"},
        {4, 8, "prehráva ten, komu skôr vyprší časový limit 2 minút na hru."},
        {4, 10, "ZorZdar!!!"},
    });
    return table;
}

} // namespace zorvan
