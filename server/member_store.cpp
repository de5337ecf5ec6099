/*
 * Stores members in an SQL database reached through a named Qt connection of its own: each row
 * holds upper-cased login and nick keys, the password's salt, hash and iteration count, and the
 * member's fixed-size record with its password blanked. A registration or update passes
 * checkForm(), then prepare() and check() run again inside storeNew() or storeUpdate(), since
 * hashing can happen between the two; serverCopy() sets the fields a member cannot choose. Last
 * login, mutes and bans live in member_status, read once into a mutable cache and written through
 * writeStatus(); setSanction() then tells the registered listener. Complaints are appended to
 * their own table.
 */
#include "member_store.h"

#include "database_schema.h"
#include "storage_engine.h"

#include "sql_time.h"

#include "protocol/cp1250.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cctype>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zorvan::server {

namespace {

// Gives each store its own connection name, "zorvan-members-0", "-1" and so on, so two stores
// never share a QSqlDatabase connection.
QAtomicInt g_nextConnection;

constexpr quint8 kNewMemberOptions = 1; // complaints allowed

bool printable(QByteArrayView text)
{
    // Control bytes below 32 are refused; bytes of 128 and above pass, as cp1250 letters use them.
    for (char c : text)
        if (quint8(c) < 32)
            return false;
    return true;
}

// The fields a member never sets: the password (never stored in the clear), rights, options, team.
MemberRecord serverCopy(const MemberRecord& sent, quint8 rights, quint8 options, QByteArrayView team)
{
    MemberRecord r = sent;
    // The login name is stored as its nameKey; rights and options go into the raw bytes, and the
    // record is rebuilt from them.
    r.setText(MemberRecord::LoginName, MemberStore::nameKey(sent.text(MemberRecord::LoginName)));
    r.setText(MemberRecord::Password, {});
    r.setText(MemberRecord::Team, team);
    QByteArray raw = r.bytes();
    raw[MemberRecord::Rights] = char(rights);
    raw[MemberRecord::Options] = char(options);
    return MemberRecord::fromBytes(raw);
}

} // namespace

MemberStore::MemberStore(int iterations)
    : m_connection(QStringLiteral("zorvan-members-%1").arg(g_nextConnection.fetchAndAddRelaxed(1))),
      m_iterations(iterations)
{
}

