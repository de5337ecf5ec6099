/*
 * Checks ChessRules. Squares are numbered row × 8 + file, with row 0 being rank 8. Pieces are
 * letters, lowercase for side 1 and uppercase for side 0, and a '*' suffix marks a king or rook
 * that has moved. Moves arrive either as two clicks of the member, optionally asking a chooser for
 * a promotion, or as a wire byte carrying the from-square plus a promotion code. Castling and en
 * passant rules are covered, as are refusals that must leave the board, en passant square and
 * selection untouched, status detection, move counts from Perft, move notes and FEN rejection.
 */
#include "common/chess_rules.h"

#include <QTest>

using namespace zorvan;

// The enums are registered so they can be QTest data columns.
Q_DECLARE_METATYPE(zorvan::ChessRefusal)
Q_DECLARE_METATYPE(zorvan::ChessStatus)

namespace {

constexpr int kWhite = 1; // first side, lowercase pieces
constexpr int kBlack = 0;

int fileOf(const QByteArray& square)
{
    // 'a' is file 0 and 'h' is file 7.
    return square[0] - 'a';
}
int rowOf(const QByteArray& square)
{
    // Rank '8' is row 0 and rank '1' is row 7, so e1 is square 7 × 8 + 4 = 60.
    return '8' - square[1];
}
int squareOf(const QByteArray& square)
{
    return rowOf(square) * 8 + fileOf(square);
}

ChessRules fromFen(const char* fen)
{
    std::optional<ChessRules> rules = ChessRules::FromFen(fen);
    // A test position that does not parse stops the whole run, since every check after it would be
    // meaningless.
    if (!rules)
        qFatal("bad position %s", fen);
    return *rules;
}

// Overrides such as "e1=k* h1=" applied to the board after the position is set up.
void patch(ChessRules& rules, const QString& overrides)
{
    for (const QString& item : overrides.split(' ', Qt::SkipEmptyParts)) {
        const QByteArray square = item.left(2).toLatin1();
        // mid(3) skips the square and '='. "e1=k*" puts a moved king on e1, and "h1=" with nothing
        // after it empties h1.
        rules.board().setCell(fileOf(square), rowOf(square), item.mid(3).toLatin1());
    }
}

// Two clicks of the member playing `side`: "e2e4".
ChessMoveResult click(ChessRules& rules, const QByteArray& move, int side,
                      const ChessRules::PromotionChooser& choose = {})
{
    const ChessMoveResult first = rules.TryChessMove(fileOf(move.left(2)), rowOf(move.left(2)), side);
    // If the first click selects nothing, its result is returned and the second square is never
    // clicked.
    if (!first.pieceSelected)
        return first;
    return rules.TryChessMove(fileOf(move.mid(2)), rowOf(move.mid(2)), side, false, choose);
}

QByteArray at(const ChessRules& rules, const QByteArray& square)
{
    return rules.board().cell(fileOf(square), rowOf(square));
}

} // namespace

class TestChessRules : public QObject
{
    Q_OBJECT

private slots:
    // Through the interface the window holds: the member's move is made by its two clicks and
    // only completed by ApplyMove; the opponent's arrives as wire bytes.
    void boardRulesInterface()
    {
        ChessRules chess;
        BoardRules& rules = chess;
        // Chess has a single plane: plane 0 is the board and plane 1 does not exist.
        QCOMPARE(rules.planeAt(0), &chess.board());
        QVERIFY(!rules.planeAt(1));
        BoardMove pick{quint8(fileOf("e2")), quint8(rowOf("e2"))};
        // The first CanMove only selects the pawn. The second fills move.piece with the
        // from-square and already shows the pawn on e4 before ApplyMove.
        QVERIFY(!rules.CanMove(pick, 1)); // the first click picks the pawn
        BoardMove move{quint8(fileOf("e4")), quint8(rowOf("e4"))};
        QVERIFY(rules.CanMove(move, 1));
        QCOMPARE(move.piece, quint8(squareOf("e2")));
        QCOMPARE(chess.board().cell(fileOf("e4"), rowOf("e4")), QByteArray("p"));
        const BoardMoveResult own = rules.ApplyMove(move, 1);
        QVERIFY(own.applied);
        QCOMPARE(chess.board().cell(fileOf("e4"), rowOf("e4")), QByteArray("p"));

        // An opponent's move of the member's own piece is refused with the text to show.
        const BoardMoveResult wrong =
            rules.ApplyMove(BoardMove{quint8(fileOf("d3")), quint8(rowOf("d3")), quint8(squareOf("d2"))}, 0);
        QVERIFY(!wrong.applied);
        QCOMPARE(wrong.refusal, ChessRules::RefusalText(ChessRefusal::IllegalPattern));
        QCOMPARE(chess.board().cell(fileOf("d2"), rowOf("d2")), QByteArray("p"));
        const BoardMoveResult reply =
            rules.ApplyMove(BoardMove{quint8(fileOf("e5")), quint8(rowOf("e5")), quint8(squareOf("e7"))}, 0);
        QVERIFY(reply.applied);
        QCOMPARE(chess.board().cell(fileOf("e5"), rowOf("e5")), QByteArray("P"));
        // MarkCell moves the grid's selection onto the given cell.
        rules.MarkCell(quint8(fileOf("e5")), quint8(rowOf("e5")));
        QCOMPARE(chess.board().selectedColumn(), fileOf("e5"));
    }

