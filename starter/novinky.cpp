/*
 * Reuses the help dialog's text area and button row for the news of a new version, hiding OK and
 * adding three buttons that each close the dialog with their NewsChoice as the result code, which
 * choiceOf turns back into a choice.
 */
#include "novinky.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zorvan {

TNovinky::TNovinky(QWidget* parent) : THelpDlg(parent)
{
    setWindowTitle(QStringLiteral("Na svete je nová verzia klienta Zorvanu. Čo prináša?"));
    Memo1->clear();
    BtnOK->hide();
    BtnInstaluj = new QPushButton(QStringLiteral("Nainštaluj novú verziu"), this);
    BtnSpust = new QPushButton(QStringLiteral("Spusť aktuálnu verziu"), this);
    BtnKoniec = new QPushButton(QStringLiteral("Koniec"), this);
    BtnInstaluj->setDefault(true);
    for (auto [button, choice] :
         {std::pair{BtnInstaluj, NewsChoice::Install}, std::pair{BtnSpust, NewsChoice::RunCurrent},
          std::pair{BtnKoniec, NewsChoice::End}}) {
        m_buttonRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, choice] { done(int(choice)); });
    }
}

NewsChoice TNovinky::choiceOf(int result)
{
    switch (result) {
    case int(NewsChoice::Install):
        return NewsChoice::Install;
    case int(NewsChoice::RunCurrent):
        return NewsChoice::RunCurrent;
    default:
        // Any other code, such as the one from closing the window, counts as End.
        return NewsChoice::End;
    }
}

} // namespace zorvan
