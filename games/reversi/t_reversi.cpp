/*
 * Runs the Reversi game window on the shared board-game window. The variant chosen at start
 * decides the ReversiRules, the clock allowance and the cell size. A label beside the board shows
 * the rules' StavText. ApplyMove passes each move to the rules for the side to move, then marks
 * the cell, refreshes the label and, once the rules name a winner, ends the match or reports its
 * end. HraciPlanDrawCell paints each cell as felt with a shaded stone in its owner's colour.
 */
#include "t_reversi.h"

#include "games/framework/board_view.h"
#include "common/column_byte.h"
#include "common/kinds.h"
#include "games/framework/games_feature.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>

namespace zorvan {

namespace {

// Felt fill of each cell; kFeltLine is the darker green laid under the board, seen wherever the
// cells' felt does not cover it.
const QColor kFelt(0x1e, 0x7a, 0x3c);
const QColor kFeltLine(0x0f, 0x4d, 0x24);

// A round stone lit from the top left, with a soft shadow on the felt.
void drawStone(QPainter& p, const QRectF& cell, const QColor& colour)
{
    // The inset is 8% of the cell width but never under 2: a 40 px cell gives 3.2, a 20 px cell
    // gives 2.
    const qreal inset = qMax<qreal>(2.0, cell.width() * 0.08);
    const QRectF stone = cell.adjusted(inset, inset, -inset, -inset);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is drawn first, shifted (1.5, 2) at alpha 70, so the stone drawn over it leaves
    // only its lower right rim showing.
    p.drawEllipse(stone.translated(1.5, 2.0));
    // The light's centre sits 22% of the width left of and 25% of the height above the stone's
    // centre, with a radius of 0.75 of the width. It fades from a lighter tint through the colour
    // to a darker edge.
    QRadialGradient light(stone.center() - QPointF(stone.width() * 0.22, stone.height() * 0.25),
                          stone.width() * 0.75);
    light.setColorAt(0.0, colour.lighter(175));
    light.setColorAt(0.45, colour);
    light.setColorAt(1.0, colour.darker(160));
    p.setBrush(light);
    p.setPen(QPen(colour.darker(200), 1.0));
    p.drawEllipse(stone);
}

} // namespace

TReversi::TReversi(ClientContext& context, QWidget* parent) : TPiskvor(context, GameKind::Reversi, parent)
{
    setObjectName(QStringLiteral("TReversi"));
    // The variant is chosen before the rules are made, because ReversiRules, the clock and the
    // cell size all depend on it.
    match().Variant = quint8(feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), Rules()));
    setRules(std::make_unique<ReversiRules>(match().Variant));
    // Blesk gets an Allowance of 120 and every other variant 300; the answer is not used here.
    SetupClock();
    addPlane(0, ReversiRules::CellSize(rules().variant()));

    m_stav = new QLabel(QString::fromLatin1(rules().StavText()), widget());
    m_stav->setObjectName(QStringLiteral("Stav"));
    m_stav->setAlignment(Qt::AlignCenter);
    QFont big = m_stav->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_stav->setFont(big);
    m_stav->setMinimumWidth(90);
    // The label joins the outer layout only when that layout is a QBoxLayout.
    if (auto* outer = qobject_cast<QBoxLayout*>(widget()->layout()))
        outer->addWidget(m_stav, 0, Qt::AlignTop);
    finishLayout();
}

TReversi::~TReversi() = default;

char TReversi::mover() const
{
    return ReversiRules::Stone(match().sideToMove());
}

