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

QString embeddedVideoPath(const QString& baseDir, const QString& storedName)
{
    const QString name = bareFileName(storedName);
    if (name.trimmed().isEmpty() || name.endsWith(QString::fromLatin1(kModuleSuffix), Qt::CaseInsensitive))
        return {};
    for (const QChar ch : name)
        if (ch.unicode() < 32)
            return {};
    return SafePathInside(modulesDir(baseDir), name);
}

} // namespace zorvan::creator
