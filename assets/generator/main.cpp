// Paints every picture of the client once and writes the PNG files that assets.qrc embeds, and the
// module editor's default video clip (papkacik.avi, embedded by the creator).
// Run after changing a painter:  zorvan_assets_generator <repo>/assets/images

#include "activity_painter.h"
#include "clip_painter.h"
#include "assets/activity_catalog.h"
#include "face_painter.h"
#include "icon_painter.h"
#include "land_painter.h"
#include "member_painter.h"
#include "paint_kit.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

using namespace zorvan;

namespace {

// Every sheet is 16 cells wide; only the number of rows grows with count.
constexpr int kSheetColumns = 16;

QImage sheet(int count, int cell, const std::function<void(QPainter&, int)>& draw, int supersample)
{
    // Rounds up, e.g. count 40 with cell 32 gives 3 rows and a 512 by 96 image; picture 17 lands
    // at column 1, row 1, at (32, 32).
    const int rows = (count + kSheetColumns - 1) / kSheetColumns;
    QImage out(kSheetColumns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    // Cells past count in the last row stay transparent.
    out.fill(Qt::transparent);
    QPainter p(&out);
    for (int i = 0; i < count; ++i) {
        // Each picture is rendered on its own at cell size with the given supersample, then copied
        // into its cell.
        const QImage one = art::renderSquare(
            cell, [&](QPainter& q) { draw(q, i); }, supersample);
        p.drawImage((i % kSheetColumns) * cell, (i / kSheetColumns) * cell, one);
    }
    return out;
}

// Prints the path and size on success. On failure it reports to stderr and returns false, so the
// caller can carry on.
bool save(const QImage& img, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    if (!img.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), img.width(), img.height());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("outdir"), QStringLiteral("folder for the PNG files"));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);
    const QDir dir(parser.positionalArguments().first());
    // Creates outdir and any missing parents. If that fails, nothing is painted.
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;

    auto member = [](QPainter& p, int i) { art::drawMemberPicture(p, i); };
    auto face = [](QPainter& p, int i) { art::drawFacePicture(p, i); };
    // save runs before "&& ok", so every file is still attempted after a failure, and ok stays
    // false once any write fails.
    bool ok = save(art::paintLand(), dir, QStringLiteral("land.png"));
    ok = save(art::paintLand(2), dir, QStringLiteral("land@2x.png")) && ok;
    // Small cells use supersample 4, and cells of 64 and 128 use 2.
    ok = save(sheet(kMemberPictureCount, 32, member, 4), dir, QStringLiteral("ksichty32.png")) && ok;
    ok = save(sheet(kMemberPictureCount, 64, member, 2), dir, QStringLiteral("ksichty64.png")) && ok;
    // Sharp screens: the 64 sheet serves 32 at twice the pixels, these the rest.
    ok = save(sheet(kMemberPictureCount, 128, member, 2), dir, QStringLiteral("ksichty64@2x.png")) && ok;
    ok = save(sheet(kFacePictureCount, 16, face, 4), dir, QStringLiteral("ksichtiky.png")) && ok;
    ok = save(sheet(kFacePictureCount, 32, face, 4), dir, QStringLiteral("ksichtiky@2x.png")) && ok;
    ok = save(art::renderSquare(
                  256, [](QPainter& p) { art::drawClientIcon(p); }, 2),
              dir, QStringLiteral("client_icon.png")) &&
         ok;
    ok = save(art::renderSquare(
                  256, [](QPainter& p) { art::drawStarterIcon(p); }, 2),
              dir, QStringLiteral("starter_icon.png")) &&
         ok;
    // The module editor's default video clip.
    QList<QImage> frames;
    for (int i = 0; i < art::kClipFrames; ++i)
        frames.append(art::paintClipFrame(i));
    QFile clip(dir.filePath(QStringLiteral("papkacik.avi")));
    const QByteArray avi = art::writeMjpegAvi(frames, art::kClipFps);
    // The clip counts as written only when every byte of the AVI buffer was written.
    if (clip.open(QIODevice::WriteOnly) && clip.write(avi) == avi.size()) {
        std::printf("%s %lld bytes\n", qPrintable(clip.fileName()), static_cast<long long>(avi.size()));
    } else {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(clip.fileName()));
        ok = false;
    }
    // Exits with 1 if any picture or the clip could not be written.
    return ok ? 0 : 1;
}
