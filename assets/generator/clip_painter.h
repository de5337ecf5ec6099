#pragma once
// The default clip of the module editor's video objects: a short loop painted frame by frame and
// stored as an AVI file of JPEG frames, which the media framework plays with its common plugins.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace zorvan::art {

// One frame of the clip (Papkáčik hopping over the meadow), index 0 .. kClipFrames - 1.
inline constexpr int kClipFrames = 36;
inline constexpr int kClipFps = 12;
inline constexpr int kClipWidth = 160;
inline constexpr int kClipHeight = 120;
QImage paintClipFrame(int index);

// An AVI file (RIFF, one video stream "MJPG", an index) of the frames, each stored as a JPEG.
QByteArray writeMjpegAvi(const QList<QImage>& frames, int fps);

} // namespace zorvan::art
