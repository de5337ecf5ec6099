/*
 * Tests the picture window that Navigation::ShowPicture opens in the main form's MDI area. Each
 * test builds a fresh Client fixture and writes its images into the fixture's data directory,
 * using saveImage or animatedGif. The tests then check the window's size, frame and placement, GIF
 * animation, reuse of one window for a second picture, closing when a file cannot be shown, and
 * the remote Obrazok command sent through the Dispatcher. Client::window asks the activity
 * registry for the Picture activity, so a null result means no picture window is registered.
 */
#include "remote_packet.h"

#include "shell/navigation/navigation.h"
#include "shell/navigation/t_obrazok.h"

#include "shell/activity_registry.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "tests/support/client_fixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMovie>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace zorvan;

namespace {

// Two 6 x 4 frames (red, then blue) that repeat forever.
QByteArray animatedGif()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("0600"
                               "0400"
                               "80"
                               "00"
                               "00"); // screen 6 x 4, global table of 2
    gif += QByteArray::fromHex("ff0000"
                               "0000ff");
    gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" +
           QByteArray::fromHex("03010000"
                               "00");
    // A frame: 24 pixels of one colour, LZW with a clear code before every pixel keeps 3-bit codes.
    const auto frame = [](int colour) {
        QByteArray f = QByteArray::fromHex("21f904"
                                           "000a00"
                                           "00"
                                           "00"); // 100 ms
        f += QByteArray::fromHex("2c"
                                 "0000"
                                 "0000"
                                 "0600"
                                 "0400"
                                 "00"
                                 "02");
        QByteArray bits;
        quint32 acc = 0;
        int n = 0;
        // put adds a 3-bit code to acc at bit offset n and moves each whole byte into bits, low
        // bits first. For example, codes 4 then 0 fill bits 0 to 5, and the low two bits of the
        // third code complete the first byte.
        const auto put = [&](int code) {
            acc |= quint32(code) << n;
            n += 3;
            while (n >= 8) {
                bits += char(acc & 0xff);
                acc >>= 8;
                n -= 8;
            }
        };
        for (int i = 0; i < 24; ++i) {
            put(4); // clear
            put(colour);
        }
        put(5); // end
        // Flushes the last partial byte. 24 pixels times two codes, plus the end code, make 49
        // codes and 147 bits, which is 18 whole bytes with 3 bits left over for a 19th byte.
        if (n > 0)
            bits += char(acc & 0xff);
        // Data goes out as length-prefixed sub-blocks of at most 255 bytes, so the 19 bytes fit in
        // one block; the zero byte after the loop ends the sequence.
        for (int at = 0; at < bits.size(); at += 255) {
            const QByteArray block = bits.mid(at, 255);
            f += char(block.size());
            f += block;
        }
        f += char(0);
        return f;
    };
    // Frames use colour indices 0 and 1, so every pixel changes between the two frames.
    gif += frame(0);
    gif += frame(1);
    gif += ';';
    return gif;
}

struct Client : test::ClientFixture
{
    Navigation* nav = nullptr;

    Client() : test::ClientFixture(Options{{1280, 1024}, 0, {}, {}, [](TMainForm& f) { Navigation::install(f); }})
    {
        nav = Navigation::of(*form);
        // Clears prompts recorded during setup, so the later isEmpty checks only see prompts
        // caused by the test itself.
        prompts.clear();
    }
    TObrazok* window() { return form->context().activities().windowAs<TObrazok>(ActivityId::Picture); }
};

void saveImage(const QString& path, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    // A yellow top-left quarter on dark green keeps the image from being a single colour. A failed
    // save makes QVERIFY return from this helper only.
    image.fill(Qt::darkGreen);
    QPainter(&image).fillRect(QRect(QPoint(0, 0), size / 2), Qt::yellow);
    QVERIFY(image.save(path, format));
}

} // namespace

class TstPictureWindow : public QObject
{
    Q_OBJECT
private slots:
    void showsPictureAtItsSize_data();
    void showsPictureAtItsSize();
    void animatedGifAnimates();
    void unreadableFileClosesTheWindow_data();
    void unreadableFileClosesTheWindow();
    void secondPictureReusesTheWindow();
    void remoteCommandPlacesTopLeftAndCloses();
};

void TstPictureWindow::showsPictureAtItsSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    // Each row gives a name relative to the data directory, the format to write the file in, and
    // the size the window must take.
    QTest::newRow("jpeg") << "mapa.jpg" << QByteArray("JPG") << QSize(320, 200);
    QTest::newRow("png") << "obr/znak.png" << QByteArray("PNG") << QSize(150, 99);
    QTest::newRow("bmp") << "stary.bmp" << QByteArray("BMP") << QSize(41, 77);
    // The file's content decides, not its name.
    QTest::newRow("png named gif") << "zle.gif" << QByteArray("PNG") << QSize(64, 48);
}

void TstPictureWindow::showsPictureAtItsSize()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    Client c;
    QDir(c.dataDir).mkpath(QStringLiteral("obr"));
    saveImage(c.file(name), size, format.constData());
    TObrazok* w = c.nav->ShowPicture(name);
    QVERIFY(w);
    QCOMPARE(c.window(), w);
    QVERIFY(w->isVisible());
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    // The window, its content widget and the label's pixmap must all match the image exactly, with
    // no border added.
    QCOMPARE(w->widget()->size(), size);
    QCOMPARE(w->size(), size);
    QCOMPARE(w->picture()->pixmap().size(), size);
    // A new picture opens in the middle of the land.
    const QSize free = c.form->mdiArea()->viewport()->size();
    // Allows one pixel for integer rounding between half the viewport and the window's centre, as
    // with odd sizes such as 41 by 77.
    QVERIFY(qAbs(w->geometry().center().x() - free.width() / 2) <= 1);
    QVERIFY(qAbs(w->geometry().center().y() - free.height() / 2) <= 1);
    QVERIFY(c.prompts.shown().isEmpty());
}

