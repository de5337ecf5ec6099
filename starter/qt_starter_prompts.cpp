/*
 * Shows the starter's prompts as modal dialogs owned by the given window. Until createDialogs has
 * run, or once the owner has destroyed the dialogs (QPointer then reads null), askNews answers End
 * and showHelp does nothing.
 */
#include "qt_starter_prompts.h"

#include "help_dlg.h"
#include "novinky.h"

#include <QMessageBox>
#include <QPlainTextEdit>

namespace zorvan {

void QtStarterPrompts::createDialogs(QWidget* owner, const QStringList& helpText)
{
    m_owner = owner;
    m_help = new THelpDlg(owner);
    m_help->setLines(helpText);
    m_news = new TNovinky(owner);
}

NewsChoice QtStarterPrompts::askNews(const QStringList& news)
{
    if (!m_news)
        return NewsChoice::End;
    // Cleared first so news from an earlier call does not stay.
    m_news->Memo1->clear();
    for (const QString& line : news)
        m_news->Memo1->appendPlainText(line);
    return TNovinky::choiceOf(m_news->exec());
}

void QtStarterPrompts::showHelp(const QStringList& lines)
{
    if (!m_help)
        return;
    m_help->setLines(lines);
    m_help->exec();
}

void QtStarterPrompts::showMessage(const QString& text)
{
    QMessageBox::warning(m_owner, QStringLiteral("Zorvan"), text);
}

} // namespace zorvan