MemberStore::~MemberStore()
{
    // database(..., false) fetches the handle without opening it; the connection is closed before
    // removeDatabase().
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool MemberStore::open(const QString& path, QString* error)
{
    // Password hashes and members' addresses: a new file is its owner's alone (SQLite gives its
    // journal the same mode).
    const std::optional<StorageAddress> address = StorageAddress::parse(path, error);
    if (!address)
        return false;
    const QString file = address->path;
    // Only a local file that does not exist yet is created first; PostgreSQL addresses, an
    // in-memory database and existing files are left as they are.
    if (!address->isPostgres() && file != QLatin1String(":memory:") && !QFileInfo::exists(file)) {
#ifdef Q_OS_UNIX
        // O_EXCL makes the call fail rather than touch a file that appeared meanwhile; the empty
        // file with mode 0600 is then opened by the driver.
        const int fd =
            ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
#else
        QFile created(file);
        // NewOnly likewise refuses an existing file; the permissions then keep it to its owner.
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    }
    if (!Storage::open(m_connection, path, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // A tuning failure closes the connection, so isOpen() reports false.
    if (!DatabaseSchema::tune(m_connection, error)) {
        db.close();
        return false;
    }
    QSqlQuery q(db);
    // Both tables are created only when missing, so reopening keeps their rows; the UNIQUE keys
    // back check() in the database itself.
    const char* schema[] = {
        "CREATE TABLE IF NOT EXISTS members ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " login_key BLOB NOT NULL UNIQUE,"
        " nick_key BLOB NOT NULL UNIQUE,"
        " salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL,"
        " record BLOB NOT NULL)",
        "CREATE TABLE IF NOT EXISTS complaints ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, made REAL NOT NULL, member INTEGER NOT NULL,"
        " opponent INTEGER NOT NULL, match INTEGER NOT NULL, kind INTEGER NOT NULL, body BLOB NOT NULL)",
    };
    for (const char* statement : schema) {
        // Each statement passes through Storage::table() for this connection; the first failure
        // closes the database and reports its error.
        if (!q.exec(Storage::table(m_connection, statement))) {
            if (error)
                *error = q.lastError().text();
            db.close();
            return false;
        }
    }
    return true;
}

bool MemberStore::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

QByteArray MemberStore::nameKey(QByteArrayView text)
{
    // Upper-casing in cp1250 makes keys compare without regard to case: "ana" and "ANA" are one
    // name.
    return upperCp1250(text);
}

QByteArray MemberStore::normalizedPassword(QByteArrayView password)
{
    // Passwords are upper-cased too and cut to the Password field's capacity, so neither case nor
    // bytes past that width count.
    return upperCp1250(password).left(MemberRecord::capacity(MemberRecord::Password));
}

bool MemberStore::isValidNick(QByteArrayView nick)
{
    if (!printable(nick))
        return false;
    // Blanks and punctuation around a nick do not make it another name: "Zorvan." still poses as
    // the land, and a nick of blanks names nobody.
    auto blank = [](char c) { return quint8(c) == 0xA0 || (quint8(c) < 128 && std::isspace(quint8(c))); };
    // 0xA0 is the cp1250 no-break space; the other tests apply only below 128, so cp1250 letters
    // never count as blanks or punctuation.
    auto decoration = [&](char c) { return blank(c) || (quint8(c) < 128 && std::ispunct(quint8(c))); };
    qsizetype from = 0;
    qsizetype to = nick.size();
    // Trimmed at both ends: for " Ana. " the core is "Ana".
    while (from < to && decoration(nick[from]))
        ++from;
    while (to > from && decoration(nick[to - 1]))
        --to;
    const QByteArrayView core = nick.sliced(from, to - from);
    // An empty nick counts as all blanks and is refused; comparing the core refuses the server's
    // nick with any case and any blanks or punctuation around it.
    if (std::all_of(nick.begin(), nick.end(), blank) || nameKey(core) == nameKey(serverNick()))
        return false;
    // A server line reads "<server nick>-><nick>: text", so no nick may contain these characters.
    for (char c : nick)
        if (c == '"' || c == '-' || c == ':' || c == '>')
            return false;
    return true;
}

MemberStore::Outcome MemberStore::check(const QByteArray& loginKey, const QByteArray& nickKey,
                                        qint32 self) const
{
    // A missing or unprintable login key reports NameTaken, the same answer as a taken name.
    if (loginKey.isEmpty() || !printable(loginKey))
        return Outcome::NameTaken;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // "id <> ?" lets an update keep its own name and nick; a new member passes -1.
    q.prepare(QStringLiteral("SELECT id FROM members WHERE login_key = ? AND id <> ?"));
    q.addBindValue(loginKey);
    q.addBindValue(self);
    // A failed query answers Failed rather than calling the name free.
    if (!q.exec())
        return Outcome::Failed;
    if (q.next())
        return Outcome::NameTaken;
    // The nick is checked only after the name, so when both are taken the answer is NameTaken.
    q.prepare(QStringLiteral("SELECT id FROM members WHERE nick_key = ? AND id <> ?"));
    q.addBindValue(nickKey);
    q.addBindValue(self);
    if (!q.exec())
        return Outcome::Failed;
    if (q.next())
        return Outcome::NickTaken;
    return Outcome::Ok;
}

MemberStore::Outcome MemberStore::prepare(const MemberRecord& record, qint32 self, QByteArray& loginKey,
                                          QByteArray& nickKey) const
{
    const QByteArray nick = record.text(MemberRecord::Nick);
    // Checks run as name, nick, password length, then the database; the first that fails names the
    // outcome.
    if (nameKey(record.text(MemberRecord::LoginName)).isEmpty())
        return Outcome::NameTaken;
    if (!isValidNick(nick))
        return Outcome::NickTaken;
    const QByteArray password = normalizedPassword(record.text(MemberRecord::Password));
    // Length counts after normalizing: "abc" gives BadPassword.
    if (password.size() < 4)
        return Outcome::BadPassword;
    // The keys are filled only once every check before the database has passed.
    loginKey = nameKey(record.text(MemberRecord::LoginName));
    nickKey = nameKey(nick);
    return check(loginKey, nickKey, self);
}

MemberStore::Outcome MemberStore::checkForm(const MemberRecord& record, qint32 self) const
{
    if (!isOpen())
        return Outcome::Failed;
    QByteArray loginKey, nickKey;
    return prepare(record, self, loginKey, nickKey);
}

MemberStore::Outcome MemberStore::registerMember(const MemberRecord& record, qint32& id)
{
    // Hashes on the calling thread, unlike the handler's path through the gate.
    if (const Outcome o = checkForm(record, -1); o != Outcome::Ok)
        return o;
    const PasswordHash hash =
        PasswordHash::make(normalizedPassword(record.text(MemberRecord::Password)), m_iterations);
    return storeNew(record, hash, id);
}

MemberStore::Outcome MemberStore::storeNew(const MemberRecord& record, const PasswordHash& hash, qint32& id)
{
    if (!isOpen() || !hash.isValid())
        return Outcome::Failed;
    QByteArray loginKey, nickKey;
    // Name and nick are checked again, since they may have been taken while the password was
    // hashed.
    if (const Outcome o = prepare(record, -1, loginKey, nickKey); o != Outcome::Ok)
        return o;
    // A new member starts with no rights, complaints allowed and no team.
    const MemberRecord stored = serverCopy(record, 0, kNewMemberOptions, {});
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO members (login_key, nick_key, salt, hash, iterations, record) "
                             "VALUES (?, ?, ?, ?, ?, ?) RETURNING id"));
    q.addBindValue(loginKey);
    q.addBindValue(nickKey);
    q.addBindValue(hash.salt);
    q.addBindValue(hash.hash);
    q.addBindValue(hash.iterations);
    q.addBindValue(stored.bytes());
    const qint64 newId = Storage::insertReturningId(q);
    // insertReturningId() answers a negative id when the insert fails.
    if (newId < 0)
        return Outcome::Failed;
    id = qint32(newId);
    return Outcome::Ok;
}

MemberStore::Outcome MemberStore::updateMember(qint32 id, const MemberRecord& record)
{
    if (const Outcome o = checkForm(record, id); o != Outcome::Ok)
        return o;
    const PasswordHash hash =
        PasswordHash::make(normalizedPassword(record.text(MemberRecord::Password)), m_iterations);
    return storeUpdate(id, record, hash);
}

MemberStore::Outcome MemberStore::storeUpdate(qint32 id, const MemberRecord& record, const PasswordHash& hash)
{
    // The old record supplies the rights, options and team the member cannot change.
    const std::optional<MemberRecord> old = this->record(id);
    if (!old || !hash.isValid())
        return Outcome::Failed;
    // The record sent back at login has a blank password, so the form always brings a new one.
    QByteArray loginKey, nickKey;
    if (const Outcome o = prepare(record, id, loginKey, nickKey); o != Outcome::Ok)
        return o;
    const MemberRecord stored =
        serverCopy(record, old->rights(), old->options(), old->text(MemberRecord::Team));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(
        QStringLiteral("UPDATE members SET login_key = ?, nick_key = ?, salt = ?, hash = ?, iterations = ?, "
                       "record = ? WHERE id = ?"));
    q.addBindValue(loginKey);
    q.addBindValue(nickKey);
    q.addBindValue(hash.salt);
    q.addBindValue(hash.hash);
    q.addBindValue(hash.iterations);
    q.addBindValue(stored.bytes());
    q.addBindValue(id);
    // Exactly one row must change; an id with no row gives Failed.
    return q.exec() && q.numRowsAffected() == 1 ? Outcome::Ok : Outcome::Failed;
}

std::optional<MemberStore::Credentials> MemberStore::credentials(QByteArrayView loginName) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT id, salt, hash, iterations FROM members WHERE login_key = ?"));
    // Looked up by key, so any case of the name finds the member.
    q.addBindValue(nameKey(loginName));
    if (!q.exec() || !q.next())
        return std::nullopt;
    Credentials c;
    c.id = q.value(0).toInt();
    c.hash.salt = q.value(1).toByteArray();
    c.hash.hash = q.value(2).toByteArray();
    c.hash.iterations = q.value(3).toInt();
    return c;
}

