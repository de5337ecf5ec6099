#pragma once
// TNovinky: what the new client version brings, and the member's choice.

#include "help_dlg.h"
#include "starter_prompts.h"

namespace zorvan {

class TNovinky : public THelpDlg
{
    Q_OBJECT
public:
    explicit TNovinky(QWidget* parent = nullptr);
    // Closing the dialog counts as "Koniec".
    static NewsChoice choiceOf(int result);

    QPushButton* BtnInstaluj = nullptr;
    QPushButton* BtnSpust = nullptr;
    QPushButton* BtnKoniec = nullptr;
};

} // namespace zorvan
