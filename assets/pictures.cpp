#include "assets/pictures.h"

#include <QHash>
#include <QImage>
#include <QPixmapCache>

static void registerResources()
{
    Q_INIT_RESOURCE(assets);
}

namespace zorvan {

namespace {

constexpr int kSheetColumns = 16;

// Cut one cell out of a picture sheet; sheets are decoded once and kept.
QPixmap cell(const QString& sheetName, int cellSize, int index)
{
    static QHash<QString, QImage> sheets;
    auto it = sheets.find(sheetName);
    if (it == sheets.end())
        it = sheets.insert(sheetName, QImage(QStringLiteral(":/zorvan/") + sheetName));
    const QImage& sheet = *it;
    const QRect r((index % kSheetColumns) * cellSize, (index / kSheetColumns) * cellSize, cellSize, cellSize);
    if (sheet.isNull() || !sheet.rect().contains(r))
        return {};
    return QPixmap::fromImage(sheet.copy(r));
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
        QPixmap sharp(QStringLiteral(":/zorvan/land@2x.png"));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(QStringLiteral(":/zorvan/land.png"));
}

int memberPictureCount()
{
    return kMemberPictureCount;
}

QPixmap memberPicture(int index, int size)
{
    if (index < 0 || index >= kMemberPictureCount || size <= 0)
        return {};
    initAssets();
    const int source = size > 32 ? 64 : 32;
    const QString key = QStringLiteral("zorvan-ksicht-%1-%2").arg(index).arg(size);
    QPixmap out;
    if (QPixmapCache::find(key, &out))
        return out;
    out =
        cell(source == 64 ? QStringLiteral("ksichty64.png") : QStringLiteral("ksichty32.png"), source, index);
    if (!out.isNull() && size != source)
        out = out.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(key, out);
    return out;
}

int facePictureCount()
{
    return kFacePictureCount;
}

QPixmap facePicture(int index)
{
    if (index < 0 || index >= kFacePictureCount)
        return {};
    initAssets();
    return cell(QStringLiteral("ksichtiky.png"), 16, index);
}

QPixmap activityPicture(const QString& caption, int size)
{
    const int index = activityPictureIndex(caption);
    return index < 0 ? QPixmap() : memberPicture(index, size);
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
