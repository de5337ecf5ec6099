#pragma once
// Every modal interaction of the client goes through here, so that tests can script the answers
// and read back every text a member would have seen.

#include <QString>

class QDialog;
class QWidget;

namespace zorvan {

class Prompts
{
public:
    virtual ~Prompts() = default;

    // An information box with an OK button ("ShowMessage").
    virtual void message(const QString& text) = 0;
    // The same box with the error icon, for failures (a damaged file, a refused name).
    virtual void error(const QString& text) { message(text); }
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& text) = 0;
    // Runs a modal dialog and returns its result (QDialog::done codes, e.g. 1, 2, 6).
    // Dialogs are told apart by their objectName.
    virtual int exec(QDialog& dialog) = 0;
    // A one-line text prompt; false when cancelled.
    virtual bool textInput(const QString& title, const QString& label, QString& value) = 0;
    // The system's asterisk beep.
    virtual void beep() = 0;
};

} // namespace zorvan
