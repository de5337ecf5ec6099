// Chess matches from the member's record in the standard portable notation. The notation of
// single moves is checked in positions made for it; whole recorded matches (a mate, a stalemate,
// promotions, a resignation) are written to files and read back by Debian's pgn-extract, which
// must take them without a complaint and find the same moves in them.

#include "common/chess_pgn.h"
#include "common/chess_rules.h"
#include "games/framework/match_pgn.h"
#include "games/framework/match_record.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvan;

namespace {

// Squares count from a8 as 0 along each rank, then down the board: "a8" gives (8 - 8) * 8 + 0 = 0,
// "e2" gives (8 - 2) * 8 + 4 = 52 and "h1" gives 63. Only the first two characters are read.
int squareOf(QByteArrayView name)
{
    return (8 - (name[1] - '0')) * 8 + (name[0] - 'a');
}

// "e2e4", "h7g8n": a move as coordinates, the promotion piece last.
ChessMove moveOf(QByteArrayView text)
{
    ChessMove m;
    // "h7g8n" gives from = squareOf("h7") = 15 and to = squareOf("g8") = 6.
    m.from = quint8(squareOf(text.sliced(0, 2)));
    m.to = quint8(squareOf(text.sliced(2, 2)));
    // Only a fifth character sets the promotion. Its index in "nbrq" puts the knight at 0 and the
    // queen at 3, and any other letter gives -1.
    if (text.size() > 4)
        m.promotion = qint8(QByteArrayView("nbrq").indexOf(text[4]));
    return m;
}

// The record of a match played from these coordinates, each move as it travelled: target
// column, row, from-square plus 64 x promotion, and the mover's clock.
MatchRecord recordOf(const QList<QByteArray>& moves, bool ownFirst, MatchRecord::Result result)
{
    // Every record shares the same kind, variant, number, nicks and end time. Only the moves, the
    // side that moved first and the result vary.
    MatchRecord r;
    r.kind = 2;
    r.variant = 1;
    r.number = 41;
    r.ownFirst = ownFirst;
    r.ownNick = "Anka";
    // The quotes in the opponent's nick test the escaping in the White tag and the underscores in
    // the file name.
    r.opponentNick = QByteArray("Boris \"B\"");
    r.ended = QDateTime(QDate(2026, 12, 15), QTime(1, 50));
    r.result = result;
    // The first move is stored with side 1 and the sides then alternate. The clock starts at 900
    // and drops by one on every move, whichever side made it, so the first two moves carry 900 and
    // 899.
    int side = 1;
    int clock = 900;
    for (const QByteArray& text : moves) {
        const ChessMove m = moveOf(text);
        QByteArray wire;
        // For "e2e4", to = 36 gives column 4 and row 4, the from byte is 52 and the clock text is
        // "900".
        wire += char(m.to % 8);
        wire += char(m.to / 8);
        // qMax turns a missing promotion (-1) into 0, so it subtracts nothing. A queen from h7
        // gives 15 + 64 * 3 = 207. A knight adds 0, which makes "h7g8n" travel exactly like a
        // plain move.
        wire += char(m.from + 64 * qMax<int>(0, m.promotion));
        wire += QByteArray::number(clock--);
        r.moves.append({quint8(side), wire});
        side = 1 - side;
    }
    return r;
}

// The move tokens of a game's text: no tags, comments, move numbers or result.
QList<QByteArray> moveTokens(const QByteArray& pgn)
{
    // Everything up to the first blank line is the tag section and is skipped.
    QByteArray body = pgn.mid(pgn.indexOf("\n\n") + 2);
    // Joining the wrapped lines lets one split on spaces reach every token.
    body.replace('\n', ' ');
    // Removes brace comments such as {[%clk 0:15:00]}. The Latin-1 round trip leaves the bytes
    // unchanged, because QRegularExpression needs a QString.
    body = QString::fromLatin1(body).remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}"))).toLatin1();
    QList<QByteArray> tokens;
    // Empty pieces come from doubled spaces. Move numbers "1." and "1..." both end in a dot, and
    // the result token is recognised by ChessPgn::IsResult.
    for (const QByteArray& t : body.split(' '))
        if (!t.isEmpty() && !t.endsWith('.') && !ChessPgn::IsResult(t))
            tokens.append(t);
    return tokens;
}