void TReversi::HraciPlanDrawCell(QPainter& p, int plane, int column, int row, const QRect& rect)
{
    if (plane != 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    // The first cell lays the felt's lines over the whole board, ruling and frame included.
    if (column == 0 && row == 0) {
        const int size = ReversiRules::CellSize(rules().variant());
        // The +1 reaches one pixel past the last column and row, so the closing line on the right
        // and bottom is painted too.
        p.fillRect(0, 0, rules().board().columnCount() * size + 1, rules().board().rowCount() * size + 1,
                   kFeltLine);
    }
    p.fillRect(rect, kFelt);
    const char stone = rules().stoneAt(column, row);
    // Any byte other than the two stones leaves the cell as bare felt.
    if (stone != ReversiRules::kFirst && stone != ReversiRules::kSecond)
        return;
    // The selected cell, which MarkCell sets on each applied move, gets the brighter shade: 255
    // instead of 213 red or 200 blue.
    const bool last = rules().board().isSelected(column, row);
    QColor colour;
    if (stone == ReversiRules::kSecond)
        colour = last ? QColor(255, 0, 0) : QColor(213, 0, 0);
    else
        colour = last ? QColor(0, 0, 255) : QColor(0, 0, 200);
    drawStone(p, QRectF(rect), colour);
}

bool TReversi::SetupClock()
{
    if (match().Variant == ReversiRules::Blesk) {
        match().Allowance = 120;
        return false;
    }
    match().Allowance = 300;
    return true;
}

bool TReversi::ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int)
{
    // A move arriving after the match ended is refused and changes nothing.
    if (match().GameOver)
        return false;
    // The side to move places the stone: a move is applied before the turn passes.
    const BoardMoveResult result = rules().ApplyMove(BoardMove{columnByte, row, piece}, match().sideToMove());
    if (!result.applied)
        return false;
    match().MoveMade = true;
    MarkCell(result.columnByte, result.row);
    // The label is reread from the rules after every applied move.
    m_stav->setText(QString::fromLatin1(rules().StavText()));
    if (result.winner != BoardRules::kNoWinner) {
        // A tie is the second side's win on both clients.
        if (result.winner == match().ownSide())
            EndMatch(ownNick(), QStringLiteral("si vyhral"), ownPicture());
        else
            ReportEnd();
    }
    return true;
}

RulesTable TReversi::Rules()
{
    // Built once, on the first call; each entry is a variant (1 to 4), a line number and the text.
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "Klasik Klasické Reversi"},
        {1, 2, "Tvojou úlohou je obsadiť väčšiu časť hracieho plánu 8x8 polí ako súper."},
        {1, 3, "Každý z vás má kamene inej farby."},
        {1, 4, "Ťah je položenie vlastného kameňa tak, že medzi ním a ďalším vlastným kameňom"},
        {1, 5, "v riadku, stĺpci alebo v niektorej z uhlopriečok sú len políčka so súperovými kameňmi."},
        {1, 6, "Takto obkľúčené kamene súpera menia farbu na opačnú a stávajú sa kameňmi ťahajúceho hráča."},
        {1, 7, "Ak ťahom vznikne viacero obkľúčení, všetky obkľúčené kamene menia farbu a majiteľa."},
        {1, 8, "Hráči ťahajú striedavo, začína modrý zo štandardnej štartovej pozície."},
        {1, 9, "Hra končí, ak hráč, ktorý je na rade už nemôže urobiť ťah."},
        {1, 11, "ZorZdar!!!"},
        {2, 1, "Blesk Bleskové Reversi"},
        {2, 3, "Pravidlá sú rovnaké ako u klasického Reversi."},
        {2, 4, "Navyše ale musíš byť rýchly !!!"},
        {2, 5, "Na všetky svoje ťahy máš spolu len dve minúty"},
        {2, 6, "Ak niektorému zo súperov vyprší časový limit pred normálnym ukončením hry, prehráva."},
        {2, 8, "ZorZdar!!!"},
        {3, 1, "6x6 Malé Reversi"},
        {3, 3, "Pravidlá sú rovnaké ako u klasického Reversi s jednou obmenou."},
        {3, 4, "Hra prebieha na hracom pláne 6x6 polí."},
        {3, 6, "ZorZdar!!!"},
        {4, 1, "10x10 Veľké Reversi"},
        {4, 3, "Pravidlá sú rovnaké ako u klasického Reversi s jednou obmenou."},
        {4, 4, "Hra prebieha na hracom pláne 10x10 polí."},
        {4, 6, "ZorZdar!!!"},
    });
    return table;
}

} // namespace zorvan
