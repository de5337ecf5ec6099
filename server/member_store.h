#pragma once
// The members' records in one SQLite file. Passwords are kept only as salted hashes; the stored
// record's password field is blank, so a record read back can be sent to a client as it is.

#include "password_hash.h"
#include "protocol/member_record.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace zorvan::server {

class MemberStore
{
public:
    enum class Outcome
    {
        Ok,
        NameTaken,
        NickTaken,
        BadPassword,
        Failed
    };

    explicit MemberStore(int iterations = PasswordHash::kDefaultIterations);
    ~MemberStore();
    MemberStore(const MemberStore&) = delete;
    MemberStore& operator=(const MemberStore&) = delete;

    // Opens or creates the database file (":memory:" keeps it in memory).
    bool open(const QString& path, QString* error = nullptr);
    bool isOpen() const;

    // A new member from a registration record; rights, options and team are the server's.
    Outcome registerMember(const MemberRecord& record, qint32& id);
    // A logged-in member sending the form again: new data and password, same number and rights.
    Outcome updateMember(qint32 id, const MemberRecord& record);
    // The member's number when the login name exists and the password matches.
    std::optional<qint32> login(QByteArrayView loginName, QByteArrayView password);

    // The same in steps, so that the hashing can run elsewhere: check the form (self: the member
    // re-registering, or -1), hash its password, then store it (checked again, as another member
    // may have taken the name meanwhile).
    Outcome checkForm(const MemberRecord& record, qint32 self) const;
    Outcome storeNew(const MemberRecord& record, const PasswordHash& hash, qint32& id);
    Outcome storeUpdate(qint32 id, const MemberRecord& record, const PasswordHash& hash);
    struct Credentials
    {
        qint32 id = -1;
        PasswordHash hash;
    };
    std::optional<Credentials> credentials(QByteArrayView loginName) const;
    int iterations() const { return m_iterations; }
    std::optional<MemberRecord> record(qint32 id) const;
    // Adds rights bits (2: moderator) to the member with this login name.
    bool grantRights(QByteArrayView loginName, quint8 bits);
    // Teams are the server's to give.
    bool setTeam(qint32 id, QByteArrayView team);
    // The member with this nick, letter case ignored.
    std::optional<qint32> memberByNick(QByteArrayView nick) const;
    // The database connection the other stores of the server share.
    QString connectionName() const { return m_connection; }

    // What the teacher's pages keep beside a member, in seconds since the epoch (0: none): the last
    // login, and until when the member may not chat (muted) or log in (banned). Kept in memory
    // as well, so the game thread asks no disk before a login or a chat line.
    struct Status
    {
        qint64 lastLogin = 0;
        qint64 mutedUntil = 0;
        qint64 bannedUntil = 0;
    };
    enum class Sanction
    {
        Mute,
        Ban
    };
    Status status(qint32 id) const;
    bool noteLogin(qint32 id, qint64 when);
    // until 0 lifts it. The listener hears every sanction set, so the game port honours it at once.
    bool setSanction(qint32 id, Sanction kind, qint64 until);
    void setSanctionListener(std::function<void(qint32 id, Sanction kind, qint64 until)> listener)
    {
        m_sanctionListener = std::move(listener);
    }
    struct Listed
    {
        qint32 id = -1;
        MemberRecord record;
    };
    // Every member, in the order of their numbers.
    QList<Listed> allMembers() const;
    bool setPassword(qint32 id, const PasswordHash& hash);
    // New members from a class list: all of them or, when any is refused (failedRow: its index),
    // none. Runs in a transaction of its own: the caller commits any open one first.
    Outcome storeAll(const QList<std::pair<MemberRecord, PasswordHash>>& members, int* failedRow = nullptr);

    // Complaints are kept for a person to judge; the local server does not judge them.
    bool addComplaint(qint32 member, qint32 opponent, qint32 match, int kind, QByteArrayView body);

    // The key under which login names and nicks are unique: Windows-1250 upper case.
    static QByteArray nameKey(QByteArrayView text);
    // The login request and the form carry the password upper-cased and cut to 10.
    static QByteArray normalizedPassword(QByteArrayView password);
    // A nick must hold more than blanks, be printable, free of the characters the chat and the
    // private-line syntax use ('"', '-', ':', '>'), and not pass for the name the server speaks
    // under (letter case, blanks and punctuation around it ignored).
    static bool isValidNick(QByteArrayView nick);
    static QByteArray serverNick() { return QByteArrayLiteral("Zorvan"); }

private:
    // The checks and keys registration and re-registration share.
    Outcome prepare(const MemberRecord& record, qint32 self, QByteArray& loginKey, QByteArray& nickKey) const;
    Outcome check(const QByteArray& loginKey, const QByteArray& nickKey, qint32 self) const;
    bool loadStatus() const;
    bool writeStatus(qint32 id, const Status& status);

    QString m_connection;
    int m_iterations;
    mutable QHash<qint32, Status> m_status;
    mutable bool m_statusLoaded = false;
    std::function<void(qint32, Sanction, qint64)> m_sanctionListener;
};

} // namespace zorvan::server
