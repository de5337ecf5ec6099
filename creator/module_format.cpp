#include "module_format.h"

#include "protocol/text_helpers.h"

#include <QDir>

namespace zorvan::creator {

QString modulesDir(const QString& baseDir)
{
    return QDir(baseDir).absoluteFilePath(QString::fromLatin1(kModulesFolder));
}

QString moduleFileName(const QString& author, const QString& name)
{
    QString file = author + name;
    for (QChar& ch : file)
        if (ch.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(ch))
            ch = QLatin1Char('_');
    return file + QString::fromLatin1(kModuleSuffix);
}

QString moduleFilePath(const QString& baseDir, const QString& author, const QString& name)
{
    return QDir(modulesDir(baseDir)).filePath(moduleFileName(author, name));
}

QString bareFileName(const QString& path)
{
    const qsizetype cut = std::max({path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')),
                                    path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

bool isDeviceName(const QString& name)
{
    // Reserved names stay devices whatever extension follows them ("NUL.avi", "com1.txt").
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem[3] >= QLatin1Char('1') && stem[3] <= QLatin1Char('9');
}

QString embeddedVideoPath(const QString& baseDir, const QString& storedName)
{
    const QString name = bareFileName(storedName);
    // A name ending in a dot or a blank is the same file as the name without them on some systems,
    // so "x.zmx." could replace a module; such names are refused outright, as are device names.
    if (name.trimmed().isEmpty() || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')) ||
        name.endsWith(QString::fromLatin1(kModuleSuffix), Qt::CaseInsensitive) || isDeviceName(name))
        return {};
    for (const QChar ch : name)
        if (ch.unicode() < 32)
            return {};
    return SafePathInside(modulesDir(baseDir), name);
}

} // namespace zorvan::creator
