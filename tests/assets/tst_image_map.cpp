/*
 * Checks ImageMap's integer geometry. scaleRounded computes value × numerator / denominator and
 * rounds exact halves to the even neighbour. placeRect returns a place's fixed-size rectangle on
 * the land picture, shifted by half the difference between the area and the picture size. Unknown
 * places give a null rectangle and an empty control name.
 */
#include "assets/image_map.h"

#include <QTest>

using zorvan::ImageMap;

class TstImageMap : public QObject
{
    Q_OBJECT
private slots:
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void placesOverCentredPicture_data();
    void placesOverCentredPicture();
    void followsTheAreaSize_data();
    void followsTheAreaSize();
    void unknownPlaceIsEmpty();
};

void TstImageMap::roundsHalvesToEven_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    // Halves go to the even neighbour: 3/2 = 1.5 → 2, 5/2 = 2.5 → 2, 7/2 = 3.5 → 4, and −5/2 =
    // −2.5 → −2.
    QTest::newRow("1.5 up") << 3 << 1 << 2 << 2;
    QTest::newRow("2.5 down") << 5 << 1 << 2 << 2;
    QTest::newRow("3.5 up") << 7 << 1 << 2 << 4;
    QTest::newRow("-2.5 to -2") << -5 << 1 << 2 << -2;
    QTest::newRow("below half") << 220 << 1020 << 708 << 317; // 316.95
    // 797 / 460 * 230 = 398.5 exactly: a float product could land either side of the half.
    QTest::newRow("picture height half") << 230 << 797 << 460 << 398;
    // 690 × 797 / 460 = 1195.5 exactly, which rounds to the even 1196.
    QTest::newRow("picture height half odd") << 690 << 797 << 460 << 1196;
}

void TstImageMap::roundsHalvesToEven()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(ImageMap::scaleRounded(value, numerator, denominator), expected);
}

void TstImageMap::placesOverCentredPicture_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QRect>("expected");
    // Picture area exactly the picture's size: no centring offset.
    QTest::newRow("Art") << int(ImageMap::Art) << QRect(317, 256, 88, 64);
    QTest::newRow("Naboj") << int(ImageMap::Naboj) << QRect(196, 333, 117, 92);
    QTest::newRow("Tab") << int(ImageMap::Tab) << QRect(651, 132, 128, 106);
    QTest::newRow("Grp") << int(ImageMap::Grp) << QRect(594, 353, 76, 85);
    QTest::newRow("Chat") << int(ImageMap::Chat) << QRect(732, 284, 88, 92);
    QTest::newRow("Posta") << int(ImageMap::Posta) << QRect(461, 215, 82, 78);
    QTest::newRow("Bilar") << int(ImageMap::Bilar) << QRect(478, 430, 111, 120);
    QTest::newRow("MatB") << int(ImageMap::MatB) << QRect(703, 409, 134, 92);
    QTest::newRow("Skola") << int(ImageMap::Skola) << QRect(265, 534, 117, 78);
    QTest::newRow("ZVN") << int(ImageMap::ZVN) << QRect(357, 631, 94, 85);
    QTest::newRow("Spol") << int(ImageMap::Spol) << QRect(363, 353, 111, 85);
}

void TstImageMap::placesOverCentredPicture()
{
    QFETCH(int, place);
    QFETCH(QRect, expected);
    QCOMPARE(ImageMap::placeRect(place, ImageMap::kPictureSize), expected);
}

void TstImageMap::followsTheAreaSize_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QPoint>("artTopLeft");
    // An area 100 px wider shifts by 50: 317 + 50 = 367. An area 203 px taller shifts by 101: 256
    // + 101 = 357.
    QTest::newRow("wider by 100") << QSize(1120, 797) << QPoint(367, 256);
    QTest::newRow("taller by 203") << QSize(1020, 1000) << QPoint(317, 357);
    // Extra width 101 halves to 50; extra height 1 halves to 0.
    QTest::newRow("odd extra width truncates") << QSize(1121, 798) << QPoint(367, 256);
    // Narrower than the picture: half the shortfall, truncated toward zero.
    QTest::newRow("narrower by 1") << QSize(1019, 796) << QPoint(317, 256);
    // A shortfall of 3 gives −3 / 2 = −1, so the corner moves to 316, 255.
    QTest::newRow("narrower by 3") << QSize(1017, 794) << QPoint(316, 255);
    QTest::newRow("narrower by 200") << QSize(820, 597) << QPoint(217, 156);
}

void TstImageMap::followsTheAreaSize()
{
    QFETCH(QSize, area);
    QFETCH(QPoint, artTopLeft);
    const QRect art = ImageMap::placeRect(ImageMap::Art, area);
    QCOMPARE(art.topLeft(), artTopLeft);
    // The size never follows the area; only the position moves.
    QCOMPARE(art.size(), QSize(88, 64));
}

void TstImageMap::unknownPlaceIsEmpty()
{
    QVERIFY(ImageMap::placeRect(-1, ImageMap::kPictureSize).isNull());
    // kPlaceCount is one past the last place, like −1 on the other end.
    QVERIFY(ImageMap::placeRect(ImageMap::kPlaceCount, ImageMap::kPictureSize).isNull());
    QVERIFY(ImageMap::controlName(ImageMap::kPlaceCount).isEmpty());
}

QTEST_GUILESS_MAIN(TstImageMap)
#include "tst_image_map.moc"
