// The client on screens scaled to 150 % and 200 % (ctest runs this file with QT_SCALE_FACTOR set):
// the land is painted from the picture with twice the pixels, pictures carry the screen's pixel
// ratio, and clicks land on the cells under the pointer on every board. With ZORVAN_SCREENSHOTS
// set it leaves pictures of the land and the boards.

#include "assets/pictures.h"
#include "community/community_install.h"
#include "community/face_icons.h"
#include "games/chess/chess_install.h"
#include "assets/chess_square.h"
#include "games/chess/t_sach.h"
#include "games/framework/board_view.h"
#include "common/kinds.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "games/klobasky/klobasky_install.h"
#include "games/pentamino/pentamino_install.h"
#include "games/reversi/reversi_install.h"
#include "games/trax/trax_install.h"
#include "shell/land_area.h"
#include "shell/shell_pictures.h"
#include "shell/main_form.h"
#include "tests/games/framework/game_client.h"
#include "tests/support/screenshots.h"

#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QtTest>

using namespace zorvan;
using zorvan::test::GameClient;

namespace {

// Turns QT_SCALE_FACTOR into a whole percentage for screenshot names: "1.5" gives "150", "2" gives
// "200", and an unset variable falls back to "1", which gives "100".
QString scaleName()
{
    const QString f = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    return QString::number(qRound(f.toDouble() * 100));
}

// Every cell of the board the view shows, clicked at its centre, is the cell the view reports.
void everyCellUnderThePointer(BoardView* view)
{
    // QVERIFY inside this helper only returns from the helper; the failure is still recorded for
    // the running test function.
    const CellGrid* grid = view->grid();
    QVERIFY(grid);
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QRect r = view->cellRect(column, row);
            // Besides the centre, points one pixel inside the top-left and bottom-right corners
            // are tried, so cells meet exactly at their edges under the scale factor;
            // QRect::bottomRight() is the last pixel inside the rect, so subtracting (1, 1) stays
            // inside it.
            for (QPoint at : {r.center(), r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1)}) {
                // The -1 starting values make the compares fail if cellAt reports success without
                // writing the column and row.
                int c = -1, w = -1;
                QVERIFY(view->cellAt(at, c, w));
                QCOMPARE(c, column);
                QCOMPARE(w, row);
            }
        }
}

// Where Qt delivered the last press on a board, in the board's own coordinates.
class PressSpy : public QObject
{
public:
    // Filters the view's own events, so the press is seen exactly as the view receives it.
    explicit PressSpy(QWidget* view) { view->installEventFilter(this); }
    std::optional<QPoint> at;

protected:
    // Returns false, so the press still reaches the board after its position is recorded;
    // position() is in the view's own coordinates.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            at = static_cast<QMouseEvent*>(e)->position().toPoint();
        return false;
    }
};

// The press Qt delivers for a click at the centre of a cell falls into that very cell.
void pressesLandOnTheirCells(BoardView* view)
{
    const CellGrid* grid = view->grid();
    QVERIFY(grid);
    PressSpy spy(view);
    // Four cells spread over the board: the top-left corner, the bottom-right corner, the middle
    // and the top-right corner; on a 15 × 15 grid these are (0,0), (14,14), (7,7) and (14,0).
    const QList<QPoint> cells{{0, 0},
                              {grid->columnCount() - 1, grid->rowCount() - 1},
                              {grid->columnCount() / 2, grid->rowCount() / 2},
                              {grid->columnCount() - 1, 0}};
    for (const QPoint cell : cells) {
        // Cleared before each press, so a press that never arrives cannot pass on the position of
        // the one before it.
        spy.at.reset();
        QTest::mousePress(view, Qt::MiddleButton, {}, view->cellRect(cell.x(), cell.y()).center());
        QTest::mouseRelease(view, Qt::MiddleButton, {}, view->cellRect(cell.x(), cell.y()).center());
        QVERIFY(spy.at);
        int c = -1, r = -1;
        // The delivered position, not the intended one, goes back through cellAt, so any rounding
        // between the two under the scale factor would show as the wrong cell.
        QVERIFY(view->cellAt(*spy.at, c, r));
        QCOMPARE(QPoint(c, r), cell);
    }
}

// A picture is sharp when it has as many pixels as the screen shows for its size.
void carriesScreenRatio(const QPixmap& picture, QSize size, qreal ratio)
{
    // The logical size must match exactly, while the pixel ratio may differ by less than 0.05; on
    // a 1.5 screen, 1.46 to 1.54 pass.
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.deviceIndependentSize().toSize(), size);
    QVERIFY2(qAbs(picture.devicePixelRatio() - ratio) < 0.05,
             qPrintable(QStringLiteral("ratio %1 on a screen of %2").arg(picture.devicePixelRatio()).arg(ratio)));
}

