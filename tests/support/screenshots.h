#pragma once
// Pictures of windows for a person to look at. They are written only when ZORVAN_SCREENSHOTS
// names a folder; without it a test writes no picture anywhere.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace zorvan::test {

inline QString screenshotFolder()
{
    return qEnvironmentVariable("ZORVAN_SCREENSHOTS");
}

// True when the switch is off or the picture was saved as name inside the folder.
inline bool saveScreenshot(const QImage& picture, const QString& name)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    return picture.save(QDir(folder).filePath(name));
}

inline bool saveScreenshot(const QPixmap& picture, const QString& name)
{
    return saveScreenshot(picture.toImage(), name);
}

inline bool saveScreenshot(QWidget* window, const QString& name)
{
    return screenshotFolder().isEmpty() || saveScreenshot(window->grab(), name);
}

} // namespace zorvan::test