    void initialPosition()
    {
        ChessRules rules;
        const QList<QByteArray> dump = rules.DumpBoard();
        // DumpBoard gives one string per row with a space for each empty square; row 0 holds side
        // 0's back rank.
        QCOMPARE(dump.value(0), QByteArray("VJSDKSJV"));
        QCOMPARE(dump.value(1), QByteArray("PPPPPPPP"));
        QCOMPARE(dump.value(4), QByteArray("        "));
        QCOMPARE(dump.value(7), QByteArray("vjsdksjv"));
        // 60 is e1 and 4 is e8.
        QCOMPARE(rules.FindKing(kWhite), 60);
        QCOMPARE(rules.FindKing(kBlack), 4);
        QCOMPARE(rules.Status(kWhite), ChessStatus::Normal);
    }

    void firstClickSelectsOnlyOwnPieces()
    {
        ChessRules rules;
        QVERIFY(!rules.TryChessMove(4, 1, kWhite).pieceSelected); // black pawn
        // −1 means no piece is selected.
        QCOMPARE(rules.selected(), -1);
        QVERIFY(!rules.TryChessMove(4, 4, kWhite).pieceSelected); // empty
        QVERIFY(rules.TryChessMove(4, 6, kWhite).pieceSelected);
        QCOMPARE(rules.selected(), squareOf("e2"));
    }

    void castling_data()
    {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<QByteArray>("move");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("allowed");
        const QString both = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
        QTest::newRow("white short") << both << "" << QByteArray("e1g1") << kWhite << true;
        QTest::newRow("white long") << both << "" << QByteArray("e1c1") << kWhite << true;
        QTest::newRow("black short") << both << "" << QByteArray("e8g8") << kBlack << true;
        QTest::newRow("black long") << both << "" << QByteArray("e8c8") << kBlack << true;
        // Long castling is still allowed with b1 attacked, because the king only crosses d1 and
        // c1.
        QTest::newRow("long with b1 attacked") << "1r2k3/8/8/8/8/8/8/R3K2R w KQ -"
                                               << "" << QByteArray("e1c1") << kWhite << true;
        // The '*' alone forbids castling, even though the king stands on its starting square.
        QTest::newRow("king moved and came back") << both << "e1=k*" << QByteArray("e1g1") << kWhite << false;
        QTest::newRow("rook moved and came back") << both << "h1=v*" << QByteArray("e1g1") << kWhite << false;
        QTest::newRow("other rook moved, long still fine")
            << both << "h1=v*" << QByteArray("e1c1") << kWhite << true;
        QTest::newRow("through an attacked square") << "4kr2/8/8/8/8/8/8/R3K2R w KQ -"
                                                    << "" << QByteArray("e1g1") << kWhite << false;
        QTest::newRow("onto an attacked square") << "4k1r1/8/8/8/8/8/8/R3K2R w KQ -"
                                                 << "" << QByteArray("e1g1") << kWhite << false;
        QTest::newRow("while in check") << "4k3/8/8/4r3/8/8/8/R3K2R w KQ -"
                                        << "" << QByteArray("e1c1") << kWhite << false;
        QTest::newRow("path blocked") << "4k3/8/8/8/8/8/8/R3K1NR w KQ -"
                                      << "" << QByteArray("e1g1") << kWhite << false;
        // A piece on b1 blocks long castling, although the king never crosses b1.
        QTest::newRow("long path blocked on b1") << "4k3/8/8/8/8/8/8/RN2K2R w KQ -"
                                                 << "" << QByteArray("e1c1") << kWhite << false;
        // A corner rook of the other colour cannot castle.
        QTest::newRow("enemy rook in the corner") << both << "h1=V" << QByteArray("e1g1") << kWhite << false;
    }