QString pgnExtract()
{
    // The search covers PATH first and then /usr/games. The result is empty when neither holds the
    // program.
    QString path = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"), {QStringLiteral("/usr/games")});
    return path;
}

// Runs pgn-extract silently over the file in the given output form; answers what it wrote and
// what it complained about.
bool runPgnExtract(const QString& input, const QString& format, QByteArray& output, QByteArray& complaints)
{
    const QString program = pgnExtract();
    // Each format writes to its own file next to the input, so the san run and the uci run do not
    // overwrite each other's output.
    const QString out = input + QStringLiteral(".") + format + QStringLiteral(".out");
    QProcess p;
    // -s keeps the program quiet, -C leaves comments out, -W picks the output form and -o names
    // the output file.
    p.start(program, {QStringLiteral("-s"), QStringLiteral("-C"), QStringLiteral("-W") + format,
                      QStringLiteral("-o") + out, input});
    // A timeout after 30 seconds, a crash or a nonzero exit code answers false before any output
    // or complaints are read.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    // Anything written to standard error counts as a complaint. The tests require it to be empty.
    complaints = p.readAllStandardError();
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    output = f.readAll();
    return true;
}

} // namespace

// Covers single moves in notation, the tags and wrapping of a whole record, and round trips of
// recorded matches through the external reader.
class TestChessPgn : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a position as FEN, a move in coordinates and the expected notation. An empty
    // notation means San refuses the move.
    void sanInPositions_data()
    {
        QTest::addColumn<QByteArray>("fen");
        QTest::addColumn<QByteArray>("move");
        QTest::addColumn<QByteArray>("san");
        const QByteArray start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
        QTest::newRow("pawn") << start << QByteArray("e2e4") << QByteArray("e4");
        QTest::newRow("knight") << start << QByteArray("g1f3") << QByteArray("Nf3");
        // Knights on b1 and f3 can both reach d2, and their files differ, so the file letter b is
        // enough.
        QTest::newRow("file tells the knights apart")
            << QByteArray("4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1") << QByteArray("b1d2") << QByteArray("Nbd2");
        // Rooks on a1 and a5 share the a-file and both reach a3, so the rank 1 tells them apart.
        QTest::newRow("rank tells the rooks apart")
            << QByteArray("4k3/8/8/R7/8/8/8/R3K3 w - - 0 1") << QByteArray("a1a3") << QByteArray("R1a3");
        // Queens on h4, h1 and e4 all reach e1. The one on h4 shares its file with h1 and its rank
        // with e4, so it needs the whole square.
        QTest::newRow("square tells the queens apart")
            << QByteArray("1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1") << QByteArray("h4e1") << QByteArray("Qh4e1");
        // The g1 knight also reaches e2, but the rook on h1 pins it to the king on e1. Only the c1
        // knight can move there, so no letter is added.
        QTest::newRow("a pinned twin needs no letter")
            << QByteArray("4k3/8/8/8/8/8/8/2N1K1Nr w - - 0 1") << QByteArray("c1e2") << QByteArray("Ne2");
        QTest::newRow("pawn captures") << QByteArray("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1") << QByteArray("e4d5")
                                       << QByteArray("exd5");
        // The FEN's en passant square d6 makes the pawn's diagonal step onto an empty square a
        // capture.
        QTest::newRow("en passant") << QByteArray("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1") << QByteArray("e5d6")
                                    << QByteArray("exd6");
        QTest::newRow("short castling") << QByteArray("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1")
                                        << QByteArray("e1g1") << QByteArray("O-O");
        QTest::newRow("long castling, black") << QByteArray("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1")
                                              << QByteArray("e8c8") << QByteArray("O-O-O");
        QTest::newRow("promotion") << QByteArray("8/4P3/8/8/8/8/k7/4K3 w - - 0 1") << QByteArray("e7e8q")
                                   << QByteArray("e8=Q");
        // The knight on f8 attacks e6, where the black king stands.
        QTest::newRow("under-promotion with check")
            << QByteArray("8/5P2/4k3/8/8/8/8/4K3 w - - 0 1") << QByteArray("f7f8n") << QByteArray("f8=N+");
        // The new rook on a1 checks the king on e1 across the empty b1, c1 and d1.
        QTest::newRow("capturing promotion, black")
            << QByteArray("4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1") << QByteArray("b2a1r") << QByteArray("bxa1=R+");
        QTest::newRow("capture with check") << QByteArray("4k3/8/8/8/8/8/4p3/4RK2 w - - 0 1")
                                            << QByteArray("e1e2") << QByteArray("Rxe2+");
        // The black king on g8 is boxed in by its own pawns on f7, g7 and h7.
        QTest::newRow("mate") << QByteArray("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1") << QByteArray("a1a8")
                              << QByteArray("Ra8#");
        QTest::newRow("no legal move: nothing") << start << QByteArray("e2e5") << QByteArray();
        // The e2 knight is pinned to its king by the rook on e4.
        QTest::newRow("own king left in check: nothing")
            << QByteArray("k7/8/8/8/4r3/8/4N3/4K3 w - - 0 1") << QByteArray("e2c3") << QByteArray();
        // A four-character move that reaches the last rank has no promotion piece, and it is
        // refused.
        QTest::newRow("promotion without a piece: nothing")
            << QByteArray("8/4P3/8/8/8/8/k7/4K3 w - - 0 1") << QByteArray("e7e8") << QByteArray();
    }

    void sanInPositions()
    {
        QFETCH(QByteArray, fen);
        QFETCH(QByteArray, move);
        QFETCH(QByteArray, san);
        // A position that FromFen cannot parse fails the row before San is called.
        const std::optional<ChessRules> position = ChessRules::FromFen(fen);
        QVERIFY(position);
        QCOMPARE(ChessPgn::San(*position, moveOf(move)), san);
    }

    void tagsOfARecord()
    {
        // The own side does not move first here, so it plays Black. The opponent becomes White,
        // and the own win is written "0-1".
        const MatchRecord r = recordOf({"e2e4", "e7e5"}, false, MatchRecord::Result::Won);
        const QByteArray text = MatchPgn::Text(r);
        const QList<QByteArray> lines = text.split('\n');
        // The first eight lines hold the seven standard tags in their fixed order, then
        // TimeControl. The quotes in the White name appear backslash-escaped.
        const QList<QByteArray> roster = {"[Event \"Šach-Klasik\"]",   "[Site \"Zorvan\"]",
                                          "[Date \"2026.12.15\"]",     "[Round \"-\"]",
                                          "[White \"Boris \\\"B\\\"\"]", "[Black \"Anka\"]",
                                          "[Result \"0-1\"]",          "[TimeControl \"1/900\"]"};
        for (int i = 0; i < roster.size(); ++i)
            QCOMPARE(lines.value(i), roster[i]);
        // A blank line separates the tags from the moves.
        QCOMPARE(lines.value(8), QByteArray());
        // The clocks recordOf gave the two moves, 900 and 899 seconds, appear as 0:15:00 and
        // 0:14:59 after each move.
        QCOMPARE(lines.value(9), QByteArray("1. e4 {[%clk 0:15:00]} 1... e5 {[%clk 0:14:59]} 0-1"));
        // In the file name each quote of the nick becomes an underscore.
        QCOMPARE(MatchPgn::FileName(r), QStringLiteral("Boris _B_-Anka-2026.12.15.pgn"));

        // A record of kind 0 is refused for export, and its text is empty.
        MatchRecord gomoku = r;
        gomoku.kind = 0;
        QVERIFY(!MatchPgn::Exportable(gomoku));
        QVERIFY(MatchPgn::Text(gomoku).isEmpty());
    }

    // A move the record holds but the rules refuse (a forged one the window dropped) ends the
    // notation there; the game stays readable.
    void movesAfterARefusedOneAreLeftOut()
    {
        // e1e3 is no king move, so the notation stops after e5. The legal d7d5 that follows is
        // dropped too.
        MatchRecord r = recordOf({"e2e4", "e7e5", "e1e3", "d7d5"}, true, MatchRecord::Result::Interrupted);
        const QByteArray text = MatchPgn::Text(r);
        QCOMPARE(moveTokens(text), (QList<QByteArray>{"e4", "e5"}));
        // An interrupted match gets the Termination tag and the result "*".
        QVERIFY(text.contains("[Termination \"unterminated\"]"));
        QVERIFY(text.trimmed().endsWith(" *"));
    }

    void longGamesWrapTheirLines()
    {
        QList<QByteArray> moves;
        // 40 rounds of four knight moves give 160 half-moves. The knights return to their squares
        // every round, so every move stays legal.
        for (int i = 0; i < 40; ++i)
            moves += {"g1f3", "g8f6", "f3g1", "f6g8"};
        const QByteArray text = MatchPgn::Text(recordOf(moves, true, MatchRecord::Result::Draw));
        for (const QByteArray& line : text.split('\n'))
            QVERIFY2(line.size() <= ChessPgn::kLineWidth, line.constData());
        // The token count shows that wrapping lost or split no move.
        QCOMPARE(moveTokens(text).size(), 160);
    }

    void recordedGamesReadByPgnExtract_data()
    {
        // The result is held as an int and cast back to MatchRecord::Result in the test.
        QTest::addColumn<QList<QByteArray>>("moves");
        QTest::addColumn<bool>("ownFirst");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("san");
        QTest::addColumn<QByteArray>("token");

        QTest::newRow("mate") << QList<QByteArray>{"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"} << true
                              << int(MatchRecord::Result::Won) << QByteArray("e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7#")
                              << QByteArray("1-0");
        // The own side moves first and is mated, so the result token is "0-1".
        QTest::newRow("mate of the first side")
            << QList<QByteArray>{"f2f3", "e7e5", "g2g4", "d8h4"} << true << int(MatchRecord::Result::Lost)
            << QByteArray("f3 e5 g4 Qh4#") << QByteArray("0-1");
        QTest::newRow("draw by stalemate")
            << QList<QByteArray>{"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6",
                                 "c7d7", "e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"}
            << false << int(MatchRecord::Result::Draw)
            << QByteArray("e3 a5 Qh5 Ra6 Qxa5 h5 h4 Rah6 Qxc7 f6 Qxd7+ Kf7 Qxb7 Qd3 Qxb8 Qh7 Qxc8 Kg6 Qe6")
            << QByteArray("1/2-1/2");
        // The own side plays Black and resigns, so White wins with "1-0".
        QTest::newRow("promotion to a queen, then resignation")
            << QList<QByteArray>{"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6g7", "g8f6", "g7h8q", "f6g8",
                                 "a2a3"}
            << false << int(MatchRecord::Result::Lost)
            << QByteArray("h4 g5 hxg5 h6 gxh6 Bg7 hxg7 Nf6 gxh8=Q+ Ng8 a3") << QByteArray("1-0");
        // A knight travels without the promotion bits: the rules know a pawn reached the last rank.
        QTest::newRow("promotion to a knight")
            << QList<QByteArray>{"e2e4", "f7f5", "e4f5", "g7g6", "f5g6", "g8f6", "g6h7", "h8g8", "h7g8n", "e7e6",
                                 "d2d4"}
            << true << int(MatchRecord::Result::Won) << QByteArray("e4 f5 exf5 g6 fxg6 Nf6 gxh7 Rg8 hxg8=N e6 d4")
            << QByteArray("1-0");
        QTest::newRow("resignation after castling and en passant")
            << QList<QByteArray>{"e2e4", "g8f6", "e4e5", "d7d5", "e5d6", "d8d6", "g1f3", "c8g4", "f1e2", "b8c6",
                                 "e1g1", "e8c8", "d2d3", "e7e5", "b1d2", "c8b8", "d2c4", "d6e6", "a2a3"}
            << false << int(MatchRecord::Result::Lost)
            << QByteArray("e4 Nf6 e5 d5 exd6 Qxd6 Nf3 Bg4 Be2 Nc6 O-O O-O-O d3 e5 Nbd2 Kb8 Nc4 Qe6 a3")
            << QByteArray("1-0");
        // An interrupted match ends in "*" and has no winner.
        QTest::newRow("interrupted") << QList<QByteArray>{"d2d4", "d7d5", "c2c4"} << true
                                     << int(MatchRecord::Result::Interrupted) << QByteArray("d4 d5 c4")
                                     << QByteArray("*");
    }

    void recordedGamesReadByPgnExtract()
    {
        QFETCH(QList<QByteArray>, moves);
        QFETCH(bool, ownFirst);
        QFETCH(int, result);
        QFETCH(QByteArray, san);
        QFETCH(QByteArray, token);
        // A missing reader fails the test instead of skipping it.
        if (pgnExtract().isEmpty())
            QFAIL("pgn-extract was not found on PATH nor in /usr/games: install Debian's package pgn-extract "
                  "(scripts/setup does)");

        // The record goes through its file, as the member's window reads it.
        QTemporaryDir dir;
        const MatchRecord played = recordOf(moves, ownFirst, MatchRecord::Result(result));
        // The record is written and read back through MatchRecordFile, so the text is made from
        // what the file holds.
        QVERIFY(MatchRecordFile::append(dir.path(), played));
        const QList<MatchRecord> read = MatchRecordFile::read(dir.path());
        QCOMPARE(read.size(), 1);
        const QByteArray text = MatchPgn::Text(read[0]);
        QCOMPARE(moveTokens(text), san.split(' '));
        // The Result tag and the token after the last move must agree.
        QVERIFY(text.contains("[Result \"" + token + "\"]"));
        QVERIFY(text.trimmed().endsWith(' ' + token));

        // The file takes the name FileName gives, spaces and all, so the reader is also fed that
        // exact name.
        const QString file = dir.filePath(MatchPgn::FileName(read[0]));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Writing fewer bytes than the text holds fails here, before the reader runs.
        QCOMPARE(out.write(text), text.size());
        out.close();

        // It reads the game without a word and writes the same moves in its own notation ...
        QByteArray sanOut, complaints;
        QVERIFY(runPgnExtract(file, QStringLiteral("san"), sanOut, complaints));
        QVERIFY2(complaints.isEmpty(), complaints.constData());
        QCOMPARE(moveTokens(sanOut), san.split(' '));
        QVERIFY(sanOut.trimmed().endsWith(' ' + token));
        // ... and as coordinates, which are the moves the record holds.
        QByteArray uciOut;
        // The complaints from the first run are overwritten by this one.
        QVERIFY(runPgnExtract(file, QStringLiteral("uci"), uciOut, complaints));
        QVERIFY2(complaints.isEmpty(), complaints.constData());
        // (It writes the promotion piece in capitals.)
        QList<QByteArray> coordinates = moveTokens(uciOut);
        for (QByteArray& m : coordinates)
            m = m.toLower();
        // Castling comes back as the king's two-square move, for example e1g1, which is how the
        // record stores it.
        QCOMPARE(coordinates, moves);
    }
};

// No widget is shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestChessPgn)
#include "tst_chess_pgn.moc"
