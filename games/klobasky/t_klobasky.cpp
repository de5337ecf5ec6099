/*
 * Draws and sets up the Klobásky window on top of the shared board-game window. The constructor
 * installs the rules, asks for a variant, sets the clock from that variant and adds one plane of
 * 32-pixel cells. HraciPlanDrawCell paints every cell again from the rules' state: numberAt, the
 * two selected dots and SausageBase. Rules supplies the per-variant rules text that the variant
 * chooser is given.
 */
#include "t_klobasky.h"

#include "games/framework/board_view.h"
#include "common/column_byte.h"
#include "common/kinds.h"
#include "games/framework/games_feature.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zorvan {

namespace {

const QColor kBoard(0xf3, 0xe2, 0xbd);
const QColor kBoardGrain(0xe6, 0xcf, 0x9f);
const QColor kDot(128, 0, 0);

// Pixel centre of a cell, past a 1-pixel border: column 2 gives 2 x 32 + 1 + 16 = 81.
QPointF centre(int column, int row)
{
    return {column * TKlobasky::kCellSize + 1 + TKlobasky::kCellSize / 2.0,
            row * TKlobasky::kCellSize + 1 + TKlobasky::kCellSize / 2.0};
}

} // namespace

TKlobasky::TKlobasky(ClientContext& context, QWidget* parent) : TPiskvor(context, GameKind::Klobasky, parent)
{
    setObjectName(QStringLiteral("TKlobasky"));
    // The rules must exist before the variant is chosen, because rules() casts boardRules() and
    // the drawing reads it.
    setRules(std::make_unique<KlobaskyRules>());
    match().Variant = quint8(feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), Rules()));
    // Runs after the variant is stored, since the allowance depends on it.
    SetupClock();
    addPlane(0, kCellSize);
    finishLayout();
}

TKlobasky::~TKlobasky() = default;

void TKlobasky::HraciPlanDrawCell(QPainter& p, int plane, int column, int row, const QRect& rect)
{
    // Only plane 0 exists, so other planes draw nothing.
    if (plane != 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    // No grid lines: the first cell lays a wooden board under the whole lattice.
    if (column == 0 && row == 0) {
        const QRect all(0, 0, KlobaskyRules::kColumns * kCellSize + 1, KlobaskyRules::kRows * kCellSize + 1);
        p.fillRect(all, kBoard);
        p.setPen(QPen(kBoardGrain, 1.0));
        // Grain lines start at y = 5, one every 9 pixels, each falling 3 pixels across the full
        // width.
        for (int y = 5; y < all.height(); y += 9)
            p.drawLine(QPointF(0, y), QPointF(all.width(), y + 3));
    }
    if (!KlobaskyRules::IsDot(column, row))
        return;
    // Below zero means a free dot, drawn as a ring that is filled while it is the first or second
    // selected dot.
    const int number = rules().numberAt(column, row);
    if (number < 0) {
        const bool selected = KlobaskyRules::DotCode(column, row) == rules().FirstDot() ||
                              KlobaskyRules::DotCode(column, row) == rules().SecondDot();
        p.setPen(QPen(kDot, 2.0));
        p.setBrush(selected ? QBrush(kDot) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(rect).adjusted(9, 9, -9, -9));
        return;
    }
    // Only the middle dot (3s + 1) draws, so each sausage is painted once and reaches into its
    // neighbours' cells.
    if (number % 3 != 1)
        return;
    // A sausage is two thick strokes from its middle dot to its two ends; the newest is pure red.
    const QColor meat = rules().SausageBase() - number == 2 ? QColor(255, 0, 0) : QColor(213, 0, 0);
    const QPointF from(rect.left() + 15.5, rect.top() + 15.5);
    QList<QPointF> ends;
    for (const auto& d : KlobaskyRules::kNeighbours) {
        const int other = rules().numberAt(column + d[0], row + d[1]);
        // A difference of exactly 1 finds only this sausage's ends: for middle 4, dots 3 and 5
        // match, while 2 and 6 of the neighbouring sausages differ by 2.
        if (other >= 0 && qAbs(other - number) == 1)
            ends.append(from + (centre(column + d[0], row + d[1]) - centre(column, row)));
    }
    // One stroke through both halves, so the skin bends round the middle without a seam.
    QPainterPath skin(from);
    if (ends.size() == 2) {
        skin = QPainterPath(ends[0]);
        skin.lineTo(from);
        skin.lineTo(ends[1]);
    } else {
        for (const QPointF& to : ends) {
            skin.moveTo(from);
            skin.lineTo(to);
        }
    }
    p.setBrush(Qt::NoBrush);
    // The darker stroke, 2 pixels wider, is drawn first so that the meat colour drawn over it
    // leaves a 1-pixel rim.
    p.setPen(QPen(meat.darker(170), kSausageWidth + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(skin);
    p.setPen(QPen(meat, kSausageWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(skin);
    // A shine along the skin.
    p.setPen(QPen(QColor(255, 255, 255, 95), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shine is shifted up and left by (-2, -4) so it lies on the upper edge.
    p.drawPath(skin.translated(-2, -4));
}

bool TKlobasky::SetupClock()
{
    // Variant 2 gets an allowance of 30, the 30 seconds its rules text gives; the other variants
    // get 180.
    if (match().Variant == 2) {
        match().Allowance = 30;
        return false;
    }
    match().Allowance = 180;
    return true;
}

RulesTable TKlobasky::Rules()
{
    // Built once, on the first call. The first number groups the lines by the same variant numbers
    // that SetupClock checks.
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "Klasik Klasické Klobásky"},
        {1, 2, "Máš hlad ? Daj si Klobásky."},
        {1, 3, "V tejto hre spájaš troma kliknutiami myškou vždy tri značky na hracom pláne do klobásky."},
        {1, 4, "Pri vytváraní klobásky označíš prvú voľnú značku, potom ľubovoľnú susednú a neoznačenú"},
        {1, 5, "a nakoniec tretiu, ktorá musí byť tiež voľná a susediaca s druhou vybranou značkou."},
        {1, 6, "Susedné znamená najbližšie vľavo, vpravo, hore, dole,"},
        {1, 7, "ale aj vľavohore, vpravohore, vľavodole, vpravodole."},
        {1, 8, "Klobásky sa navzájom nesmú pretínať."},
        {1, 9, "Hru hrajú dvaja hráči, pri vytváraní klobások sa striedajú a víťazí hráč,"},
        {1, 10, "ktorý vytvorí poslednú klobásku."},
        {1, 12, "ZorZdar!!!"},
        {2, 1, "Blesk Bleskové Klobásky"},
        {2, 3, "Pravidlá sú rovnaké ako u klasických Klobások."},
        {2, 4, "Navyše ale musíš byť rýchly !!!"},
        {2, 5, "Na všetky svoje ťahy máš spolu len 30 sekúnd"},
        {2, 6, "Ak niektorému zo súperov vyprší časový limit pred normálnym ukončením hry, prehráva."},
        {2, 8, "ZorZdar!!!"},
    });
    return table;
}

} // namespace zorvan
