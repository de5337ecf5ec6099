// libFuzzer target: the puzzles' task and cell files and the task fetch on top of them; see
// naboj_tasks_check.h for the input's layout and what is checked beyond memory safety.

#include "fuzz/naboj_tasks_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString broken =
        zorvan::fuzz::checkNabojInput(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(broken));
        abort();
    }
    return 0;
}