    void castling()
    {
        QFETCH(QString, fen);
        QFETCH(QString, overrides);
        QFETCH(QByteArray, move);
        QFETCH(int, side);
        QFETCH(bool, allowed);
        ChessRules rules = fromFen(fen.toLatin1());
        patch(rules, overrides);
        // The snapshot includes the selection, since CellGrid's == compares it.
        const CellGrid before = rules.board();
        const ChessMoveResult result = click(rules, move, side);
        QCOMPARE(result.moved, allowed);
        QCOMPARE(result.castled, allowed);
        if (!allowed) {
            QVERIFY(rules.board() == before);
            return;
        }
        // The third character decides the side: 'g' means short castling, with the rook ending on
        // f; otherwise the rook ends on d.
        const bool shortSide = move[2] == 'g';
        const QByteArray rank = move.mid(3, 1);
        // After castling the king carries '*' but the rook is expected without it.
        QCOMPARE(at(rules, move.mid(2)), QByteArray(side ? "k*" : "K*"));
        QCOMPARE(at(rules, (shortSide ? "f" : "d") + rank), QByteArray(side ? "v" : "V"));
        QVERIFY(at(rules, (shortSide ? "h" : "a") + rank).isEmpty());
        QVERIFY(at(rules, "e" + rank).isEmpty());
    }

    void kingAndRookRememberMoving()
    {
        ChessRules rules = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
        QVERIFY(click(rules, "e1f1", kWhite).moved);
        QVERIFY(click(rules, "a8b8", kBlack).moved);
        // The king's trip to f1 and back leaves it marked "k*", and that mark alone refuses the
        // castling below.
        QVERIFY(click(rules, "f1e1", kWhite).moved);
        QCOMPARE(at(rules, "e1"), QByteArray("k*"));
        QCOMPARE(at(rules, "b8"), QByteArray("V*"));
        QVERIFY(!click(rules, "e1g1", kWhite).moved);
    }

    void enPassant_data()
    {
        QTest::addColumn<QByteArray>("doubleStep");
        // Even-indexed moves are made by side 0, odd ones by side 1.
        QTest::addColumn<QList<QByteArray>>("between"); // moves of black, then white, before the capture
        QTest::addColumn<bool>("captured");
        QTest::newRow("right away") << QByteArray("a2a4") << QList<QByteArray>{} << true;
        QTest::newRow("one move later") << QByteArray("a2a4") << QList<QByteArray>{"e8d8", "e1d1"} << false;
        // Arriving on a4 by two single steps gives no en passant right.
        QTest::newRow("single steps") << QByteArray("a2a3") << QList<QByteArray>{"e8d8", "a3a4"} << false;
    }

    void enPassant()
    {
        QFETCH(QByteArray, doubleStep);
        QFETCH(QList<QByteArray>, between);
        QFETCH(bool, captured);
        ChessRules rules = fromFen("4k3/8/8/8/1p6/8/P7/4K3 w - -");
        QVERIFY(click(rules, doubleStep, kWhite).moved);
        for (int i = 0; i < between.size(); ++i)
            QVERIFY(click(rules, between[i], i % 2 ? kWhite : kBlack).moved);
        const CellGrid before = rules.board();
        const ChessMoveResult result = click(rules, "b4a3", kBlack);
        QCOMPARE(result.moved, captured);
        QCOMPARE(result.enPassantCapture, captured);
        if (captured) {
            QCOMPARE(at(rules, "a3"), QByteArray("P"));
            // The capturing pawn lands on a3, and the pawn that stood on a4 is removed.
            QVERIFY(at(rules, "a4").isEmpty()); // the pawn beside the from-square is gone
            QVERIFY(at(rules, "b4").isEmpty());
        } else {
            QVERIFY(rules.board() == before);
        }
    }

