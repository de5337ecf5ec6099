#pragma once
// The land on one machine for end-to-end tests: the local server in this process on a throw-away
// database, and members whose clients reach it over loopback. Members come in through the real
// gate and registration form, as a pupil does; a test then drives the windows it is about.
//
//   LandFixture land;                      // server listening, two-member default options
//   QVERIFY(land.start());
//   LandMember& anka = land.add("anka", "Anka", install);
//   QVERIFY(land.registerMember(anka));
//   QVERIFY(land.pump([&] { return ...; }));

#include "server/local_server.h"
#include "shell/activity_registry.h"
#include "shell/menu_items.h"
#include "tests/support/client_fixture.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace zorvan::test {

// One member's client: its own data directory and prompts, the features the test installs.
class LandMember : public ClientFixture
{
public:
    LandMember(quint16 port, const QString& login, const QString& nick,
               const std::function<void(TMainForm&)>& install, const QString& portalBase = {});

    QString login;
    QString nick;
    // "heslo-" and the login; the client sends it upper-cased and cut to ten characters.
    QString password;

    // The gate's "Registrácia", the form filled in and sent, the rules agreed to.
    void planRegistration(int schoolYearIndex = 6);
    // The gate filled with this member's name and password.
    void planLogin();

    // The main menu's item (navigation must be installed).
    QAction* menu(MenuItems::Item item);

    template <class Window> Window* activity(int id) { return ctx().activities().windowAs<Window>(id); }

    // The first open game window of this class, or null.
    template <class Window> Window* game()
    {
        ctx().pruneGameWindows();
        for (const QPointer<TBasicChild>& w : std::as_const(ctx().GameWindows))
            if (auto* g = qobject_cast<Window*>(w.data()))
                return g;
        return nullptr;
    }
};

// The selector a place of the land opens: a double click on the entry, as a member does it.
void chooseInSelector(QDialog& dialog, const QString& caption);

class LandFixture
{
public:
    // Cheap password hashing and a coin that lets the member who waited move first.
    static server::ServerOptions defaultOptions();

    explicit LandFixture(server::ServerOptions options = defaultOptions());
    ~LandFixture();
    LandFixture(const LandFixture&) = delete;
    LandFixture& operator=(const LandFixture&) = delete;

    // Opens the database (":memory:" unless a path is given) and listens on loopback.
    bool start(const QString& databasePath = QStringLiteral(":memory:"));
    server::LocalServer& server() { return *m_server; }
    quint16 port() const { return m_port; }

    // Portal address handed to members added from now on (empty: the settings' default).
    QString portalBase;

    // A member's client; a test's own member class derives from LandMember and inherits its
    // constructor.
    template <class Member = LandMember>
    Member& add(const QString& login, const QString& nick, const std::function<void(TMainForm&)>& install)
    {
        auto member = std::make_unique<Member>(m_port, login, nick, install, portalBase);
        Member& added = *member;
        m_members.push_back(std::move(member));
        return added;
    }
    // Closes this member's client and forgets it.
    void remove(LandMember& member);
    const std::vector<std::unique_ptr<LandMember>>& members() const { return m_members; }

    // Ticks every running client's Timer1 until pred holds (bounded); the server runs in the
    // same event loop.
    bool pump(const std::function<bool()>& pred, int timeoutMs = 10000);
    // Lets everything in flight settle for a while (for "nothing more arrives" checks).
    void settle(int ms = 300);

    // Registers through the gate and waits for the member number; the prompts are cleared after.
    bool registerMember(LandMember& member);
    // Logs in an already registered member through the gate.
    bool logIn(LandMember& member);

private:
    std::unique_ptr<server::LocalServer> m_server;
    quint16 m_port = 0;
    std::vector<std::unique_ptr<LandMember>> m_members;
};

} // namespace zorvan::test
