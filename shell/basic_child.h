#pragma once
// Base of every activity window inside the main window's frame. It is the QMdiSubWindow itself:
// a feature builds its controls on a plain QWidget and hands it over with setWidget(); caption,
// close, minimise and geometry then act on the activity window as a whole.

#include <QMdiSubWindow>

namespace zorvan {

class ClientContext;

class TBasicChild : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit TBasicChild(ClientContext& context, QWidget* parent = nullptr);

    ClientContext& context() const { return m_context; }
    // The registry id this window was opened under, -1 for none (board games).
    int activityId() const { return m_activityId; }
    void setActivityId(int id) { m_activityId = id; }
    // True from the moment a close was accepted: the window is gone for the registry even before
    // Qt frees it.
    bool isClosing() const { return m_closing; }

    // Keeps the window inside the frame's free area.
    void keepInside();
    // The connection to the server broke. The window stays; a window whose activity cannot go on
    // without the server (a match) ends it here, locally, sending nothing.
    virtual void connectionLost() {}
    // The member is logged in again after a loss. The server forgot what it kept for the old
    // connection; a window that shows server state asks for it again here.
    virtual void connectionResumed() {}

    // A dialog or message of this window runs (local_dialog.h): a close accepted meanwhile frees
    // the window only when the last hold is released, so nothing is freed under a running loop.
    void holdDeletion() { ++m_holds; }
    void releaseDeletion();

Q_SIGNALS:
    void closed();

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ClientContext& m_context;
    int m_activityId = -1;
    bool m_closing = false;
    bool m_keeping = false;
    int m_holds = 0;
    bool m_deleteWhenReleased = false;
};

} // namespace zorvan
