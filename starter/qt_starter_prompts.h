#pragma once
// The starter's prompts as real modal dialogs over the main window.

#include "help_dlg.h"
#include "novinky.h"
#include "starter_prompts.h"

#include <QPointer>

namespace zorvan {

class QtStarterPrompts : public StarterPrompts
{
public:
    // The dialogs are made after the main window, which owns them.
    void createDialogs(QWidget* owner, const QStringList& helpText);
    THelpDlg* help() const { return m_help; }
    TNovinky* news() const { return m_news; }

    NewsChoice askNews(const QStringList& news) override;
    void showHelp(const QStringList& lines) override;
    void showMessage(const QString& text) override;

private:
    QPointer<QWidget> m_owner;
    QPointer<THelpDlg> m_help;
    QPointer<TNovinky> m_news;
};

} // namespace zorvan