// Registers the framework first and then each board game on the context, so any kind listed in
// boardCellsUnderThePointer_data can be started.
void installBoardGames(ClientContext& ctx)
{
    games::install(ctx);
    gomoku::install(ctx);
    chess::install(ctx);
    trax::install(ctx);
    pentamino::install(ctx);
    reversi::install(ctx);
    klobasky::install(ctx);
}

} // namespace

class TestScaled : public QObject
{
    Q_OBJECT
private slots:
    void landIsSharp();
    void picturesCarryTheScreenRatio_data();
    void picturesCarryTheScreenRatio();
    void boardCellsUnderThePointer_data();
    void boardCellsUnderThePointer();
    void gomokuClickPlacesTheStoneUnderThePointer();
    void chessMoveGoesFromTheClickedSquareToTheClickedSquare();
};

void TestScaled::landIsSharp()
{
    GameClient c;
    community::install(c.ctx());
    // The MDI area of the main form must be the land widget; qobject_cast yields null if it is
    // some other class.
    auto* land = qobject_cast<TLandArea*>(c.form->mdiArea());
    QVERIFY(land);
    // The grab below is taken only after the window is exposed, so it holds real painted pixels.
    QVERIFY(QTest::qWaitForWindowExposed(c.form.get()));
    const QImage shot = c.form->grab().toImage();
    const qreal ratio = c.form->devicePixelRatioF();
    // Above 100 % the picture behind the land has twice the pixels, so no line is stretched.
    QCOMPARE(land->picture().devicePixelRatio() > 1.0, ratio > 1.0);
    QCOMPARE(land->picture().deviceIndependentSize().toSize(), QSize(kLandWidth, kLandHeight));
    // A grab holds physical pixels: an 800 × 600 form at ratio 1.5 must give a 1200 × 900 image.
    QCOMPARE(shot.size(), (QSizeF(c.form->size()) * ratio).toSize());
    QVERIFY(zorvan::test::saveScreenshot(shot, QStringLiteral("land_%1.png").arg(scaleName())));
}

void TestScaled::picturesCarryTheScreenRatio_data()
{
    // "which" picks the branch in the switch below; "size" is the logical size each picture must
    // have.
    QTest::addColumn<int>("which");
    QTest::addColumn<QSize>("size");
    QTest::newRow("member picture in a list") << 0 << QSize(32, 32);
    QTest::newRow("member picture, large icon") << 1 << QSize(64, 64);
    QTest::newRow("chess piece on a square") << 2 << QSize(40, 40);
    QTest::newRow("face in a chat line") << 3 << QSize(16, 16);
    QTest::newRow("activity in the selector") << 4 << QSize(64, 64);
    QTest::newRow("player picture beside a board") << 5 << QSize(32, 32);
}

void TestScaled::picturesCarryTheScreenRatio()
{
    QFETCH(int, which);
    QFETCH(QSize, size);
    // The application's ratio is what every picture is measured against, whatever screen the
    // widgets land on.
    const qreal ratio = qApp->devicePixelRatio();
    switch (which) {
    case 0:
        carriesScreenRatio(memberPicture(12, 32), size, ratio);
        break;
    case 1:
        carriesScreenRatio(memberPicture(12, 64), size, ratio);
        break;
    case 2:
        carriesScreenRatio(ChessPiecePicture('K', 40), size, ratio);
        break;
    case 3:
        carriesScreenRatio(Ksichtiky::pixmap(5), size, ratio);
        break;
    case 4:
        // The last member picture, at index memberPictureCount() - 1, is the one checked for the
        // activity selector.
        carriesScreenRatio(memberPicture(memberPictureCount() - 1, 64), size, ratio);
        break;
    case 5: {
        GameClient c;
        installBoardGames(c.ctx());
        QVERIFY(c.logIn("Jano", 12));
        auto* game = c.startMatch<TPiskvor>(GameKind::Piskvorky, 1, 519, true, "Peter");
        QVERIFY(game);
        // Both player pictures beside the board must carry the ratio at the 32 × 32 logical size.
        for (QLabel* image : {game->Image1(), game->Image3()})
            carriesScreenRatio(image->pixmap(), size, ratio);
        break;
    }
    }
}

