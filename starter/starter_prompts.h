#pragma once
// Every modal step of the starter goes through this seam: the windows implement it with real dialogs,
// tests with a script that records what was shown and returns planned answers.

#include <QString>
#include <QStringList>

namespace zorvan {

// The news dialog's results; closing the dialog counts as End.
enum class NewsChoice
{
    Install = 8,
    RunCurrent = 5,
    End = 2
};

class StarterPrompts
{
public:
    virtual ~StarterPrompts() = default;
    // Shows the news lines of a new client version modally and returns the member's choice.
    virtual NewsChoice askNews(const QStringList& news) = 0;
    // Shows the help text modally.
    virtual void showHelp(const QStringList& lines) = 0;
    // A message box (ring overflow, failed send).
    virtual void showMessage(const QString& text) = 0;
};

} // namespace zorvan
