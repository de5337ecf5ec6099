#include "protocol/program_settings.h"
#include "protocol/qt_translations.h"
#include "qt_starter_prompts.h"
#include "starter_core.h"
#include "zorvan_window.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvan"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVAN_VERSION));
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    zorvan::InstallQtTranslations(app);

    const zorvan::ProgramSettings settings = zorvan::ProgramSettings::load(QApplication::arguments());
    QDir::setCurrent(settings.dataDir);
    // Run folders of packages whose starter was stopped before they ended.
    zorvan::StarterCore::removeStaleRunFolders(QDir::tempPath());

    zorvan::QtStarterPrompts prompts;
    zorvan::StarterCore core(settings, prompts);
    zorvan::TZorvan window(core);
    prompts.createDialogs(&window, core.helpText());

    window.show();
    window.startTimer1();
    const int result = app.exec();
    // The package runs on after the window has closed; its private copy goes once it has ended.
    core.waitForPackage();
    return result;
}
