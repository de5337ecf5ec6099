#pragma once
// Plays the member at the starter's dialogs: records what was shown and answers from a plan.

#include "starter/starter_prompts.h"

#include <QList>

namespace zorvan::test {

class ScriptedStarterPrompts : public StarterPrompts
{
public:
    QList<NewsChoice> answers;
    QList<QStringList> newsShown;
    QList<QStringList> helpShown;
    QStringList messages;

    NewsChoice askNews(const QStringList& news) override
    {
        newsShown.append(news);
        return answers.isEmpty() ? NewsChoice::End : answers.takeFirst();
    }
    void showHelp(const QStringList& lines) override { helpShown.append(lines); }
    void showMessage(const QString& text) override { messages.append(text); }
};

} // namespace zorvan::test
