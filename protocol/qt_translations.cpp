#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorvan {

namespace {

// The Slovak catalogue still files the standard buttons ("&Yes", "Cancel", ...) under the
// context of the button box, where this Qt asks the platform theme's context: those are taken
// from the older context when the newer has none.
class SlovakQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, source, disambiguation, n);
        if (text.isEmpty() && context && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", source, disambiguation, n);
        return text;
    }
};

} // namespace

bool InstallQtTranslations(QCoreApplication& app)
{
    auto* texts = new SlovakQtTexts(&app);
    if (!texts->load(QStringLiteral("qtbase_sk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}

} // namespace zorvan
