#pragma once
// Writes a Module as a module file: the header, the page's record, then every object's record.

#include "module.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace zorvan::creator {

struct ModuleWriteResult
{
    bool ok = true;
    QString error;        // the message to show when !ok (nothing was written then)
    QStringList warnings; // problems that did not stop the saving (a video that could not be embedded)
};

class ModuleWriter
{
public:
    // The device must be random access: image end offsets are filled in after the image.
    static ModuleWriteResult write(QIODevice& out, const Module& module);
    // Writes through a temporary file, so a failed save leaves an existing file as it was; creates
    // the folder of path when it is missing.
    static ModuleWriteResult writeFile(const QString& path, const Module& module);
};

} // namespace zorvan::creator
