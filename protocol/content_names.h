#pragma once
// What the server may place in the data directory: content the land shows, plays or opens, never
// anything a program, the system or Qt could load or run. The one list of what counts as content,
// used by the file synchronisation and by the one-time copy of data kept beside the programs.

#include <QString>
#include <QStringList>

namespace zorvan::ContentNames {

// The content extensions, lower case, without the dot, grouped as the land uses them:
// pictures, sounds, videos, pages, text and data files, learning modules.
const QStringList& extensions();

// The clean relative path ("obrazky/mapa.gif") for a name the server sent, or an empty string
// when the name is refused: absolute, with a drive, a colon, ".." or ".", an empty or hidden
// component, control or wildcard characters, a Qt plugin folder, one of the client's own files,
// or an extension outside extensions(). A backslash counts as a folder separator.
QString accept(const QString& name);

// The client's own files by their relative path (settings, "version.dat", the publisher's key,
// the downloaded update package): never synchronised, whatever their extension.
bool isOwnFile(const QString& relativePath);

} // namespace zorvan::ContentNames
