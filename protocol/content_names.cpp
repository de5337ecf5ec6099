#include "content_names.h"

#include <algorithm>

namespace zorvan::ContentNames {

namespace {

// Folders Qt searches for plugins; no synchronised file is ever placed under one of them, so no
// folder the data directory shares with a program can turn into a plugin folder.
const QStringList& pluginFolders()
{
    static const QStringList names = {
        QStringLiteral("accessible"),        QStringLiteral("audio"),
        QStringLiteral("bearer"),            QStringLiteral("canbus"),
        QStringLiteral("designer"),          QStringLiteral("egldeviceintegrations"),
        QStringLiteral("generic"),           QStringLiteral("geometryloaders"),
        QStringLiteral("geoservices"),       QStringLiteral("iconengines"),
        QStringLiteral("imageformats"),      QStringLiteral("mediaservice"),
        QStringLiteral("multimedia"),        QStringLiteral("networkinformation"),
        QStringLiteral("platforminputcontexts"), QStringLiteral("platforms"),
        QStringLiteral("platformthemes"),    QStringLiteral("playlistformats"),
        QStringLiteral("plugins"),           QStringLiteral("position"),
        QStringLiteral("printsupport"),      QStringLiteral("qml"),
        QStringLiteral("qmltooling"),        QStringLiteral("renderers"),
        QStringLiteral("renderplugins"),     QStringLiteral("sceneparsers"),
        QStringLiteral("sensorgestures"),    QStringLiteral("sensors"),
        QStringLiteral("sqldrivers"),        QStringLiteral("styles"),
        QStringLiteral("texttospeech"),      QStringLiteral("tls"),
        QStringLiteral("virtualkeyboard"),   QStringLiteral("webview"),
        QStringLiteral("xcbglintegrations"),
    };
    return names;
}

bool isPluginFolder(const QString& component)
{
    return pluginFolders().contains(component, Qt::CaseInsensitive) ||
           component.startsWith(QLatin1String("wayland-"), Qt::CaseInsensitive);
}

bool badCharacter(QChar c)
{
    // Controls, and what Windows refuses in a name, so a name means the same on every system.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"<>:\"|?*").contains(c);
}

} // namespace

const QStringList& extensions()
{
    static const QStringList list = {
        // pictures
        QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("png"), QStringLiteral("ico"),
        // sounds
        QStringLiteral("wav"), QStringLiteral("mid"), QStringLiteral("midi"), QStringLiteral("mp3"),
        QStringLiteral("ogg"),
        // videos
        QStringLiteral("avi"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("mp4"),
        QStringLiteral("wmv"),
        // pages
        QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("css"),
        // text and data files
        QStringLiteral("txt"), QStringLiteral("dat"), QStringLiteral("csv"),
        // learning modules
        QStringLiteral("zmx"),
    };
    return list;
}

bool isOwnFile(const QString& relativePath)
{
    // Compared without case: the server's lists come from a system that ignores it.
    static const QStringList own = {
        QStringLiteral("zorvan.ini"),    QStringLiteral("version.dat"), QStringLiteral("publisher.key"),
        QStringLiteral("Zorvan.sfx.exe"),
    };
    return own.contains(relativePath, Qt::CaseInsensitive);
}

QString accept(const QString& name)
{
    if (name.isEmpty() || name.size() > 255)
        return {};
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/')) || std::any_of(n.cbegin(), n.cend(), badCharacter))
        return {};
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        // Empty, ".", ".." and hidden names alike: a component never starts with a dot.
        if (part.isEmpty() || part.startsWith(QLatin1Char('.')) || isPluginFolder(part))
            return {};
    }
    const QString& file = parts.last();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || !extensions().contains(file.mid(dot + 1), Qt::CaseInsensitive))
        return {};
    if (isOwnFile(n))
        return {};
    return n;
}

} // namespace zorvan::ContentNames
