/*
 * Runs a chess match window on the generic board window TPiskvor, with ChessRules holding the
 * board. ApplyMove checks a move against the rules, records it and hands over to MarkCell, which
 * judges check, mate and stalemate. The constructor must install the rules before anything calls
 * rules(), since that accessor casts the base class's rules object. Draw offers live in the match
 * state's DrawOffer field, which showDrawOffer redraws on moves and timer ticks. A finished match
 * arrives through MatchRecorded and shows the PGN export buttons.
 */
#include "t_sach.h"

#include "assets/chess_square.h"
#include "common/column_byte.h"
#include "common/kinds.h"
#include "games/framework/games_feature.h"
#include "games/framework/pgn_export.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/local_dialog.h"
#include "shell/prompts.h"
#include "t_premena.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace zorvan {

TSach::TSach(ClientContext& context, QWidget* parent) : TPiskvor(context, GameKind::Sach, parent)
{
    setObjectName(QStringLiteral("TSach"));
    // Installed first: rules() casts the base class's rules object to ChessRules, so every later
    // call here depends on this one.
    setRules(std::make_unique<ChessRules>());
    // Promotion is asked of the member through this window's dialog, and the rules get back the
    // choice 0..3.
    rules().setPromotionChooser([this](int side) { return ChoosePromotion(side); });
    // The variant is picked before any button exists; SetupClock reads it on the next line, so
    // this order must stay.
    match().Variant = quint8(feature().ChooseVariant(QStringLiteral("Spojiť so súperom"), Rules()));
    SetupClock();

    // Plane 0 with 32-pixel cells is the only plane HraciPlanDrawCell paints.
    addPlane(0, kCellSize);

    // The two chess buttons join the window as a column of their own beside the players.
    auto* buttons = new QVBoxLayout;
    m_btnRemizy = new QPushButton(QStringLiteral("Remíza ?"), widget());
    m_btnRemizy->setObjectName(QStringLiteral("BtnRemizy"));
    m_btnRemizy->setEnabled(false);
    connect(m_btnRemizy, &QPushButton::clicked, this, &TSach::BtnRemizyClick);
    m_btnOtoc = new QPushButton(QStringLiteral("Otoč"), widget());
    m_btnOtoc->setObjectName(QStringLiteral("BtnOtoc"));
    connect(m_btnOtoc, &QPushButton::clicked, this, &TSach::BtnOtocClick);
    buttons->addWidget(m_btnRemizy);
    buttons->addWidget(m_btnOtoc);
    m_btnUlozPgn = new QPushButton(QStringLiteral("Uložiť PGN…"), widget());
    m_btnUlozPgn->setObjectName(QStringLiteral("BtnUlozPgn"));
    m_btnUlozPgn->setToolTip(QStringLiteral("Uložiť partiu do súboru PGN"));
    m_btnUlozPgn->hide();
    connect(m_btnUlozPgn, &QPushButton::clicked, this, &TSach::BtnUlozPgnClick);
    m_btnKopirujPgn = new QPushButton(QStringLiteral("Kopírovať PGN"), widget());
    m_btnKopirujPgn->setObjectName(QStringLiteral("BtnKopirujPgn"));
    m_btnKopirujPgn->setToolTip(QStringLiteral("Skopírovať partiu v PGN do schránky"));
    m_btnKopirujPgn->hide();
    connect(m_btnKopirujPgn, &QPushButton::clicked, this, &TSach::BtnKopirujPgnClick);
    buttons->addWidget(m_btnUlozPgn);
    buttons->addWidget(m_btnKopirujPgn);
    // The window's size is fixed before the match: the column keeps room for them from the start.
    for (QPushButton* b : {m_btnUlozPgn, m_btnKopirujPgn}) {
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
    }
    buttons->addStretch();
    if (auto* outer = qobject_cast<QBoxLayout*>(widget()->layout()))
        outer->addLayout(buttons);
    // The clocks carry the last move after them ("14:30 Dxd5"): keep room for it.
    for (QLabel* clock : {Label3(), Label4()})
        clock->setMinimumWidth(clock->fontMetrics().horizontalAdvance(QStringLiteral("99:99 Dxd5")) + 4);
    finishLayout();
}

TSach::~TSach() = default;

