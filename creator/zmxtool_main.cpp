// zmxtool: looks into module files and checks them.
//   zmxtool dump FILE      the header and every object with its stored properties, as JSON
//   zmxtool copy IN OUT    reads a module and writes it back
// A damaged file prints the damage message and ends with a non-zero status.

#include "module_dump.h"
#include "module_reader.h"
#include "module_writer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>

using namespace zorvan::creator;

namespace {
void printError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

int usage()
{
    printError(QStringLiteral("usage: zmxtool dump FILE | zmxtool copy IN OUT"));
    return 2;
}

int dump(const QString& path)
{
    Module module;
    ModuleReadOptions options;
    options.extractVideos = false;
    const ModuleReadResult result = ModuleReader::readFile(path, module, options);
    QJsonObject json = dumpModule(module);
    if (!result.ok)
        json.insert(QStringLiteral("error"), result.error);
    std::fwrite(QJsonDocument(json).toJson().constData(), 1, size_t(QJsonDocument(json).toJson().size()),
                stdout);
    for (const QString& w : result.warnings)
        printError(w);
    if (!result.ok) {
        printError(result.error);
        return 1;
    }
    return 0;
}

int copy(const QString& in, const QString& out)
{
    // Embedded videos pass through a scratch folder, so copying touches nothing else on disk.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        printError(QStringLiteral("Nie je možné vytvoriť dočasný priečinok"));
        return 1;
    }
    Module module;
    ModuleReadOptions options;
    options.baseDir = scratch.path();
    const ModuleReadResult read = ModuleReader::readFile(in, module, options);
    for (const QString& w : read.warnings)
        printError(w);
    if (!read.ok) {
        printError(read.error);
        return 1;
    }
    const ModuleWriteResult written = ModuleWriter::writeFile(out, module);
    for (const QString& w : written.warnings)
        printError(w);
    if (!written.ok) {
        printError(written.error);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("dump"))
        return dump(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("copy"))
        return copy(args[1], args[2]);
    return usage();
}
