/*
 * Shows the member's recorded matches in a list filtered by game and opponent, and replays the
 * chosen one on a board. Nacitaj reads the records, then fillOpponents and filter build m_shown,
 * whose rows match the list's rows index for index. vyber and showMove then display a position.
 * Each position is a fresh view window from GamesFeature::OpenRecord, whose body widget is moved
 * into this window and later removed again by dropView. The autoplay timer steps forward through
 * Dalej and stops itself at the end.
 */
#include "t_moje_suboje.h"

#include "common/kinds.h"
#include "games_feature.h"
#include "match_pgn.h"
#include "pgn_export.h"
#include "protocol/cp1250.h"
#include "common/activity_names.h"
#include "shell/client_context.h"
#include "t_piskvor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvan {

TMojeSuboje::TMojeSuboje(ClientContext& context, QWidget* parent) : TBasicChild(context, parent)
{
    setObjectName(QStringLiteral("TMojeSuboje"));
    setWindowTitle(QStringLiteral("Moje súboje"));
    auto* body = new QWidget(this);
    auto* outer = new QHBoxLayout(body);
    auto* left = new QVBoxLayout;
    outer->addLayout(left);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Hra:"), body));
    m_game = new QComboBox(body);
    m_game->setObjectName(QStringLiteral("HraCombo"));
    // Item data -1 means all games; filter treats any negative kind as no game filter.
    m_game->addItem(QStringLiteral("Všetky hry"), -1);
    for (int k = 0; k < kGameKindCount; ++k)
        m_game->addItem(ActivityName(k), k);
    filters->addWidget(m_game);
    filters->addWidget(new QLabel(QStringLiteral("Súper:"), body));
    m_opponent = new QComboBox(body);
    m_opponent->setObjectName(QStringLiteral("SuperCombo"));
    filters->addWidget(m_opponent);
    left->addLayout(filters);

    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("Zoznam"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Dátum"), QStringLiteral("Hra"), QStringLiteral("Súper"),
                             QStringLiteral("Výsledok"), QStringLiteral("Ťahov")});
    m_list->setMinimumWidth(300);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    left->addWidget(m_list, 1);

    auto* controls = new QHBoxLayout;
    // Every button made here, including the play button, goes into m_steps and is enabled and
    // disabled together with the step buttons.
    auto button = [&](const QString& text, const QString& name, const QString& tip, auto slot) {
        auto* b = new QPushButton(text, body);
        b->setObjectName(name);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        controls->addWidget(b);
        m_steps.append(b);
        return b;
    };
    button(QStringLiteral("|<"), QStringLiteral("ZaciatokBtn"), QStringLiteral("Na začiatok"), &TMojeSuboje::NaZaciatok);
    button(QStringLiteral("<"), QStringLiteral("SpatBtn"), QStringLiteral("O ťah späť"), &TMojeSuboje::Spat);
    button(QStringLiteral(">"), QStringLiteral("DalejBtn"), QStringLiteral("O ťah ďalej"), &TMojeSuboje::Dalej);
    button(QStringLiteral(">|"), QStringLiteral("KoniecBtn"), QStringLiteral("Na koniec"), &TMojeSuboje::NaKoniec);
    m_play = button(QStringLiteral("Prehrávať"), QStringLiteral("PrehravatBtn"), QStringLiteral("Prehrávať ťah za ťahom"),
                    &TMojeSuboje::Prehravat);
    left->addLayout(controls);
    // A chess match also leaves the land in the notation every chess program reads.
    auto* pgn = new QHBoxLayout;
    m_pgnSave = new QPushButton(QStringLiteral("Uložiť PGN…"), body);
    m_pgnSave->setObjectName(QStringLiteral("UlozPgnBtn"));
    m_pgnSave->setToolTip(QStringLiteral("Uložiť šachovú partiu do súboru PGN"));
    connect(m_pgnSave, &QPushButton::clicked, this, &TMojeSuboje::UlozPgn);
    m_pgnCopy = new QPushButton(QStringLiteral("Kopírovať PGN"), body);
    m_pgnCopy->setObjectName(QStringLiteral("KopirujPgnBtn"));
    m_pgnCopy->setToolTip(QStringLiteral("Skopírovať šachovú partiu v PGN do schránky"));
    connect(m_pgnCopy, &QPushButton::clicked, this, &TMojeSuboje::KopirujPgn);
    pgn->addWidget(m_pgnSave);
    pgn->addWidget(m_pgnCopy);
    pgn->addStretch(1);
    left->addLayout(pgn);
    m_moveLabel = new QLabel(body);
    m_moveLabel->setObjectName(QStringLiteral("TahLabel"));
    left->addWidget(m_moveLabel);

    // The board keeps its game's size; a small frame scrolls it rather than squeezing the list.
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("Plan"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_host = new QWidget(scroll);
    auto* right = new QVBoxLayout(m_host);
    m_empty = new QLabel(QStringLiteral("Vyber si súboj zo zoznamu."), m_host);
    right->addWidget(m_empty);
    m_boardHost = new QHBoxLayout;
    right->addLayout(m_boardHost);
    right->addStretch(1);
    scroll->setWidget(m_host);
    outer->addWidget(scroll, 1);
    setWidget(body);

    connect(m_game, &QComboBox::currentIndexChanged, this, [this] { filter(); });
    connect(m_opponent, &QComboBox::currentIndexChanged, this, [this] { filter(); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { vyber(m_list->currentIndex().row()); });
    m_autoplay.setInterval(kAutoplayMs);
    // At the end of the match, or with nothing chosen, the tick calls Prehravat, which stops the
    // timer because it is active.
    connect(&m_autoplay, &QTimer::timeout, this, [this] {
        if (m_chosen < 0 || m_position >= m_shown[m_chosen].moves.size()) {
            Prehravat();
            return;
        }
        Dalej();
    });
    // Loads the records at once; filter leaves no match chosen.
    Nacitaj();
    // Room for the list and the widest board (chess with its buttons) side by side.
    resize(1080, 540);
}

TMojeSuboje::~TMojeSuboje()
{
    // Removes the borrowed board body before the window is destroyed.
    dropView();
}

void TMojeSuboje::Nacitaj()
{
    m_records = MatchRecordFile::read(context().nickDir());
    fillOpponents();
    filter();
}

void TMojeSuboje::fillOpponents()
{
    // The chosen opponent is kept by nick across refills. If that nick is gone, findData gives -1
    // and qMax selects "Všetci súperi" at index 0.
    const QString current = m_opponent->currentData().toString();
    QStringList nicks;
    for (const MatchRecord& r : std::as_const(m_records)) {
        const QString nick = fromCp1250(r.opponentNick);
        if (!nicks.contains(nick))
            nicks.append(nick);
    }
    nicks.sort(Qt::CaseInsensitive);
    // Blocking stops clear and addItem from running filter on each change; Nacitaj calls filter
    // once afterwards.
    const QSignalBlocker block(m_opponent);
    m_opponent->clear();
    // Empty data means no opponent filter.
    m_opponent->addItem(QStringLiteral("Všetci súperi"), QString());
    for (const QString& nick : nicks)
        m_opponent->addItem(nick, nick);
    m_opponent->setCurrentIndex(qMax(0, m_opponent->findData(current)));
}

void TMojeSuboje::filter()
{
    const int kind = m_game->currentData().toInt();
    const QString opponent = m_opponent->currentData().toString();
    m_shown.clear();
    for (const MatchRecord& r : std::as_const(m_records))
        if ((kind < 0 || r.kind == kind) && (opponent.isEmpty() || fromCp1250(r.opponentNick) == opponent))
            m_shown.append(r);
    // Blocked so that clearing the list does not call vyber with a stale row.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const MatchRecord& r : std::as_const(m_shown)) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, r.ended.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        item->setText(1, ActivityName(r.kind) + QLatin1Char('-') + VariantName(r.kind, r.variant));
        item->setText(2, fromCp1250(r.opponentNick));
        item->setText(3, MatchRecord::resultText(r.result));
        item->setText(4, QString::number(r.moves.size()));
    }
    // Any change of filter drops the chosen match and its board, because row numbers now refer to
    // a different m_shown.
    m_chosen = -1;
    m_position = 0;
    m_autoplay.stop();
    m_play->setText(QStringLiteral("Prehrávať"));
    dropView();
    m_empty->setText(m_shown.isEmpty() ? QStringLiteral("Žiadny súboj.") : QStringLiteral("Vyber si súboj zo zoznamu."));
    m_empty->show();
    for (QPushButton* b : std::as_const(m_steps))
        b->setEnabled(false);
    enablePgn();
    m_moveLabel->clear();
}

