#pragma once
// A window's own modal dialog (a colour, a font, a file, a letter), run so that the server closing
// the window meanwhile (a remote close, the time limit of a remote open) frees nothing under the
// running loop:
// - the dialog lives on the heap and is a child of the top-level window, never of the window
//   that asks, and is held by a QPointer;
// - the window's close (or its destruction) rejects the dialog;
// - a closed window is freed only once every one of its dialogs has returned, so the code that ran
//   the dialog and the Qt handlers below it unwind over a live window.
// After exec() the caller checks ownerClosed() and then does nothing the dialog was for.

#include <QDialog>
#include <QPointer>

#include <utility>

namespace zorvan {

class Prompts;
class TBasicChild;

// The activity window that holds owner (owner itself, or the nearest one above it); null when
// none does.
TBasicChild* enclosingChild(QWidget* owner);
// The parent a window's own dialog gets: the owner's top-level window.
QWidget* localDialogParent(QWidget& owner);

// Keeps owner's activity window from being freed while it lives (a dialog or a message of the
// window runs); a close accepted meanwhile frees the window when the last hold ends.
class WindowHold
{
public:
    explicit WindowHold(QWidget& owner);
    ~WindowHold();
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;
    // The window was closed or destroyed since the hold began (or was closing already).
    bool closed() const;
    TBasicChild* child() const;

private:
    QPointer<QWidget> m_owner;
    QPointer<TBasicChild> m_child;
    bool m_hadChild = false;
    bool m_wasClosing = false;
};

// Runs dialog through prompts for owner. Answers QDialog::Rejected without running it when the
// owner's window is already closing, and QDialog::Rejected when the window was closed meanwhile;
// *closed (when given) tells those cases apart from an ordinary cancel.
int runLocalDialog(QWidget& owner, QDialog& dialog, Prompts& prompts, bool* closed = nullptr);

// A dialog made for one run: LocalDialog<QColorDialog> dialog(*this); dialog->setCurrentColor(c);
// if (dialog.exec(prompts) != QDialog::Accepted || dialog.ownerClosed()) return;
// The constructor's arguments go to the dialog's own constructor without a parent.
template <class Dialog>
class LocalDialog
{
public:
    template <class... Args>
    explicit LocalDialog(QWidget& owner, Args&&... args)
        : m_owner(&owner), m_dialog(new Dialog(std::forward<Args>(args)...))
    {
        m_dialog->setParent(localDialogParent(owner), m_dialog->windowFlags());
    }
    ~LocalDialog() { delete m_dialog.data(); }
    LocalDialog(const LocalDialog&) = delete;
    LocalDialog& operator=(const LocalDialog&) = delete;

    Dialog* operator->() const { return m_dialog.data(); }
    Dialog& operator*() const { return *m_dialog; }
    Dialog* get() const { return m_dialog.data(); }

    int exec(Prompts& prompts)
    {
        if (!m_dialog || !m_owner) {
            m_closed = true;
            return QDialog::Rejected;
        }
        return runLocalDialog(*m_owner, *m_dialog, prompts, &m_closed);
    }
    // The owner's window went away while the dialog ran (or the dialog itself was freed).
    bool ownerClosed() const { return m_closed || !m_dialog; }

private:
    QPointer<QWidget> m_owner;
    QPointer<Dialog> m_dialog;
    bool m_closed = false;
};

} // namespace zorvan
