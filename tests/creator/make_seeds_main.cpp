// Writes a few valid module files into the folder given, as the starting corpus for the fuzzer.

#include "module_samples.h"
#include "module_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace zorvan::creator;
using namespace zorvan::creator::test;

// Returns 2 unless exactly one argument, the output folder, is given. Returns 1 if any of the
// files fails to write, and 0 when all of them are written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    const QDir out(app.arguments().at(1));
    QDir().mkpath(out.path());
    // The sample video files go into scratch. It lives until main returns, so it outlasts every
    // write that reads those files.
    QTemporaryDir scratch;
    bool ok = ModuleWriter::writeFile(out.filePath(QStringLiteral("empty.zmx")), Module()).ok;
    Module all = sampleModule(scratch.path(), 200);
    // The full module's 40×30 JPEG picture is replaced by a 6×5 image that fromImage makes with
    // its default kind.
    for (ModuleObject& o : all.objects)
        if (o.objectClass == ObjectClass::Picture)
            o.picture = ModuleImage::fromImage(sampleImage(6, 5));
    // The write runs before `&& ok`, so a failed earlier file does not stop this one from being
    // attempted.
    ok = ModuleWriter::writeFile(out.filePath(QStringLiteral("all.zmx")), all).ok && ok;
    for (ObjectClass cls : allClasses()) {
        Module one;
        ModuleObject obj = sampleObject(cls, scratch.path(), 64);
        if (cls == ObjectClass::Picture)
            obj.picture = ModuleImage::fromImage(sampleImage(3, 3));
        // The Page object is not an entry in objects. It goes into the module's page slot, and
        // every other class is appended as the only object.
        if (cls == ObjectClass::Page)
            one.page = obj;
        else
            one.objects.append(obj);
        // Each single-class file is named after the class's integer value, giving one seed per
        // value in allClasses.
        ok = ModuleWriter::writeFile(out.filePath(QStringLiteral("class%1.zmx").arg(int(cls))), one).ok && ok;
    }
    return ok ? 0 : 1;
}