void TSach::HraciPlanDrawCell(QPainter& painter, int plane, int column, int row, const QRect& rect)
{
    if (plane != 0)
        return;
    // The cell rectangle leaves the ruling line free; a chess board has none.
    DrawChessSquare(painter, rules().board(), column, row, rect.adjusted(-1, -1, 0, 0), rules().selected());
}

// Sets the time allowance from the variant: 1 gives 900, 2 gives 300, 3 gives 60 and 4 gives 600,
// which is the minutes in each variant's rules text times 60 (15 per move, 5 per game, 1 per move,
// 10 per game). It answers true for the two per-move limits and false for the two per-game limits.
// Any other variant keeps the allowance untouched and answers true.
bool TSach::SetupClock()
{
    switch (match().Variant) {
    case 1:
        match().Allowance = 900;
        return true;
    case 2:
        match().Allowance = 300;
        return false;
    case 3:
        match().Allowance = 60;
        return true;
    case 4:
        match().Allowance = 600;
        return false;
    default:
        return true;
    }
}

// The dialog is built at the first promotion, parented to this window, and reused for later ones.
// runLocalDialog runs it as the window's own dialog rather than through the prompts' exec.
int TSach::ChoosePromotion(int side)
{
    if (!m_premena)
        m_premena = std::make_unique<TPremena>(this);
    // The window may be closed meanwhile; it stays until the dialog has returned.
    return m_premena->ChoosePromotion(context().prompts(), side,
                                      [this](QDialog& d) { return runLocalDialog(*this, d, context().prompts()); });
}

// The snapshot is taken before the base check, so the board can be put back exactly as it was if
// the match changed while the check was running.
bool TSach::CanMove(quint8 columnByte, quint8 row, quint8& piece)
{
    const ChessRules before = rules();
    const qint32 number = match().GameNumber;
    if (!TPiskvor::CanMove(columnByte, row, piece))
        return false;
    // The promotion dialog let the session and the clocks run: a match that ended or changed
    // hands meanwhile takes no move, and the board goes back to what was last played.
    if (match().GameNumber != number || !match().playing() || !match().MyTurn) {
        rules() = before;
        // Cleared as well, so no piece stays picked up after the rollback.
        rules().setSelected(-1);
        refreshBoards();
        return false;
    }
    return true;
}

// Whether the target held a piece must be read before the move is applied, since afterwards the
// cell holds the moved piece. The result feeds the move note.
bool TSach::ApplyMove(quint8 columnByte, quint8 row, quint8 piece, int side)
{
    const int column = ColumnOfColumnByte(columnByte);
    const bool capture = !rules().board().isEmpty(column, row);
    const BoardMoveResult result = boardRules()->ApplyMove(BoardMove{columnByte, row, piece}, side);
    if (!result.applied) {
        // The board stays as it was; the member sees why the move did not fit (a received one
        // once its turn has passed).
        refreshBoards();
        // An opponent's refused move is only noted. The member's own refusal is shown at once,
        // except when its text is empty or a rebuilt board is being replayed.
        if (side != match().ownSide())
            noteRefusal(result.refusal);
        else if (!result.refusal.isEmpty() && !replaying())
            context().prompts().message(result.refusal);
        return false;
    }
    if (side != match().ownSide()) {
        // Only accepted opponent moves are counted; the 20th one enables the draw button.
        if (++m_opponentMoves >= kDrawOfferMoves)
            m_btnRemizy->setEnabled(true);
        // The note is stored under the opponent's side so that it follows that side's clock.
        match().ClockNote[match().opponentSide()] = rules().MoveNote(column, row, capture);
    }
    // BtnRemizyClick does nothing until this is set.
    match().MoveMade = true;
    MarkCell(columnByte, row);
    return true;
}

// Marks the cell and refreshes the draw button before the position is judged, so both happen even
// when the match ends here.
void TSach::MarkCell(quint8 columnByte, quint8 row)
{
    markOnBoard(columnByte, row);
    showDrawOffer();

    MatchState& m = match();
    // next is 1 when MyTurn and IAmFirst differ and 0 when they agree. For example, the first
    // player whose turn it is gives 0, and the waiting second player also gives 0, so both windows
    // ask about the same side.
    const int next = m.MyTurn != m.IAmFirst ? 1 : 0;
    switch (rules().Status(next)) {
    case ChessStatus::Normal:
        break;
    case ChessStatus::Check:
        if (!replaying()) // a rebuilt board does not announce old checks again
            context().prompts().message(ChessRules::CheckText());
        break;
    case ChessStatus::Checkmate:
        // The mated side reports; the winner only ends its window.
        if (m.MyTurn)
            EndMatch(ownNick(), QStringLiteral("vyhral"), ownPicture());
        else
            ReportEnd();
        break;
    case ChessStatus::Stalemate:
        // Only the window whose MyTurn is set records the draw and reports, so a stalemate is
        // reported once.
        if (m.MyTurn) {
            m.DrawAgreed = true;
            ReportEnd();
        }
        break;
    }
}

