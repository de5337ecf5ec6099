#pragma once
// The teacher's pages under /admin/ on the land's web site: for moderators only, who sign in with
// their login name and password (HTTP Basic, checked through the game port's login gate, so the
// same hashing off this thread and the same backoff for guessing). The members with their latest
// login and sanctions, a class imported from a CSV file, a password reset, a mute or a ban, every
// results table (also as CSV), the security log and what waits for review. Every form carries a
// token made from the signed-in moderator's credentials; a POST without the right one is refused.
// Free of sockets: PortalServer hands it whole requests and sends what comes back.

#include "admin_csv.h"
#include "database_worker.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zorvan::server {

class LocalServer;

class AdminSite : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
        QByteArray body;
        QHostAddress peer;
        QByteArray header(const QByteArray& name) const;
    };
    struct Reply
    {
        int status = 200;
        QByteArray mimeType;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    using Done = std::function<void(const Reply&)>;

    // A form or an upload larger than this is refused before it is read.
    static constexpr qint64 kMaxBody = 256 * 1024;

    explicit AdminSite(LocalServer& server, QObject* parent = nullptr);
    ~AdminSite() override;

    static bool isAdminPath(QByteArrayView target);
    // Off (the default): only peers on this machine reach the pages.
    void setOpenToNetwork(bool open) { m_openToNetwork = open; }
    bool openToNetwork() const { return m_openToNetwork; }
    bool admits(const QHostAddress& peer) const;

    // Answers the request, now or later; done is not called once owner is gone.
    void handle(const Request& request, QObject* owner, Done done);

private:
    struct Session
    {
        qint32 id = -1;
        QByteArray nick;
        QByteArray formKey; // from the stored hash: a new password makes old forms invalid
    };
    struct Table
    {
        QString name;
        QStringList captions;
        QList<QStringList> rows;
    };
    struct PendingImport
    {
        qint32 moderator = -1;
        QList<AdminCsv::Pupil> pupils;
        qint64 madeMs = 0;
    };

    void authenticate(const Request& request, QObject* owner, std::function<void(std::optional<Session>)> next);
    std::optional<Session> sessionFor(qint32 id) const;
    void route(const Request& request, const Session& session, QObject* owner, const Done& done);

    Reply page(const Session& session, const QString& title, const QString& content, int status = 200) const;
    Reply membersPage(const Session& session, const QString& notice = {}) const;
    Reply memberPage(const Session& session, qint32 id, const QString& notice = {}, int status = 200) const;
    Reply importForm(const Session& session, const QString& notice = {}, int status = 200) const;
    Reply importPreview(const Session& session, const QByteArray& file);
    void importConfirm(const Session& session, const QByteArray& id, const Request& request, const Done& done);
    void resetPassword(const Session& session, qint32 id, const QString& password, const Request& request, const Done& done);
    Reply sanction(const Session& session, const Request& request, qint32 id, const QString& kind,
                   const QString& length);
    Reply reviewPage(const Session& session) const;
    void securityLogPage(const Session& session, QObject* owner, const Done& done);
    // Every results table, built on the database worker (or here for an in-memory database).
    void withTables(QObject* owner, std::function<void(const QList<Table>&)> next);
    void tableBuilt(quint64 job, const QByteArray& payload);
    void finishTables();

    QString form(const Session& session, const QString& action, const QString& name, const QString& fields,
                 const QString& button, bool upload = false) const;
    QByteArray formToken(const Session& session, const QString& form) const;
    bool tokenValid(const Session& session, const QString& form, const QByteArray& sent) const;
    static Reply unauthorized();
    Reply forbidden(const Session& session) const;
    void log(const Request& request, const Session& session, const QString& detail);

    LocalServer& m_server;
    bool m_openToNetwork = false;
    QByteArray m_secret; // per run: signs the form tokens and keys the sign-in cache
    struct Cached
    {
        qint32 id = -1;
        qint64 untilMs = 0;
    };
    QHash<QByteArray, Cached> m_signedIn; // keyed by a keyed hash of the Authorization header
    QElapsedTimer m_clock;
    QHash<QByteArray, PendingImport> m_imports;

    DatabaseWorker m_worker;
    quint64 m_nextJob = 1;
    QHash<quint64, int> m_jobSlot;
    QList<Table> m_tables;
    quint64 m_tablesGeneration = 0;
    qint64 m_tablesMadeMs = -1;
    int m_tablesMissing = 0;
    QList<QPair<QPointer<QObject>, std::function<void(const QList<Table>&)>>> m_tableWaiters;
};

} // namespace zorvan::server