std::optional<qint32> MemberStore::login(QByteArrayView loginName, QByteArrayView password)
{
    const std::optional<Credentials> c = credentials(loginName);
    // An unknown name and a wrong password both answer nullopt.
    if (!c || !c->hash.verify(normalizedPassword(password)))
        return std::nullopt;
    return c->id;
}

std::optional<MemberRecord> MemberStore::record(qint32 id) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT record FROM members WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return MemberRecord::fromBytes(q.value(0).toByteArray());
}

bool MemberStore::grantRights(QByteArrayView loginName, quint8 bits)
{
    if (!isOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id, record FROM members WHERE login_key = ?"));
    q.addBindValue(nameKey(loginName));
    if (!q.exec() || !q.next())
        return false;
    const qint32 id = q.value(0).toInt();
    QByteArray raw = q.value(1).toByteArray();
    // A stored record of another size is left untouched.
    if (raw.size() != MemberRecord::kSize)
        return false;
    // Bits are only added: rights 0x01 with bits 0x04 become 0x05; nothing here clears one.
    raw[MemberRecord::Rights] = char(quint8(raw[MemberRecord::Rights]) | bits);
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE members SET record = ? WHERE id = ?"));
    u.addBindValue(raw);
    u.addBindValue(id);
    return u.exec() && u.numRowsAffected() == 1;
}

bool MemberStore::setTeam(qint32 id, QByteArrayView team)
{
    std::optional<MemberRecord> r = record(id);
    if (!r)
        return false;
    // The whole record blob is rewritten with the new team; keys and hash stay.
    r->setText(MemberRecord::Team, team);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("UPDATE members SET record = ? WHERE id = ?"));
    q.addBindValue(r->bytes());
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

std::optional<qint32> MemberStore::memberByNick(QByteArrayView nick) const
{
    // An empty nick finds nobody, without a query.
    if (!isOpen() || nick.isEmpty())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT id FROM members WHERE nick_key = ?"));
    q.addBindValue(nameKey(nick));
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool MemberStore::loadStatus() const
{
    // The table is read once; later calls use m_status, which writeStatus() keeps in step.
    if (m_statusLoaded)
        return true;
    if (!isOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // A failed read leaves m_statusLoaded false, so the next call tries again.
    if (!q.exec(QStringLiteral("SELECT member, last_login, muted_until, banned_until FROM member_status")))
        return false;
    m_status.clear();
    while (q.next())
        m_status.insert(q.value(0).toInt(), {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()});
    m_statusLoaded = true;
    return true;
}

MemberStore::Status MemberStore::status(qint32 id) const
{
    // A member without a row, or a failed load, gives a default-constructed Status.
    loadStatus();
    return m_status.value(id);
}

bool MemberStore::writeStatus(qint32 id, const Status& status)
{
    if (!loadStatus())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE member_status SET last_login = ?, muted_until = ?, banned_until = ? WHERE member = ?"));
    q.addBindValue(status.lastLogin);
    q.addBindValue(status.mutedUntil);
    q.addBindValue(status.bannedUntil);
    q.addBindValue(id);
    if (!q.exec())
        return false;
    // No row changed means the member has none yet, so one is inserted.
    if (q.numRowsAffected() == 0) {
        q.prepare(QStringLiteral(
            "INSERT INTO member_status (member, last_login, muted_until, banned_until) VALUES (?, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(status.lastLogin);
        q.addBindValue(status.mutedUntil);
        q.addBindValue(status.bannedUntil);
        if (!q.exec())
            return false;
    }
    // The cache changes only after the database took the write.
    m_status.insert(id, status);
    return true;
}

bool MemberStore::noteLogin(qint32 id, qint64 when)
{
    // Read, change, write keeps the member's mute and ban as they were.
    Status s = status(id);
    s.lastLogin = when;
    return writeStatus(id, s);
}

bool MemberStore::setSanction(qint32 id, Sanction kind, qint64 until)
{
    // Sanctions apply only to a member with a stored record.
    if (!record(id))
        return false;
    // An until below 0 is stored as 0, so -5 becomes 0; the listener below still gets the value as
    // passed.
    Status s = status(id);
    (kind == Sanction::Ban ? s.bannedUntil : s.mutedUntil) = qMax<qint64>(0, until);
    if (!writeStatus(id, s))
        return false;
    // The listener hears only of a sanction that was stored.
    if (m_sanctionListener)
        m_sanctionListener(id, kind, until);
    return true;
}

QList<MemberStore::Listed> MemberStore::allMembers() const
{
    QList<Listed> list;
    if (!isOpen())
        return list;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Forward-only: rows are read once, in id order.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, record FROM members ORDER BY id")))
        return list;
    while (q.next())
        list.append({q.value(0).toInt(), MemberRecord::fromBytes(q.value(1).toByteArray())});
    return list;
}

bool MemberStore::setPassword(qint32 id, const PasswordHash& hash)
{
    if (!isOpen() || !hash.isValid())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Only the hash columns change; the record blob keeps its blanked password.
    q.prepare(QStringLiteral("UPDATE members SET salt = ?, hash = ?, iterations = ? WHERE id = ?"));
    q.addBindValue(hash.salt);
    q.addBindValue(hash.hash);
    q.addBindValue(hash.iterations);
    q.addBindValue(id);
    return q.exec() && q.numRowsAffected() == 1;
}

MemberStore::Outcome MemberStore::storeAll(const QList<std::pair<MemberRecord, PasswordHash>>& members, int* failedRow)
{
    if (!isOpen())
        return Outcome::Failed;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // All rows go in one transaction: the first row storeNew() refuses rolls back every row before
    // it, and its index is reported.
    if (!db.transaction())
        return Outcome::Failed;
    for (qsizetype i = 0; i < members.size(); ++i) {
        qint32 id = -1;
        const Outcome o = storeNew(members.at(i).first, members.at(i).second, id);
        if (o != Outcome::Ok) {
            db.rollback();
            if (failedRow)
                *failedRow = int(i);
            return o;
        }
    }
    if (!db.commit()) {
        db.rollback();
        return Outcome::Failed;
    }
    return Outcome::Ok;
}

bool MemberStore::addComplaint(qint32 member, qint32 opponent, qint32 match, int kind, QByteArrayView body)
{
    if (!isOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO complaints (made, member, opponent, match, kind, body) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    q.addBindValue(toJulianDay(QDateTime::currentDateTimeUtc()));
    q.addBindValue(member);
    q.addBindValue(opponent);
    q.addBindValue(match);
    q.addBindValue(kind);
    q.addBindValue(body.toByteArray());
    // Answers only whether the insert ran; the complaint's new id is not read back.
    return q.exec();
}

} // namespace zorvan::server