// Each tick redraws the draw button so that a pending offer blinks.
void TSach::Timer1Timer()
{
    TPiskvor::Timer1Timer();
    showDrawOffer();
}

void TSach::DrawOffered()
{
    showDrawOffer();
}

void TSach::showDrawOffer()
{
    // The variant is asked for before the buttons exist, and the clock ticks while it is.
    if (!m_btnRemizy)
        return;
    QFont f = m_btnRemizy->font();
    const MatchState& m = match();
    // A pending offer in either direction makes the caption bold and makes it blink. The text
    // shows when the clock of the side to move is odd and is blank when it is even: 41 shows it
    // and 40 hides it. Since Timer1Timer calls this on every tick, the text flips with the clock.
    if (m.DrawOffer != 0) {
        f.setBold(true);
        const bool odd = m.Clock[m.sideToMove()] % 2 != 0;
        m_btnRemizy->setText(odd ? QStringLiteral("Remíza ?") : QString());
    } else {
        f.setBold(false);
        m_btnRemizy->setText(QStringLiteral("Remíza ?"));
    }
    m_btnRemizy->setFont(f);
}

// Nothing happens before the first move or outside a running match.
void TSach::BtnRemizyClick()
{
    MatchState& m = match();
    if (!m.MoveMade || !m.playing())
        return;
    // With DrawOffer 0, the click sends the game number under Msg::Remiza and marks the offer as
    // 1. With 2, the click agrees and the match ends as a draw. With 1, an offer already sent,
    // further clicks are ignored.
    if (m.DrawOffer == 0) {
        m.DrawOffer = 1;
        PayloadWriter w;
        w.WriteInt32(m.GameNumber);
        context().QueuePacket(Msg::Remiza, w.take());
        showDrawOffer();
    } else if (m.DrawOffer == 2) {
        m.DrawAgreed = true;
        ReportEnd();
    }
}

void TSach::BtnOtocClick()
{
    // Toggles from the current Flipped flag, so each click turns the board again.
    setPlaneFlipped(!match().Flipped);
    refreshBoards();
}

