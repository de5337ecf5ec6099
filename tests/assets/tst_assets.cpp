/*
 * Checks the picture assets after initAssets has loaded them. It covers pixel sizes and device
 * pixel ratios, and uses a minimum count of distinct colours to reject flat fills. Byte-identical
 * member pictures and faces are caught through SHA-1 digests of their ARGB32 pixels. It also
 * checks that out-of-range indices and sizes give null pixmaps, and that chess pieces are
 * transparent around and free of opaque pure white. Finally it checks how selector captions
 * resolve to icon indices and that the client and starter icons differ.
 */
#include "assets/pictures.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <climits>

using namespace zorvan;

namespace {

int distinctColours(const QPixmap& pixmap)
{
    // Converting to ARGB32 makes every pixel a comparable QRgb including alpha, whatever format
    // the pixmap had.
    const QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return int(colours.size());
}

QByteArray digest(const QPixmap& pixmap)
{
    // ARGB32 uses 4 bytes per pixel, so the buffer holds only pixel data and equal digests mean
    // equal pictures.
    const QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(QByteArrayView(img.constBits(), img.sizeInBytes()),
                                    QCryptographicHash::Sha1);
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    // Every picture accessor below relies on the assets being loaded first.
    void initTestCase() { initAssets(); }

    void landPictureHasItsSizeAndDetail()
    {
        const QPixmap land = landPicture();
        QCOMPARE(land.size(), QSize(1020, 797));
        QVERIFY2(distinctColours(land) > 5000, "the land looks flat");
        // Screens at 150 % and 200 % get the same land with twice the pixels.
        const QPixmap sharp = landPicture(2.0);
        QCOMPARE(sharp.size(), QSize(2040, 1594));
        QCOMPARE(sharp.deviceIndependentSize(), QSizeF(1020, 797));
        // A fractional ratio of 1.5 is served with ratio 2.0 rather than 1.5.
        QCOMPARE(landPicture(1.5).devicePixelRatio(), 2.0);
    }

    void everyMemberPictureIsRealAndUnique()
    {
        // A lower bound only, so the test keeps passing when pictures are added.
        QVERIFY(memberPictureCount() >= 160);
        QSet<QByteArray> seen;
        for (int i = 0; i < memberPictureCount(); ++i) {
            const QPixmap small = memberPicture(i);
            const QPixmap large = memberPicture(i, 64);
            QCOMPARE(small.size(), QSize(32, 32));
            QCOMPARE(large.size(), QSize(64, 64));
            QVERIFY2(distinctColours(small) >= 20,
                     qPrintable(QStringLiteral("picture %1 looks flat").arg(i)));
            // Only the 32 px rendering is compared; the 64 px one is checked for size alone.
            QVERIFY2(!seen.contains(digest(small)),
                     qPrintable(QStringLiteral("picture %1 repeats another").arg(i)));
            seen.insert(digest(small));
        }
    }

    void everyFaceIsRealAndUnique()
    {
        // An exact count; the out-of-range data below uses the same 152 literally.
        QCOMPARE(facePictureCount(), 152);
        QSet<QByteArray> seen;
        for (int i = 0; i < facePictureCount(); ++i) {
            const QPixmap face = facePicture(i);
            QCOMPARE(face.size(), QSize(16, 16));
            QVERIFY2(distinctColours(face) >= 12, qPrintable(QStringLiteral("face %1 looks flat").arg(i)));
            QVERIFY2(!seen.contains(digest(face)),
                     qPrintable(QStringLiteral("face %1 repeats another").arg(i)));
            seen.insert(digest(face));
        }
    }

    void indexOutOfRangeGivesNullPixmap_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("minus one") << -1;
        QTest::newRow("int min") << INT_MIN;
        QTest::newRow("int max") << INT_MAX;
        QTest::newRow("face count") << 152;
        // memberPictureCount() is at least 160, so this row is also past the last face.
        QTest::newRow("member count") << memberPictureCount();
    }
    void indexOutOfRangeGivesNullPixmap()
    {
        QFETCH(int, index);
        // Row 152 can be a valid member index, so the member check runs only for indices outside
        // the member range. The face check and the zero or negative size checks run on every row.
        if (index < 0 || index >= memberPictureCount())
            QVERIFY(memberPicture(index).isNull());
        QVERIFY(facePicture(index).isNull());
        QVERIFY(memberPicture(0, 0).isNull());
        QVERIFY(memberPicture(0, -5).isNull());
    }

    // The chess board keys out white; a pure white pixel would punch a hole into a piece.
    void chessPiecesAreTransparentAroundAndNeverPureWhite()
    {
        for (int i = kChessPieceFirst; i < kChessPieceFirst + kChessPieceCount; ++i) {
            const QImage img = memberPicture(i).toImage().convertToFormat(QImage::Format_ARGB32);
            // The top-left corner must be fully transparent.
            QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
            int opaque = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb px = img.pixel(x, y);
                    // The mask 0xFFFFFF drops alpha, so only opaque pixels with all three channels
                    // at 255 fail.
                    QVERIFY2(!(qAlpha(px) == 255 && (px & 0xFFFFFF) == 0xFFFFFF), "pure white in a piece");
                    opaque += qAlpha(px) == 255;
                }
            // More than 80 opaque pixels, out of 1024 in a 32 × 32 picture.
            QVERIFY2(opaque > 80,
                     qPrintable(QStringLiteral("piece %1 too small to see: %2").arg(i).arg(opaque)));
        }
    }

    void selectorCaptionsFindTheirIcons_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("index");
        QTest::newRow("gomoku") << QStringLiteral("Piškvorky") << kActivityFirst;
        QTest::newRow("voting last") << QStringLiteral("Hlasovací panel") << kActivityFirst + 19;
        // A leading '&' and different letter case must resolve to the same index as the plain
        // caption.
        QTest::newRow("menu accelerator")
            << QStringLiteral("&RoreZizaz") << activityPictureIndex("Rorezizaz");
        // Another wording of a caption is expected to resolve to the same icon as the listed
        // wording.
        QTest::newRow("menu wording") << QStringLiteral("Deraviraz na webe")
                                      << activityPictureIndex(QStringLiteral("Deraviraz na portáli"));
        QTest::newRow("unknown") << QStringLiteral("Mafia") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void selectorCaptionsFindTheirIcons()
    {
        QFETCH(QString, caption);
        QFETCH(int, index);
        QCOMPARE(activityPictureIndex(caption), index);
        // A picture exists exactly when the index is valid.
        QCOMPARE(activityPicture(caption).isNull(), index < 0);
    }

    void everySelectorCaptionHasItsOwnIcon()
    {
        const QStringList captions = activityCaptions();
        QCOMPARE(captions.size(), kActivityCount);
        QSet<int> indices;
        for (const QString& caption : captions)
            indices.insert(activityPictureIndex(caption));
        // A set of indices as large as the caption list shows no two captions share an icon.
        QCOMPARE(indices.size(), kActivityCount);
        QVERIFY(!indices.contains(-1));
    }

    void programIconsExist()
    {
        QVERIFY(!clientIcon().pixmap(32).isNull());
        QVERIFY(!starterIcon().pixmap(32).isNull());
        QVERIFY(digest(clientIcon().pixmap(32)) != digest(starterIcon().pixmap(32)));
    }
};

int main(int argc, char** argv)
{
    // QPixmap needs a QGuiApplication, so QTEST_GUILESS_MAIN cannot be used here.
    QGuiApplication app(argc, argv);
    TestAssets test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_assets.moc"
