#include "assets/pictures.h"

#include <QHash>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QtMath>
#include <QPixmapCache>

static void registerResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace zorvan {

namespace {

constexpr int kSheetColumns = 16;

qreal screenRatio(qreal requested)
{
    if (requested > 0)
        return requested;
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Pictures painted with twice the pixels are the same file name with "@2x"; QImageReader gives
// them a device pixel ratio of 2 by that name.
QImage readPicture(const QString& name)
{
    QImageReader reader(QStringLiteral(":/zorvan/") + name);
    return reader.read();
}

QString twiceName(const QString& name)
{
    return QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
}

// Cut one cell out of a picture sheet; sheets are decoded once and kept. cellSize counts
// device-independent pixels; the cell keeps the sheet's own ratio.
QPixmap cell(const QString& sheetName, int cellSize, int index)
{
    static QHash<QString, QImage> sheets;
    auto it = sheets.find(sheetName);
    if (it == sheets.end())
        it = sheets.insert(sheetName, readPicture(sheetName));
    const QImage& sheet = *it;
    const int side = qRound(cellSize * sheet.devicePixelRatio());
    const QRect r((index % kSheetColumns) * side, (index / kSheetColumns) * side, side, side);
    if (sheet.isNull() || !sheet.rect().contains(r))
        return {};
    return QPixmap::fromImage(sheet.copy(r));
}

// The cell fitted to size × size device-independent pixels at the given ratio; a source with
// just the needed pixels is used as it is, otherwise it is scaled from the nearest larger one.
QPixmap fitted(QPixmap source, int size, qreal ratio)
{
    if (source.isNull())
        return source;
    const int side = qCeil(size * ratio);
    if (source.width() != side)
        source = source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    source.setDevicePixelRatio(qreal(side) / size);
    return source;
}

QIcon iconFrom(const QString& file)
{
    initAssets();
    const QPixmap big(QStringLiteral(":/zorvan/") + file);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(big.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return icon;
}

} // namespace

void initAssets()
{
    static const bool done = [] {
        registerResources();
        return true;
    }();
    (void)done;
}

QPixmap landPicture(qreal devicePixelRatio)
{
    initAssets();
    // Above 100 % the picture painted at twice the size keeps lines and signs sharp.
    if (devicePixelRatio > 1.0) {
        const QImage sharp = readPicture(twiceName(QStringLiteral("land.png")));
        if (!sharp.isNull())
            return QPixmap::fromImage(sharp);
    }
    return QPixmap::fromImage(readPicture(QStringLiteral("land.png")));
}

int memberPictureCount()
{
    return kMemberPictureCount;
}

QPixmap memberPicture(int index, int size, qreal devicePixelRatio)
{
    if (index < 0 || index >= kMemberPictureCount || size <= 0)
        return {};
    initAssets();
    const qreal ratio = screenRatio(devicePixelRatio);
    const int side = qCeil(size * ratio);
    const QString key = QStringLiteral("zorvan-ksicht-%1-%2-%3").arg(index).arg(size).arg(side);
    QPixmap out;
    if (QPixmapCache::find(key, &out))
        return out;
    // Sheets with 32, 64 and 128 pixels a cell; the 64 one serves 32 at twice the pixels.
    const QString sheet64 = QStringLiteral("ksichty64.png");
    if (side <= 32)
        out = cell(QStringLiteral("ksichty32.png"), 32, index);
    else if (side <= 64)
        out = cell(sheet64, 64, index);
    if (out.isNull())
        out = cell(twiceName(sheet64), 64, index);
    out = fitted(out, size, ratio);
    QPixmapCache::insert(key, out);
    return out;
}

int facePictureCount()
{
    return kFacePictureCount;
}

QPixmap facePicture(int index, qreal devicePixelRatio)
{
    if (index < 0 || index >= kFacePictureCount)
        return {};
    initAssets();
    const qreal ratio = screenRatio(devicePixelRatio);
    const QString sheet = QStringLiteral("ksichtiky.png");
    QPixmap face = ratio > 1.0 ? cell(twiceName(sheet), 16, index) : QPixmap();
    if (face.isNull())
        face = cell(sheet, 16, index);
    return fitted(face, 16, ratio);
}

QPixmap activityPicture(const QString& caption, int size, qreal devicePixelRatio)
{
    const int index = activityPictureIndex(caption);
    return index < 0 ? QPixmap() : memberPicture(index, size, devicePixelRatio);
}

QIcon clientIcon()
{
    return iconFrom(QStringLiteral("client_icon.png"));
}

QIcon starterIcon()
{
    return iconFrom(QStringLiteral("starter_icon.png"));
}

} // namespace zorvan