void TstPictureWindow::animatedGifAnimates()
{
    Client c;
    QFile f(c.file(QStringLiteral("blik.gif")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(animatedGif());
    f.close();
    TObrazok* w = c.nav->ShowPicture(QStringLiteral("blik.gif"));
    QVERIFY(w);
    // A GIF plays through a QMovie on the picture label rather than a fixed pixmap, so movie() is
    // set and shared with picture().
    QVERIFY(w->movie());
    QCOMPARE(w->movie()->state(), QMovie::Running);
    QCOMPARE(w->movie()->frameCount(), 2);
    QCOMPARE(w->widget()->size(), QSize(6, 4));
    QCOMPARE(w->picture()->movie(), w->movie());
    // Samples an inner pixel and polls until a later frame shows a different colour.
    const QColor first = w->movie()->currentImage().pixelColor(2, 2);
    QTRY_VERIFY(w->movie()->currentImage().pixelColor(2, 2) != first);
}

void TstPictureWindow::unreadableFileClosesTheWindow_data()
{
    QTest::addColumn<QString>("name");
    // Every row must fail to open: a file that does not exist, text saved under a picture name,
    // paths that leave the data directory, an absolute path, and an empty name.
    QTest::newRow("missing") << "nie.png";
    QTest::newRow("not a picture") << "text.jpg";
    // A real picture waits beside the data directory: only the guard keeps these from it.
    QTest::newRow("outside the program folder") << "../von.png";
    // The test creates obr, so every step of this path exists on disk and the path ends at the
    // real von.png.
    QTest::newRow("back out through a folder") << "obr/../../von.png";
    QTest::newRow("absolute") << "<outside>";
    QTest::newRow("empty") << "";
}

void TstPictureWindow::unreadableFileClosesTheWindow()
{
    QFETCH(QString, name);
    Client c;
    QFile text(c.file(QStringLiteral("text.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("toto nie je obrazok");
    text.close();
    // von.png is a readable PNG in c.dir, which the rows can reach only by leaving the data
    // directory.
    const QString outside = c.dir.filePath(QStringLiteral("von.png"));
    saveImage(outside, QSize(10, 10), "PNG");
    QVERIFY(QDir(c.dataDir).mkpath(QStringLiteral("obr")));
    saveImage(c.file(QStringLiteral("dobry.png")), QSize(30, 20), "PNG");
    if (name == QLatin1String("<outside>"))
        name = outside;

    // Opens a good picture first, so the test can check that a failed request also removes the
    // window already shown; the QPointer becomes null once that window is deleted.
    QPointer<TObrazok> open = c.nav->ShowPicture(QStringLiteral("dobry.png"));
    QVERIFY(open);
    QVERIFY(!c.nav->ShowPicture(name));
    QVERIFY(!c.window());
    // Polls, because the old window may be destroyed only after the event loop runs.
    QTRY_VERIFY(!open);
    QVERIFY(c.form->mdiArea()->subWindowList().isEmpty());
}

void TstPictureWindow::secondPictureReusesTheWindow()
{
    Client c;
    saveImage(c.file(QStringLiteral("a.png")), QSize(30, 20), "PNG");
    saveImage(c.file(QStringLiteral("b.bmp")), QSize(50, 60), "BMP");
    TObrazok* first = c.nav->ShowPicture(QStringLiteral("a.png"));
    TObrazok* second = c.nav->ShowPicture(QStringLiteral("b.bmp"));
    QCOMPARE(second, first);
    QCOMPARE(second->widget()->size(), QSize(50, 60));
    QCOMPARE(c.form->mdiArea()->subWindowList().size(), 1);
}

void TstPictureWindow::remoteCommandPlacesTopLeftAndCloses()
{
    Client c;
    saveImage(c.file(QStringLiteral("hore.png")), QSize(40, 30), "PNG");
    Dispatcher& d = c.form->context().dispatcher();
    // The rectangle's left and top are percentages of the land area. Values 10 and 20 on an area
    // 1000 by 800 put the corner at (100, 160); the window keeps the picture's own size.
    d.Dispatch(test::remotePacket(Msg::Obrazok, QStringLiteral("hore.png"), 0, QRect(10, 20, 30, 30)));
    TObrazok* w = c.window();
    QVERIFY(w);
    const QSize area = c.form->landArea()->size();
    QCOMPARE(w->pos(), QPoint(10 * area.width() / 100, 20 * area.height() / 100));
    QCOMPARE(w->widget()->size(), QSize(40, 30)); // only the corner moves

    // An empty name with code -2 closes the picture window.
    d.Dispatch(test::remotePacket(Msg::Obrazok, QString(), -2));
    QVERIFY(!c.window());

    // A file that cannot be shown opens nothing and places nothing.
    d.Dispatch(test::remotePacket(Msg::Obrazok, QStringLiteral("chyba.png"), 5, QRect(10, 20, 30, 30)));
    QVERIFY(!c.window());
    QVERIFY(!c.form->autoCloseTarget());
}

QTEST_MAIN(TstPictureWindow)
#include "tst_picture_window.moc"
