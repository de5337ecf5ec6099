// libFuzzer target: any bytes given to the module reader must neither crash it nor make it read,
// allocate or write out of bounds. Pictures are decoded too, to reach the image decoders.

#include "module_format.h"
#include "module_reader.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zorvan::creator;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir base;
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    Module module;
    ModuleReadOptions options;
    options.baseDir = base.path();
    ModuleReader::read(buffer, QStringLiteral("fuzz.zmx"), module, options);
    for (const ModuleObject& obj : module.objects) {
        (void)obj.picture.toImage();
        (void)obj.glyph.toImage();
    }
    (void)module.page.icon.toImage();
    QDir(modulesDir(base.path())).removeRecursively();
    return 0;
}