void TMojeSuboje::vyber(int row)
{
    // Rows outside m_shown are ignored, such as -1 when the list loses its current item.
    if (row < 0 || row >= m_shown.size())
        return;
    m_chosen = row;
    // When vyber is called from elsewhere than the list's own signal, the list selection is moved
    // to match. The move is blocked so vyber is not entered again.
    if (m_list->currentIndex().row() != row) {
        const QSignalBlocker block(m_list);
        m_list->setCurrentItem(m_list->topLevelItem(row));
    }
    for (QPushButton* b : std::as_const(m_steps))
        b->setEnabled(true);
    enablePgn();
    m_autoplay.stop();
    m_play->setText(QStringLiteral("Prehrávať"));
    // A newly chosen match opens at its final position.
    NaKoniec();
}

void TMojeSuboje::enablePgn()
{
    // Only a chess match can be exported, so both PGN buttons follow the chosen record's kind.
    const bool chess = m_chosen >= 0 && m_chosen < m_shown.size() && MatchPgn::Exportable(m_shown[m_chosen]);
    m_pgnSave->setEnabled(chess);
    m_pgnCopy->setEnabled(chess);
}

void TMojeSuboje::UlozPgn()
{
    if (m_chosen >= 0 && m_chosen < m_shown.size())
        PgnExport::Save(*this, context(), m_shown[m_chosen]);
}

