// The client on screens scaled to 150 % and 200 % (ctest runs this file with QT_SCALE_FACTOR set):
// the land is painted from the picture with twice the pixels, and clicks land on the cells under
// the pointer. With ZORVAN_SCREENSHOTS set it leaves pictures of the land and two boards.

#include "community/community_install.h"
#include "games/chess/chess_install.h"
#include "games/chess/t_sach.h"
#include "games/framework/board_view.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "games/gomoku/t_piskvorky.h"
#include "shell/land_area.h"
#include "shell/shell_pictures.h"
#include "shell/main_form.h"
#include "tests/games/framework/game_client.h"
#include "tests/support/screenshots.h"

#include <QMdiArea>
#include <QtTest>

using namespace zorvan;
using zorvan::test::GameClient;

namespace {

QString scaleName()
{
    const QString f = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    return QString::number(qRound(f.toDouble() * 100));
}

// Every cell of the board the view shows, clicked at its centre, is the cell the view reports.
void everyCellUnderThePointer(BoardView* view)
{
    const CellGrid* grid = view->grid();
    QVERIFY(grid);
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QRect r = view->cellRect(column, row);
            for (QPoint at : {r.center(), r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1)}) {
                int c = -1, w = -1;
                QVERIFY(view->cellAt(at, c, w));
                QCOMPARE(c, column);
                QCOMPARE(w, row);
            }
        }
}

} // namespace

class TestScaled : public QObject
{
    Q_OBJECT
private slots:
    void landIsSharp();
    void gomokuClickPlacesTheStoneUnderThePointer();
    void chessBoardCells();
};

void TestScaled::landIsSharp()
{
    GameClient c;
    community::install(c.ctx());
    auto* land = qobject_cast<TLandArea*>(c.form->mdiArea());
    QVERIFY(land);
    QVERIFY(QTest::qWaitForWindowExposed(c.form.get()));
    const QImage shot = c.form->grab().toImage();
    const qreal ratio = c.form->devicePixelRatioF();
    // Above 100 % the picture behind the land has twice the pixels, so no line is stretched.
    QCOMPARE(land->picture().devicePixelRatio() > 1.0, ratio > 1.0);
    QCOMPARE(land->picture().deviceIndependentSize().toSize(), QSize(kLandWidth, kLandHeight));
    QCOMPARE(shot.size(), (QSizeF(c.form->size()) * ratio).toSize());
    QVERIFY(zorvan::test::saveScreenshot(shot, QStringLiteral("land_%1.png").arg(scaleName())));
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
    const CellGrid before = *view->grid();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(7, 5).center());
    const CellGrid& after = *view->grid();
    for (int row = 0; row < after.rowCount(); ++row)
        for (int column = 0; column < after.columnCount(); ++column)
            QCOMPARE(after.isEmpty(column, row), column == 7 && row == 5 ? false : before.isEmpty(column, row));
    QVERIFY(zorvan::test::saveScreenshot(game, QStringLiteral("gomoku_%1.png").arg(scaleName())));
}

void TestScaled::chessBoardCells()
{
    GameClient c;
    games::install(c.ctx());
    chess::install(c.ctx());
    QVERIFY(c.logIn("Jano", 12));
    auto* game = c.startMatch<TSach>(2, 1, 518, true, "Peter");
    QVERIFY(game);
    everyCellUnderThePointer(game->planeView(0));
    QVERIFY(zorvan::test::saveScreenshot(game, QStringLiteral("chess_%1.png").arg(scaleName())));
}

QTEST_MAIN(TestScaled)
#include "tst_scaled.moc"
