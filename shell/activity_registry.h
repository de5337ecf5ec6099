#pragma once
// One entry per activity window. The menu, the places of the land, the messages that need a
// window and the server's remote commands all open a window through open(), so they always agree
// whether it exists. A window leaves its entry by itself when it closes or is freed.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace zorvan {

class ClientContext;
class PayloadReader;
class TBasicChild;
struct RemoteCommand;

// Activity ids are the message numbers the server's remote commands use for them;
// windows that no remote command addresses get ids from 1000 up.
namespace ActivityId {
enum : int {
    Registration = 0,
    Chat = 7,
    Zorboj = 18,
    Mind = 21,
    GuessThought = 22,
    TypingTest = 27,
    Results = 31,
    Puzzles = 32,
    Portal35 = 35, // unused: ZVN opens the portal (69)
    Mail = 36,
    Zezurudo = 39,
    GrandPrix = 41,
    Hangman = 52, // the server-driven hangman window
    Moderator = 57,
    Quiz = 59,
    Voting = 63,
    Portal = 69,
    Creator = 70,
    Picture = 71,
    Sound = 72,
    HangmanSetter = 1052, // the hangman window opened from the menu
    MyMatches = 1048,     // "Moje súboje"
    ModeratedRounds = 1057,
};
}

// Where a remote command puts a window it opened.
enum class Placing {
    Rect,    // moved and sized to the rectangle
    TopLeft, // only its top-left corner moves (picture window)
    None,    // left where it opened (Mind, typing test, Zezurudo)
};

struct ActivityEntry
{
    int id = -1;
    // Creates the window; the registry adds it to the frame, shows it and records it.
    std::function<TBasicChild*(ClientContext&)> create;
    // Runs after every open() that found or created the window (the menu's follow-up request,
    // e.g. the results table asking for its data). created tells the two apart.
    std::function<void(TBasicChild* window, bool created)> opened;
    // Remote command with seconds >= 0, when the plain open() is not enough (hangman and quiz
    // read the bytes behind the command, the portal shows the address, the picture loads a file).
    // Returns the window, or null when it did not open (then no placing and no auto-close).
    std::function<TBasicChild*(ClientContext&, const RemoteCommand&, PayloadReader&)> remoteOpen;
    bool needsLogin = false;          // open() does nothing while MemberNumber < 0
    bool multiInstance = false;       // Mind: open() always makes a new window; close acts on the last
    bool minimiseOnPutAway = false;   // chat: remote close and auto-close minimise it instead
    Placing placing = Placing::Rect;
};

class ActivityRegistry : public QObject
{
    Q_OBJECT
public:
    explicit ActivityRegistry(ClientContext& context);

    void setArea(QMdiArea* area) { m_area = area; }
    QMdiArea* area() const { return m_area; }

    // Registers or replaces an activity.
    void add(ActivityEntry entry);
    bool isRegistered(int id) const;
    const ActivityEntry* entry(int id) const;

    // Open or bring up. Unregistered activity: "Táto funkcia programu je momentálne rozpracovaná"
    // and null. needsLogin while logged out: null, silently.
    TBasicChild* open(int id);
    // Same as open() without the entry's opened() follow-up: a message from the server opens the
    // window it is the answer for, so the window asks for nothing.
    TBasicChild* openQuietly(int id);
    // Records a window created elsewhere (e.g. by a feature's own message route) under id.
    void adopt(int id, TBasicChild* window);

    // The live window (the last one for multi-instance activities); null when there is none.
    TBasicChild* window(int id) const;
    template <class T> T* windowAs(int id) const { return qobject_cast<T*>(window(id)); }
    QList<TBasicChild*> windows(int id) const;
    bool exists(int id) const { return window(id) != nullptr; }

    // Closes / minimises the live window of id; nothing when there is none.
    void close(int id);
    void minimise(int id);

    // A minimised window is restored, any other raised and activated.
    static void BringUp(QMdiSubWindow* window);
    static QString unfinishedText();

Q_SIGNALS:
    void windowOpened(int id, zorvan::TBasicChild* window);

private:
    struct Slot
    {
        ActivityEntry entry;
        QList<QPointer<TBasicChild>> windows;
    };
    Slot* slot(int id);
    const Slot* slot(int id) const;
    TBasicChild* open(int id, bool followUp);
    void show(TBasicChild* window);

    ClientContext& m_context;
    QMdiArea* m_area = nullptr;
    QList<Slot> m_slots;
    QList<std::pair<int, QPointer<TBasicChild>>> m_adopted;
};

} // namespace zorvan