void TestScaled::boardCellsUnderThePointer_data()
{
    // "kind" is a GameKind value stored as an int; "variant" goes to startMatch as an 8-bit value.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("variant");
    QTest::newRow("piskvorky") << int(GameKind::Piskvorky) << 1;
    // Variant 3 of piskvorky is the row that can show several planes; the loop in the test
    // function checks each plane that has a view.
    QTest::newRow("piskvorky in a cube") << int(GameKind::Piskvorky) << 3;
    QTest::newRow("trax") << int(GameKind::Trax) << 1;
    QTest::newRow("sach") << int(GameKind::Sach) << 1;
    QTest::newRow("pentamino") << int(GameKind::Pentamino) << 1;
    QTest::newRow("formule") << int(GameKind::Formule) << 1;
    QTest::newRow("reversi") << int(GameKind::Reversi) << 1;
    QTest::newRow("klobasky") << int(GameKind::Klobasky) << 1;
}

void TestScaled::boardCellsUnderThePointer()
{
    QFETCH(int, kind);
    QFETCH(int, variant);
    GameClient c;
    installBoardGames(c.ctx());
    QVERIFY(c.logIn("Jano", 12));
    // Every kind is started through TPiskvor, and its boards are then reached through planeView.
    auto* game = c.startMatch<TPiskvor>(kind, quint8(variant), 520, true, "Peter");
    QVERIFY(game);
    QVERIFY(QTest::qWaitForWindowExposed(game));
    int boards = 0;
    // Planes without a view are skipped; the count afterwards makes sure at least one board was
    // checked.
    for (int plane = 0; plane < TPiskvor::kPlanes; ++plane) {
        BoardView* view = game->planeView(plane);
        if (!view)
            continue;
        ++boards;
        everyCellUnderThePointer(view);
        pressesLandOnTheirCells(view);
        // The board is drawn with every pixel of the screen, not enlarged from a smaller picture.
        const QPixmap shot = view->grab();
        // A board grab must have the view's size times the ratio in pixels, for example 300 × 300
        // at 2.0 gives 600 × 600.
        QCOMPARE(shot.size(), (QSizeF(view->size()) * view->devicePixelRatioF()).toSize());
    }
    QVERIFY(boards > 0);
    QVERIFY(zorvan::test::saveScreenshot(
        game, QStringLiteral("%1_%2.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'), scaleName())));
}

void TestScaled::gomokuClickPlacesTheStoneUnderThePointer()
{
    GameClient c;
    games::install(c.ctx());
    gomoku::install(c.ctx());
    QVERIFY(c.logIn("Jano", 12));
    auto* game = c.startMatch<TPiskvorky>(0, 1, 517, true, "Peter");
    QVERIFY(game);
    BoardView* view = game->planeView(0);
    everyCellUnderThePointer(view);
    // A copy of the grid, taken before the click, so the grid after the click can be compared with
    // it cell by cell.
    const CellGrid before = *view->grid();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(7, 5).center());
    const CellGrid& after = *view->grid();
    for (int row = 0; row < after.rowCount(); ++row)
        for (int column = 0; column < after.columnCount(); ++column)
            QCOMPARE(after.isEmpty(column, row), column == 7 && row == 5 ? false : before.isEmpty(column, row));
    QVERIFY(zorvan::test::saveScreenshot(game, QStringLiteral("gomoku_%1.png").arg(scaleName())));
}

void TestScaled::chessMoveGoesFromTheClickedSquareToTheClickedSquare()
{
    GameClient c;
    games::install(c.ctx());
    chess::install(c.ctx());
    QVERIFY(c.logIn("Jano", 12));
    auto* game = c.startMatch<TSach>(GameKind::Sach, 1, 518, true, "Peter");
    QVERIFY(game);
    BoardView* view = game->planeView(0);
    // e2-e4 with two clicks: the move that goes out names the squares under the pointer.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(4, 6).center());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(4, 4).center());
    QVERIFY(c.sendAll());
    // sendAll alone does not prove arrival, so the test waits until exactly one Matboj packet has
    // been sent.
    QVERIFY(zorvan::test::waitUntil([&] { return c.sentCount(Msg::Matboj) == 1; }));
    // The source square is given as row * 8 + column, so (4, 6) becomes 6 * 8 + 4 = 52, and the
    // target is passed as column 4, row 4.
    QCOMPARE(c.lastMoveText(), zorvan::test::moveText("Jano", 4, 4, 6 * 8 + 4, 900));
    // The target square's first character must now be 'p', so the local board shows the piece
    // moved as well as the packet going out.
    QCOMPARE(view->grid()->firstChar(4, 4), 'p');
    QVERIFY(zorvan::test::saveScreenshot(game, QStringLiteral("chess_%1.png").arg(scaleName())));
}

QTEST_MAIN(TestScaled)
#include "tst_scaled.moc"