    void enPassantSquareOnlyWithAPawnBeside()
    {
        ChessRules lonely;
        QVERIFY(click(lonely, "e2e4", kWhite).moved);
        // A double step sets no en passant square when no enemy pawn stands beside the arrival
        // square.
        QCOMPARE(lonely.enPassantSquare(), ChessRules::kNoEnPassant);

        ChessRules beside = fromFen("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
        QVERIFY(click(beside, "e2e4", kWhite).moved);
        QCOMPARE(int(beside.enPassantSquare()), squareOf("e3"));
        QVERIFY(click(beside, "e8d8", kBlack).moved);
        // Any next move clears the en passant square again.
        QCOMPARE(beside.enPassantSquare(), ChessRules::kNoEnPassant);
    }

    void promotionFromTheWire_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("0 knight") << 0 << QByteArray("j");
        QTest::newRow("1 bishop") << 1 << QByteArray("s");
        // A pawn promoted to a rook arrives marked as moved, so it can never castle.
        QTest::newRow("2 rook") << 2 << QByteArray("v*");
        QTest::newRow("3 queen") << 3 << QByteArray("d");
    }

    void promotionFromTheWire()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, piece);
        ChessRules rules = fromFen("4k3/1P6/8/8/8/8/8/4K3 w - -");
        // The black member receives white's b7-b8 with the code in bits 6-7; no dialog is asked.
        const ChessMoveResult result = rules.ApplyWireMove(1, 0, quint8(squareOf("b7") + 64 * code), kBlack);
        QVERIFY(result.moved);
        QCOMPARE(result.promotion, code);
        QCOMPARE(at(rules, "b8"), piece);
        QVERIFY(at(rules, "b7").isEmpty());
        // A promotion received from the wire leaves promotionChoice at 0.
        QCOMPARE(rules.promotionChoice(), 0);
    }

    void ownPromotionAsksAndEncodesTheWireByte()
    {
        ChessRules rules = fromFen("4k3/1P6/8/8/8/8/8/4K3 w - -");
        int askedSide = -1;
        // The chooser is asked with the mover's side, and its answer decides both the piece and
        // the code in the wire byte.
        const ChessMoveResult result = click(rules, "b7b8", kWhite, [&](int side) {
            askedSide = side;
            return int(PromoteRook);
        });
        QVERIFY(result.moved);
        QCOMPARE(askedSide, kWhite);
        QCOMPARE(at(rules, "b8"), QByteArray("v*"));
        // The rook's code 2 lands in bit 7: 9 + 128 = 137.
        QCOMPARE(result.wirePiece(), quint8(squareOf("b7") + 128));

        // The same byte replayed on the opponent's board gives the same position.
        ChessRules other = fromFen("4k3/1P6/8/8/8/8/8/4K3 w - -");
        QVERIFY(other.ApplyWireMove(1, 0, result.wirePiece(), kBlack).moved);
        QVERIFY(other.board().sameCells(rules.board()));
    }

    void ordinaryMoveIgnoresPromotionBits()
    {
        ChessRules rules;
        // 52 + 192 carries code 3 on a non-promoting move; the pawn still arrives as an ordinary
        // "p".
        QVERIFY(rules.ApplyWireMove(4, 4, quint8(squareOf("e2") + 192), kBlack).moved);
        QCOMPARE(at(rules, "e4"), QByteArray("p"));
        QCOMPARE(rules.promotionChoice(), 0);
    }

    void refusedMoveLeavesEverythingUnchanged_data()
    {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<QByteArray>("move");
        QTest::addColumn<int>("side");
        QTest::addColumn<ChessRefusal>("refusal");
        const QString start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
        QTest::newRow("knight off its pattern")
            << start << QByteArray("g1g3") << kWhite << ChessRefusal::IllegalPattern;
        QTest::newRow("bishop through a pawn")
            << start << QByteArray("c1a3") << kWhite << ChessRefusal::IllegalPattern;
        QTest::newRow("onto an own piece")
            << start << QByteArray("d1d2") << kWhite << ChessRefusal::IllegalPattern;
        QTest::newRow("pawn straight into a piece") << "4k3/8/8/8/4p3/4P3/8/4K3 w - -" << QByteArray("e3e4")
                                                    << kWhite << ChessRefusal::IllegalPattern;
        QTest::newRow("pawn diagonal to an empty square")
            << start << QByteArray("e2d3") << kWhite << ChessRefusal::IllegalPattern;
        QTest::newRow("pawn double step not from its row")
            << "4k3/8/8/8/8/4P3/8/4K3 w - -" << QByteArray("e3e5") << kWhite << ChessRefusal::IllegalPattern;
        QTest::newRow("king into check")
            << "4k3/8/8/8/8/8/3r4/4K3 w - -" << QByteArray("e1e2") << kWhite << ChessRefusal::KingInCheck;
        QTest::newRow("pinned piece")
            << "4k3/4r3/8/8/8/8/4B3/4K3 w - -" << QByteArray("e2d3") << kWhite << ChessRefusal::KingInCheck;
        QTest::newRow("ignoring a check")
            << "4k3/4r3/8/8/8/8/P7/4K3 w - -" << QByteArray("a2a3") << kWhite << ChessRefusal::KingInCheck;
        QTest::newRow("pinned pawn promoting")
            << "4k3/rPK5/8/8/8/8/8/8 w - -" << QByteArray("b7b8") << kWhite << ChessRefusal::KingInCheck;
        QTest::newRow("en passant exposing the king")
            << "8/8/8/KPp4r/8/8/8/4k3 w - c6" << QByteArray("b5c6") << kWhite << ChessRefusal::KingInCheck;
    }

    void refusedMoveLeavesEverythingUnchanged()
    {
        QFETCH(QString, fen);
        QFETCH(QByteArray, move);
        QFETCH(int, side);
        QFETCH(ChessRefusal, refusal);
        ChessRules rules = fromFen(fen.toLatin1());
        const CellGrid before = rules.board();
        const quint8 enPassant = rules.enPassantSquare();
        // The chooser answers Queen for any row whose refused move would otherwise promote.
        const ChessMoveResult result = click(rules, move, side, [](int) { return int(PromoteQueen); });
        QVERIFY(!result.moved);
        QCOMPARE(result.refusal, refusal);
        QVERIFY(rules.board() == before);
        QCOMPARE(rules.enPassantSquare(), enPassant);
        // A refusal also drops the selection made by the first click.
        QCOMPARE(rules.selected(), -1);
        QVERIFY(!ChessRules::RefusalText(refusal).isEmpty());
    }

    void receivedMoveMayNotMoveTheReceiversPieces()
    {
        ChessRules rules;
        const CellGrid before = rules.board();
        // The black member receives a "move" of a white pawn, and a target off the board.
        QVERIFY(!rules.ApplyWireMove(4, 4, quint8(squareOf("e2")), kWhite).moved);
        // File 8 and row 9 are off the board.
        QVERIFY(!rules.ApplyWireMove(8, 4, quint8(squareOf("e7")), kWhite).moved);
        QVERIFY(!rules.ApplyWireMove(4, 9, quint8(squareOf("e7")), kWhite).moved);
        QVERIFY(!rules.ApplyWireMove(4, 4, quint8(squareOf("e4")), kWhite).moved); // empty from-square
        QVERIFY(rules.board() == before);
        // With the same side argument, e7 to e5 is accepted; the refusals above therefore came
        // from the piece's owner, the bounds and the empty square.
        QVERIFY(rules.ApplyWireMove(4, 3, quint8(squareOf("e7")), kWhite).moved);
    }

    void status_data()
    {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<ChessStatus>("status");
        QTest::newRow("start") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
                               << ChessStatus::Normal;
        QTest::newRow("fool's mate") << "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -"
                                     << ChessStatus::Checkmate;
        QTest::newRow("back rank mate") << "R5k1/5ppp/8/8/8/8/8/6K1 b - -" << ChessStatus::Checkmate;
        QTest::newRow("rook blocks along the open file")
            << "R5k1/5ppp/8/8/8/8/4r3/6K1 b - -" << ChessStatus::Check;
        QTest::newRow("file closed by a pawn")
            << "R5k1/5ppp/8/4P3/8/8/4r3/6K1 b - -" << ChessStatus::Checkmate;
        QTest::newRow("only a rook on an open file") << "k7/8/KR6/8/8/8/8/7r b - -" << ChessStatus::Normal;
        QTest::newRow("stalemate") << "k7/8/1Q6/8/8/8/8/7K b - -" << ChessStatus::Stalemate;
        QTest::newRow("pinned rook moves along its pin")
            << "k7/r7/8/8/8/8/8/Q5K1 b - -" << ChessStatus::Normal;
        // Capturing en passant removes the checking d4 pawn, so it is check, not mate.
        QTest::newRow("escape by en passant") << "8/8/8/2k5/3Pp3/8/8/4K2B b - d3" << ChessStatus::Check;
        QTest::newRow("mate by a knight") << "6rk/5Npp/8/8/8/8/8/6K1 b - -" << ChessStatus::Checkmate;
    }

    void status()
    {
        QFETCH(QString, fen);
        QFETCH(ChessStatus, status);
        int side = 0;
        // FromFen also returns the side to move through side.
        std::optional<ChessRules> rules = ChessRules::FromFen(fen.toLatin1(), &side);
        QVERIFY(rules);
        const CellGrid before = rules->board();
        QCOMPARE(rules->Status(side), status);
        // Working out the status must not leave the board changed or a piece selected.
        QVERIFY(rules->board() == before);
        QCOMPARE(rules->selected(), -1);
    }

    void perft_data()
    {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<int>("depth");
        // With Once a promotion counts as one move, and with All as four.
        QTest::addColumn<bool>("allPromotions");
        QTest::addColumn<qulonglong>("positions");
        const QString start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
        QTest::newRow("start 1") << start << 1 << false << 20ull;
        QTest::newRow("start 2") << start << 2 << false << 400ull;
        QTest::newRow("start 3") << start << 3 << false << 8902ull;
        // Castling, pins and en passant in one crowded position.
        const QString crowded = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
        QTest::newRow("crowded 1") << crowded << 1 << true << 48ull;
        QTest::newRow("crowded 2") << crowded << 2 << true << 2039ull;
        const QString endgame = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
        QTest::newRow("endgame 3") << endgame << 3 << true << 2812ull;
        QTest::newRow("endgame 4") << endgame << 4 << true << 43238ull;
        const QString promotions = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
        QTest::newRow("promotions 2") << promotions << 2 << true << 264ull;
        QTest::newRow("promotions 3") << promotions << 3 << true << 9467ull;
    }

    void perft()
    {
        QFETCH(QString, fen);
        QFETCH(int, depth);
        QFETCH(bool, allPromotions);
        QFETCH(qulonglong, positions);
        int side = 0;
        std::optional<ChessRules> rules = ChessRules::FromFen(fen.toLatin1(), &side);
        QVERIFY(rules);
        const auto promotions = allPromotions ? ChessRules::Promotions::All : ChessRules::Promotions::Once;
        QCOMPARE(qulonglong(rules->Perft(side, depth, promotions)), positions);
    }

    void legalMovesListPromotionsOnceOrAll()
    {
        ChessRules rules = fromFen("4k3/1P6/8/8/8/8/8/4K3 w - -");
        const auto isPromotion = [](const ChessMove& m) { return m.promotion >= 0; };
        const QList<ChessMove> all = rules.LegalMoves(kWhite);
        // All lists four promotion moves for the pawn; Once lists one.
        QCOMPARE(std::count_if(all.cbegin(), all.cend(), isPromotion), 4);
        const QList<ChessMove> once = rules.LegalMoves(kWhite, ChessRules::Promotions::Once);
        QCOMPARE(std::count_if(once.cbegin(), once.cend(), isPromotion), 1);
    }

    void moveNote()
    {
        ChessRules rules = fromFen("4k3/8/8/3p4/8/8/8/3QK3 w - -");
        const ChessMoveResult result = click(rules, "d1d5", kWhite);
        QVERIFY(result.capture);
        // The note is the piece's uppercase letter, 'x' for a capture, then the target square;
        // file 3, row 3 is d5.
        QCOMPARE(rules.MoveNote(3, 3, result.capture), QByteArray("Dxd5"));
        ChessRules start;
        QVERIFY(click(start, "e2e4", kWhite).moved);
        QCOMPARE(start.MoveNote(4, 4, false), QByteArray("Pe4"));
    }

    void fenRejectsBrokenBoards()
    {
        // Rows, in order: seven ranks, nine pawns in one rank, an unknown letter 'X', and an empty
        // string.
        QVERIFY(!ChessRules::FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w"));
        QVERIFY(!ChessRules::FromFen("rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w"));
        QVERIFY(!ChessRules::FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBXKBNR w"));
        QVERIFY(!ChessRules::FromFen(""));
    }
};

QTEST_GUILESS_MAIN(TestChessRules)
#include "tst_chess_rules.moc"
