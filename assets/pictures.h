#pragma once

#include "assets/activity_catalog.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zorvan {

// Registers the embedded pictures; call once after the application object exists.
// Every other function calls it too, so forgetting it costs nothing.
void initAssets();

// The land picture behind the main window, 1020 × 797 device-independent pixels; above a
// device pixel ratio of 1 it has twice as many pixels (ratio 2).
QPixmap landPicture(qreal devicePixelRatio = 1.0);

// Member pictures (`Ksichty`): characters for members, trax tiles at 58..63, chess pieces at
// 132..143 (d j k p s v D J K P S V; lower case white) and activity icons from 144 on.
// Every picture has real transparency where nothing is drawn; the white chess pieces are ivory,
// never pure white, so a white colour key leaves them whole.
int memberPictureCount();
// size 32 (list icons, boards) or 64 (large icons) device-independent pixels; any other size is
// scaled from the nearest larger one. The pixmap carries the device pixel ratio (0 means the
// application's), so it stays sharp on scaled screens. An index out of range gives a null pixmap.
QPixmap memberPicture(int index, int size = 32, qreal devicePixelRatio = 0);

// Chat face icons (`Ksichtiky`), 16 × 16 device-independent pixels; 130 is good food, 131 a wormy
// apple. The ratio is as for memberPicture.
int facePictureCount();
QPixmap facePicture(int index, qreal devicePixelRatio = 0);

// Icon of a selector item by its caption (see activityPictureIndex); null when unknown.
QPixmap activityPicture(const QString& caption, int size = 32, qreal devicePixelRatio = 0);

QIcon clientIcon();
QIcon starterIcon();

} // namespace zorvan
