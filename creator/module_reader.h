#pragma once
// Reads a module file into a Module. Reading adds the file's objects to those already in the module
// (opening into a page that holds objects merges); the page record updates the page itself.
// A damaged file stops the reading with the damage message; what was read before stays.

#include "module.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace zorvan::creator {

// Reading never allocates more than the file can hold: a count or length that would need more
// bytes than remain marks the file damaged before anything is reserved.
struct ModuleReadOptions
{
    QString baseDir;           // the data directory; embedded videos go to baseDir/"Moduly"
    bool extractVideos = true; // false: embedded video content is skipped, name and size are kept
};

struct ModuleReadResult
{
    bool ok = true;
    QString error;        // the message to show when !ok
    QStringList warnings; // messages for problems that did not stop the reading
    int objectsRead = 0;  // records read, the page's included
};

class ModuleReader
{
public:
    // displayName is the file name used in the damage message. The device must be random access.
    static ModuleReadResult read(QIODevice& in, const QString& displayName, Module& module,
                                 const ModuleReadOptions& options);
    static ModuleReadResult readFile(const QString& path, Module& module, const ModuleReadOptions& options);

    static QString damagedMessage(const QString& fileName);
};

} // namespace zorvan::creator
