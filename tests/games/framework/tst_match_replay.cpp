// Every game's finished match, replayed from the member's record on a window of its own, ends on
// the board both players saw. Two clients play each match through their own test server peers,
// the moves passed on byte for byte as the server passes them: gomoku on the board and in the
// cube, chess with a promotion to a queen and one to a knight, trax with forced tiles, reversi on
// two boards and klobásky. (Pentamino's picks and draws and hexamino are replayed at the ends of
// their own whole-match tests.)

#include "common/kinds.h"
#include "games/chess/chess_install.h"
#include "games/chess/t_premena.h"
#include "games/chess/t_sach.h"
#include "games/framework/board_view.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "games/klobasky/klobasky_install.h"
#include "games/klobasky/t_klobasky.h"
#include "games/reversi/reversi_install.h"
#include "games/reversi/t_reversi.h"
#include "games/trax/t_trax.h"
#include "games/trax/trax_install.h"
#include "tests/games/reversi/two_players.h"
#include "tests/support/record_check.h"

#include <QApplication>
#include <QtTest>
#include <optional>

using namespace zorvan;
using zorvan::test::TwoPlayers;

namespace {

void clickCell(TPiskvor* w, int plane, int column, int row)
{
    BoardView* view = w->planeView(plane);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(column, row).center());
}

// Gomoku: the stones spread with a stride, so that lines come late or not at all.
bool gomokuMove(TPiskvorky* w, int i)
{
    const GomokuRules& rules = w->rules();
    QList<std::pair<int, QPoint>> cells;
    for (int p = 0; p < TPiskvor::kPlanes; ++p) {
        const CellGrid* grid = rules.planeAt(p);
        if (!grid || !rules.playablePlane(quint8(p * 32)))
            continue;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                cells.append({p, QPoint(c, r)});
    }
    if (cells.isEmpty())
        return false;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        const auto& [p, cell] = cells[(i * 37 + k) % cells.size()];
        if (rules.CanMove(quint8(p * 32 + cell.x()), quint8(cell.y()))) {
            clickCell(w, p, cell.x(), cell.y());
            return true;
        }
    }
    return false;
}

// Chess: white's h-pawn becomes a queen with check, white's b-pawn a knight.
const QList<QByteArray> kChessMoves = {"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6g7",
                                       "g8f6", "g7h8q", "f6g8", "b2b4", "a7a5", "b4a5", "b7b6",
                                       "a5b6", "c8b7", "b6c7", "b7c6", "c7b8n", "e7e6"};

bool chessMove(TwoPlayers<TSach>& p, test::Seat<TSach>& s, int i)
{
    if (i >= kChessMoves.size())
        return false;
    const QByteArray& move = kChessMoves[i];
    if (move.size() > 4) {
        const int choice = int(QByteArrayView("nbrq").indexOf(move[4]));
        s.client.prompts.planDialogFill(QStringLiteral("TPremena"), [choice](QDialog& d) {
            QTest::mouseClick(static_cast<TPremena&>(d).button(choice), Qt::LeftButton);
        });
    }
    Q_UNUSED(p);
    clickCell(s.window, 0, move[0] - 'a', 8 - (move[1] - '0'));
    clickCell(s.window, 0, move[2] - 'a', 8 - (move[3] - '0'));
    return !s.window->match().MyTurn || s.window->match().GameOver;
}

// Trax: a tile that forces others when there is one, else the first that fits; neither may
// decide the match while another tile would not.
bool traxMove(TTrax* w, bool& forced)
{
    const TraxRules& rules = w->rules();
    const CellGrid& board = rules.board();
    std::optional<std::pair<QPoint, int>> any, quiet, forcing;
    for (int r = 0; r < board.rowCount() && !forcing; ++r)
        for (int c = 0; c < board.columnCount() && !forcing; ++c)
            for (int t = 0; t < 6 && !forcing; ++t) {
                if (!rules.CanMove(c, r, t))
                    continue;
                if (!any)
                    any = std::pair{QPoint(c, r), t};
                TraxRules copy = rules;
                const BoardMoveResult result = copy.ApplyMove(BoardMove{quint8(c), quint8(r), quint8(t)},
                                                              w->match().ownSide());
                // Forced tiles decide when they are shown.
                int winner = result.winner;
                for (const GridCell& cell : result.pending)
                    if (winner == BoardRules::kNoWinner)
                        winner = copy.MarkCell(quint8(cell.column), quint8(cell.row));
                if (!result.applied || winner != BoardRules::kNoWinner)
                    continue;
                if (!quiet)
                    quiet = std::pair{QPoint(c, r), t};
                if (!result.pending.isEmpty())
                    forcing = std::pair{QPoint(c, r), t};
            }
    const auto chosen = forcing ? forcing : quiet ? quiet : any;
    if (!chosen)
        return false;
    forced = forced || forcing.has_value();
    w->match().MovePiece = quint8(chosen->second);
    clickCell(w, 0, chosen->first.x(), chosen->first.y());
    return true;
}

bool reversiMove(TReversi* w)
{
    const CellGrid& b = w->rules().board();
    for (int r = 0; r < b.rowCount(); ++r)
        for (int c = 0; c < b.columnCount(); ++c)
            if (w->rules().CanMove(c, r, w->mover())) {
                clickCell(w, 0, c, r);
                return true;
            }
    return false;
}