void TMojeSuboje::KopirujPgn()
{
    if (m_chosen >= 0 && m_chosen < m_shown.size())
        PgnExport::Copy(m_shown[m_chosen]);
}

void TMojeSuboje::NaKoniec()
{
    // Shows the position after every recorded move.
    if (m_chosen >= 0)
        showMove(int(m_shown[m_chosen].moves.size()));
}

void TMojeSuboje::Prehravat()
{
    // The button works as a toggle. A second press, or having no match chosen, stops playback and
    // restores the button text.
    if (m_autoplay.isActive() || m_chosen < 0) {
        m_autoplay.stop();
        m_play->setText(QStringLiteral("Prehrávať"));
        return;
    }
    // From the start when the end is shown already.
    if (m_position >= m_shown[m_chosen].moves.size())
        showMove(0);
    m_autoplay.start();
    m_play->setText(QStringLiteral("Zastaviť"));
}

void TMojeSuboje::dropView()
{
    // The body's boards draw through the window: the body goes first.
    delete m_viewBody;
    m_viewBody = nullptr;
    // The view window is reset only after its body is gone.
    m_view.reset();
}

void TMojeSuboje::showMove(int count)
{
    if (m_chosen < 0)
        return;
    const MatchRecord& r = m_shown[m_chosen];
    // The count is clamped to 0 through the number of moves, so stepping past either end shows the
    // first or the last position.
    count = qBound(0, count, int(r.moves.size()));
    GamesFeature* feature = GamesFeature::of(context());
    // A board is rebuilt from the start for every position: the rules know no way back.
    std::unique_ptr<TPiskvor> view(feature ? feature->OpenRecord(r, count) : nullptr);
    // When no view can be built, the message says so and m_position stays where it was.
    if (!view) {
        m_empty->setText(QStringLiteral("Táto hra sa v tomto programe nedá zobraziť."));
        m_empty->show();
        return;
    }
    dropView();
    m_view = std::move(view);
    // The view window itself is never shown. Its body is detached with setWidget(nullptr) and
    // reparented into m_host, while m_view keeps the window alive for the body's drawing.
    m_view->hide();
    m_viewBody = m_view->widget();
    m_view->setWidget(nullptr);
    m_viewBody->setParent(m_host);
    m_boardHost->addWidget(m_viewBody);
    m_viewBody->show();
    m_empty->hide();

    m_position = count;
    QString text = QStringLiteral("Ťah %1 / %2").arg(count).arg(r.moves.size());
    if (count > 0)
        if (const std::optional<qint32> clock = MatchRecord::clockOf(r.moves[count - 1]))
            text += QStringLiteral(", hodiny %1").arg(MatchState::FormatClock(*clock));
    m_moveLabel->setText(text);
}

} // namespace zorvan
