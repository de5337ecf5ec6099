// ZorvanKlient: the main window, the features plugged into it, the message loop.

#include "protocol/program_settings.h"
#include "protocol/qt_translations.h"
#include "community/community_install.h"
#include "community/moderation/moderation_install.h"
#include "contests/results_install.h"
#include "contests/naboj/naboj_install.h"
#include "contests/hangman/hangman_install.h"
#include "community/voting/voting_install.h"
#include "creator/creator_install.h"
#include "contests/results_refresh.h"
#include "contests/typing/typing_install.h"
#include "contests/mind/mind_install.h"
#include "contests/zezurudo/zezurudo_install.h"
#include "contests/quiz/quiz_install.h"
#include "games/framework/games_install.h"
#include "games/gomoku/gomoku_install.h"
#include "games/chess/chess_install.h"
#include "games/trax/trax_install.h"
#include "games/pentamino/pentamino_install.h"
#include "games/reversi/reversi_install.h"
#include "games/klobasky/klobasky_install.h"
#include "games/hexamino/hexamino_install.h"
#include "shell/after_first_paint.h"
#include "shell/conventions.h"
#include "shell/main_form.h"
#include "shell/navigation/navigation.h"
#include "shell/shell_pictures.h"
#include "shell/widget_prompts.h"

#include <QApplication>
#include <QDir>

namespace {

// One install() line per feature, in the order their windows may depend on.
void installFeatures(zorvan::TMainForm& form)
{
    zorvan::Navigation::install(form);
    zorvan::community::install(form);
    zorvan::results::install(form);
    zorvan::games::install(form);
    zorvan::games::setRefreshResultWindows(form.context(),
                                           [&form] { zorvan::RefreshResultWindows(form.context()); });
    zorvan::gomoku::install(form);
    zorvan::trax::install(form);
    zorvan::chess::install(form);
    zorvan::pentamino::install(form);
    zorvan::reversi::install(form);
    zorvan::klobasky::install(form);
    zorvan::hexamino::install(form);
    zorvan::creator::install(form);
    zorvan::moderation::install(form);
    zorvan::naboj::install(form);
    zorvan::typing::install(form);
    zorvan::mind::install(form);
    zorvan::zezurudo::install(form);
    zorvan::hangman::install(form);
    zorvan::voting::install(form);
    zorvan::quiz::install(form);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvan"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVAN_VERSION));
    zorvan::ApplyConventions();
    zorvan::InstallQtTranslations(app);
    QApplication::setWindowIcon(zorvan::ClientIcon());

    const zorvan::ProgramSettings settings = zorvan::ProgramSettings::load(QCoreApplication::arguments());
    QDir::setCurrent(settings.dataDir);

    zorvan::WidgetPrompts prompts;
    zorvan::TMainForm form(settings, prompts, nullptr, zorvan::TMainForm::Assembly::FrameFirst);
    prompts.setParentWidget(&form);

    // The member sees the frame at once; the land picture, the side lists and the features follow
    // its first paint.
    zorvan::AfterFirstPaint(&form, [&form] {
        form.completeWindow();
        installFeatures(form);
        form.start();
    });
    form.show();
    return app.exec();
}
