// libFuzzer target: damaged mail caches (the member's private file and "postc.dat") and any
// server update on top of them must neither crash the mail store nor make it read out of bounds;
// whatever it does with the files, reading them back must work again.
//
// Input: private file, 0xFF 0x00 0xFF, public cache, 0xFF 0x00 0xFF, PrijmiZmeny payload.

#include "community/mail_store.h"
#include "protocol/payload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zorvan;

namespace {

void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), bytes.size());
}

void exercise(MailStore& store)
{
    for (int folder = 0; folder < MailStore::kFolders; ++folder) {
        store.setCurrent(folder);
        const int count = int(store.folder(folder).items.size());
        for (int row = 0; row < count && row < 8; ++row) {
            store.select(folder, row);
            (void)store.RozsahSpravy();
            (void)store.SpeedOdpClick();
        }
        for (int column = 0; column < 3; ++column)
            store.PostaColumnClick(column);
    }
    store.setCurrent(MailStore::kOwnFolder);
    if (!store.folder(MailStore::kOwnFolder).items.isEmpty()) {
        store.select(MailStore::kOwnFolder, 0);
        (void)store.SpeedDelClick();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir base;
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArrayView mark("\xFF\x00\xFF", 3);
    const qsizetype first = input.indexOf(mark);
    const qsizetype second = first < 0 ? -1 : input.indexOf(mark, first + 3);
    const QByteArrayView privateFile = first < 0 ? input : input.first(first);
    const QByteArrayView publicFile =
        first < 0 ? QByteArrayView() : input.sliced(first + 3, (second < 0 ? input.size() : second) - first - 3);
    const QByteArrayView update = second < 0 ? QByteArrayView() : input.sliced(second + 3);

    const QDir dir(base.path());
    const QString privatePath = dir.filePath(QStringLiteral("postic.dat"));
    const QString publicPath = dir.filePath(QStringLiteral("postc.dat"));
    const QString tempPath = dir.filePath(QStringLiteral("temp.dat"));
    writeFile(privatePath, privateFile);
    writeFile(publicPath, publicFile);
    QFile::remove(tempPath);

    {
        MailStore store(QByteArrayLiteral("Jano"), privatePath, publicPath, tempPath);
        store.load();
        store.UzavriSpravu();
        exercise(store);
        PayloadReader reader(update);
        store.PrijmiZmeny(reader);
        store.UzavriSpravu();
        exercise(store);
        (void)store.UlozSukromnu(MailStore::serverLines(update), true);
    }
    // What the store left behind must load again.
    MailStore again(QByteArrayLiteral("Jano"), privatePath, publicPath, tempPath);
    again.load();
    again.UzavriSpravu();
    return 0;
}