// Built once, on the first call, and each call returns a copy. Each entry is a variant, a line
// number and a text; the per-move and per-game limits in the texts match the allowances SetupClock
// sets.
RulesTable TSach::Rules()
{
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "Klasik Klasický Šach"},
        {1, 2,
         "Hrá sa na šachovnici 8x8 polí. Každý z hráčov má na svojom okraji šachovnice v rade 8 pešiakov "
         "a za nimi kráľa, dámu, dvoch strelcov, dvoch jazdcov a dve veže v rozostavení zľava VJSDKSJD."},
        {1, 3,
         "Hráči striedavo ťahajú svojimi figúrkami. Pravidlá pre pohyb figúriek: Žiadna "
         "figúrka sa nesmie postaviť na pole obsadené vlastnou figúrkou,ak sa postaví na "
         "pole obsadené súperovou figúrkou, je súperova figúrka vyradená z hry."},
        {1, 4,
         "Iba jazdec smie preskakovať obsadené políčka. Dáma sa smie pohybovať "
         "priamočiaro (vodorovne,zvislo aj šikmo) o ľubovoľný počet polí."},
        {1, 5,
         "Aj kráľ sa môže pohybovať ktorýmkoľvek smerom, ale vždy len o jedno pole. Nikdy však nesmie "
         "prísť na pole, ktoré je ohrozované (v priamom dosahu) akoukoľvek súperovou figúrkou."},
        {1, 6,
         "Veža sa pohybuje priamočiaro, ale len vodorovne alebo zvislo o ľubovoľný počet polí. "
         "Strelec sa pohybuje priamočiaro, ale len šikmo, taktiež o ľubovoľný počet polí."},
        {1, 7,
         "Pohyb jazdca sa názorne označuje písmenom L. Jazdec urobí posun o dve polia vodorovne alebo "
         "zvislo a v tom istom ťahu sa ešte otočí vpravo alebo vľavo a posunie sa o jedno pole"},
        {1, 8,
         "Pešiak postupuje vždy len vpred smerom k strane pôvodne súperovej. Z východzieho "
         "postavenia sa môže posunúť o jedno alebo dve polia, potom už len vždy o jedno pole "
         "vpred. Pešiak smie vyhodiť figúrku súpera, len ak stojí šikmo pred ním."},
        {1, 9,
         "Ak dosiahne koniec šachovnice, hráč ho podľa vlastnej potreby zamení za dámu, vežu, "
         "jazdca alebo strelca.\r\nExistujú ešte dve špeciálne pravidlá: 1.Ak pešiak vo svojom "
         "prvom ťahu postúpil o dve polia a minul tak pole ohrozované súperovým pešiakom,"},
        {1, 10,
         "ten súperov pešiak v bezprostredne následujúcom ťahu ho môže vziať ťahom na to preskočené "
         "pole.\r\n2.Každý kráľ môže raz v hre urobiť s vlastnou vežou takzvanú rošádu. Podmienkou "
         "je, že pre kráľa aj vežu je to 1.ťah v hre, medzi kráľom a vežou nie sú"},
        {1, 11,
         "žiadne figúrky, kráľ ani polia, ktorými v rošáde prechádza,nie sú ohrozené súperom. "
         "V rošáde sa kráľ posunie o dve polia k veži a veža sa premiestni na pole, ktoré kráľ "
         "preskočil.\r\nCieľom hry je ohroziť kráľa súpera(dať mu šach)tak,"},
        {1, 12,
         "aby súper žiadnym prípustným ťahom nedokázal kráľa dostať z ohrozenia(mat).Súboj sa môže "
         "skončiť aj remízou buď po dohode súperov(obaja stlačia tlačidlo \"Remíza\"),alebo ak "
         "hráč,ktorý je na ťahu,sa nemôže pohnúť,pritom ale nedostal šach."},
        {1, 14, "V základnej verzii hry na Zorvane máš k dispozícii 15 minút na každý ťah."},
        {1, 15, "ZorZdar!!!"},
        {2, 1, "5min/hru Bleskový Šach 1"},
        {2, 3, "Pravidlá sú rovnaké ako u klasického Šachu."},
        {2, 4, "Navyše ale musíš byť rýchly !!!"},
        {2, 5, "Na všetky svoje ťahy máš spolu len 5 minút."},
        {2, 6, "Ak sa nepodarí ukončiť hru podľa klasických pravidiel,"},
        {2, 7, "prehráva ten, komu skôr vyprší časový limit 5 minút na hru."},
        {2, 9, "ZorZdar!!!"},
        {3, 1, "1min/ťah Bleskový Šach 2"},
        {3, 3, "Pravidlá sú rovnaké ako u klasického Šachu."},
        {3, 4, "Navyše ale musíš byť rýchly !!!"},
        {3, 5, "Na ktorýkoľvek svoj ťah máš len jednu minútu."},
        {3, 6, "Ak tento limit prekročíš, prehral si."},
        {3, 8, "ZorZdar!!!"},
        {4, 1, "10min/hru Bleskový Šach 3"},
        {4, 3, "Pravidlá sú rovnaké ako u klasického Šachu."},
        {4, 4, "Navyše ale musíš byť rýchly !!!"},
        {4, 5, "Na všetky svoje ťahy máš spolu len 10 minút."},
        {4, 6, "Ak sa nepodarí ukončiť hru podľa klasických pravidiel,"},
        {4, 7, "prehráva ten, komu skôr vyprší časový limit 10 minút na hru."},
        {4, 9, "ZorZdar!!!"},
    });
    return table;
}

// Kept so the PGN buttons, hidden until now, have a game to export.
void TSach::MatchRecorded(const MatchRecord& record)
{
    m_finished = record;
    m_btnUlozPgn->show();
    m_btnKopirujPgn->show();
}

// Before a record arrives, the click does nothing; the same holds for the clipboard button below.
void TSach::BtnUlozPgnClick()
{
    if (m_finished)
        PgnExport::Save(*this, context(), *m_finished);
}

void TSach::BtnKopirujPgnClick()
{
    if (m_finished)
        PgnExport::Copy(*m_finished);
}

} // namespace zorvan