// Klobásky: the first sausage that can be made, dot by dot as a member would try it.
bool klobaskyMove(TKlobasky* w)
{
    const KlobaskyRules& rules = w->rules();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 9; ++c) {
            if (!rules.SausageFrom(c, r))
                continue;
            for (const auto& d1 : KlobaskyRules::kNeighbours) {
                const QPoint second(c + d1[0], r + d1[1]);
                if (!rules.isFreeDot(second.x(), second.y()) ||
                    !rules.LinkAllowed(second.x(), second.y(), KlobaskyRules::DotCode(c, r)))
                    continue;
                for (const auto& d2 : KlobaskyRules::kNeighbours) {
                    const QPoint third = second + QPoint(d2[0], d2[1]);
                    if (third != QPoint(c, r) && rules.isFreeDot(third.x(), third.y()) &&
                        rules.LinkAllowed(third.x(), third.y(), KlobaskyRules::DotCode(second.x(), second.y()))) {
                        for (const QPoint& dot : {QPoint(c, r), second, third})
                            clickCell(w, 0, dot.x(), dot.y());
                        return true;
                    }
                }
            }
        }
    return false;
}

// Highlights still queued are shown tick by tick, as the window's own clock would.
void showPending(TPiskvor* w)
{
    for (int guard = 0; guard < 300 && !w->match().PendingCells.isEmpty(); ++guard)
        w->Timer1Timer();
}

template <class Window, class Move>
void playAndReplay(int kind, quint8 variant, int moves, const std::function<void(ClientContext&)>& install,
                   Move move)
{
    TwoPlayers<Window> p;
    QVERIFY(p.start(kind, variant, install));
    for (int i = 0; i < moves && !p.first.window->match().GameOver && !p.second.window->match().GameOver; ++i) {
        test::Seat<Window>* s = p.toMove();
        QVERIFY2(s, qPrintable(QStringLiteral("move %1: whose turn?").arg(i)));
        if (!move(p, *s, i))
            break;
        showPending(s->window);
        QVERIFY(p.passOn(*s));
        showPending(p.other(*s).window);
    }
    QVERIFY(p.first.window->moveLog().size() >= 4);
    // A match still running ends as the first side's resignation, which the server passes on.
    if (!p.first.window->match().GameOver)
        p.first.window->ReportEnd();
    if (!p.second.window->match().GameOver) {
        QVERIFY(p.passOn(p.first));
        QVERIFY(p.first.client.sendAll());
        QVERIFY(p.first.client.peer.waitForType(Msg::KoniecMatboj));
        QVERIFY(p.second.client.deliver(Msg::KoniecMatboj, 0, test::lossPayload(TwoPlayers<Window>::kMatch, kind)));
    }
    QVERIFY(p.first.window->match().GameOver && p.second.window->match().GameOver);
    QCOMPARE(p.first.window->moveLog(), p.second.window->moveLog());
    for (test::Seat<Window>* s : {&p.first, &p.second}) {
        const QList<MatchRecord> records = MatchRecordFile::read(s->client.ctx().nickDir());
        QCOMPARE(records.size(), 1);
        test::checkRecordReplays(s->client.ctx(), s->window, records.first().result);
        if (QTest::currentTestFailed())
            return;
    }
    // Both players saw the same board.
    for (int plane = 0; plane < TPiskvor::kPlanes; ++plane) {
        const CellGrid* a = p.first.window->plane(plane);
        const CellGrid* b = p.second.window->plane(plane);
        QCOMPARE(a != nullptr, b != nullptr);
        if (a)
            QVERIFY(a->sameCells(*b));
    }
}

} // namespace

class TestMatchReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void everyGameReplaysToItsBoard_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("moves");
        QTest::newRow("gomoku") << int(GameKind::Piskvorky) << 1 << 40;
        QTest::newRow("gomoku in the cube") << int(GameKind::Piskvorky) << 3 << 40;
        QTest::newRow("chess with promotions") << int(GameKind::Sach) << 1 << int(kChessMoves.size());
        QTest::newRow("trax with forced tiles") << int(GameKind::Trax) << 1 << 14;
        QTest::newRow("reversi") << int(GameKind::Reversi) << 1 << 200;
        QTest::newRow("reversi 6x6") << int(GameKind::Reversi) << 3 << 200;
        QTest::newRow("klobásky") << int(GameKind::Klobasky) << 1 << 20;
    }

    void everyGameReplaysToItsBoard()
    {
        QFETCH(int, kind);
        QFETCH(int, variant);
        QFETCH(int, moves);
        switch (kind) {
        case GameKind::Piskvorky:
            playAndReplay<TPiskvorky>(kind, quint8(variant), moves, [](ClientContext& c) { gomoku::install(c); },
                                      [](auto&, auto& s, int i) { return gomokuMove(s.window, i); });
            break;
        case GameKind::Sach: {
            int played = 0;
            playAndReplay<TSach>(kind, quint8(variant), moves, [](ClientContext& c) { chess::install(c); },
                                 [&played](auto& p, auto& s, int i) { return chessMove(p, s, i) && ++played; });
            QCOMPARE(played, int(kChessMoves.size()));
            break;
        }
        case GameKind::Trax: {
            bool forced = false;
            playAndReplay<TTrax>(kind, quint8(variant), moves, [](ClientContext& c) { trax::install(c); },
                                 [&forced](auto&, auto& s, int) { return traxMove(s.window, forced); });
            QVERIFY(forced);
            break;
        }
        case GameKind::Reversi:
            playAndReplay<TReversi>(kind, quint8(variant), moves, [](ClientContext& c) { reversi::install(c); },
                                    [](auto&, auto& s, int) { return reversiMove(s.window); });
            break;
        case GameKind::Klobasky:
            playAndReplay<TKlobasky>(kind, quint8(variant), moves, [](ClientContext& c) { klobasky::install(c); },
                                     [](auto&, auto& s, int) { return klobaskyMove(s.window); });
            break;
        default:
            QFAIL("no game");
        }
    }
};

QTEST_MAIN(TestMatchReplay)
#include "tst_match_replay.moc"
