#pragma once
// The Varizarer quiz joins the client: the menu item "Milionár" (and its selector entry), the
// messages 59-62 and the remote command 59.

namespace zorvan {
class TMainForm;
class TMilionar;
class TMilionDlg;
class QuizPanels;
}

namespace zorvan::quiz {

void install(TMainForm& form);

// The quiz's windows of a client, for tests and the remote command.
TMilionar* quizWindow(TMainForm& form);
TMilionDlg* optionsDialog(TMainForm& form);
QuizPanels* panels(TMainForm& form);

} // namespace zorvan::quiz
