#include "solo_contests.h"
#include "storage_engine.h"

#include "common/date_formats.h"
#include "common/kinds.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"
#include "sql_time.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zorvan::server {

namespace {

const char* const kTypingVariants[] = {"Blesk", "Stabil", "Clean", "Schránka", "Frázy"};
const char* const kMindVariants[] = {"Klasik", "Logik", "Špeci"};
const char* const kZezurudoVariants[] = {"Klasik", "Blesk", "Sucháč"};

QString seconds(qint32 ms)
{
    return QString::number(ms / 1000.0, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString day(double julian)
{
    return fromJulianDay(julian).toString(QLatin1String(kDateFormat));
}

} // namespace

bool SoloContests::open(const QString& connection, QString* error)
{
    m_connection = connection;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(Storage::table(
            m_connection,
            "CREATE TABLE IF NOT EXISTS typing_turns ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT, made REAL NOT NULL, member INTEGER NOT NULL,"
            " nick BLOB NOT NULL, variant INTEGER NOT NULL, turn INTEGER NOT NULL,"
            " item BLOB NOT NULL, ms INTEGER NOT NULL)"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

bool SoloContests::parseTurns(QByteArrayView payload, QList<Turn>& turns)
{
    turns.clear();
    PayloadReader r(payload);
    qint32 total = 0;
    quint8 variant = 0;
    if (!r.ReadInt32(total) || !r.ReadByte(variant) || total <= 0 || variant < 1 || variant > 5)
        return false;
    static const QRegularExpression time(QStringLiteral("^(\\d{1,7}),(\\d{3})$"));
    for (int i = 0; i < 5; ++i) {
        QByteArray item, text;
        QRegularExpressionMatch m;
        if (r.ReadStr(item) && r.ReadStr(text) && !item.isEmpty())
            m = time.match(QString::fromLatin1(text));
        if (!m.hasMatch()) {
            turns.clear();
            return false;
        }
        turns.append(Turn{item, qint32(m.captured(1).toLongLong() * 1000 + m.captured(2).toInt())});
    }
    if (r.cursor() != payload.size())
        turns.clear();
    return !turns.isEmpty();
}

bool SoloContests::addTyping(qint32 member, const QByteArray& nick, QByteArrayView payload, const QDateTime& made)
{
    QList<Turn> turns;
    if (!parseTurns(payload, turns))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // A savepoint, not a transaction: the sample land is seeded inside one. Outside of one,
    // PostgreSQL refuses a savepoint: then the run gets a transaction of its own.
    const bool own = !q.exec(QStringLiteral("SAVEPOINT typing_run"));
    if (own && !db.transaction())
        return false;
    q.prepare(QStringLiteral("INSERT INTO typing_turns (made, member, nick, variant, turn, item, ms) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const double when = toJulianDay(made.isValid() ? made : QDateTime::currentDateTime());
    for (qsizetype i = 0; i < turns.size(); ++i) {
        q.addBindValue(when);
        q.addBindValue(member);
        q.addBindValue(nick);
        q.addBindValue(int(quint8(payload.at(4))));
        q.addBindValue(int(i + 1));
        q.addBindValue(turns.at(i).item);
        q.addBindValue(turns.at(i).ms);
        if (!q.exec()) {
            if (own) {
                db.rollback();
            } else {
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK TO typing_run"));
                QSqlQuery(db).exec(QStringLiteral("RELEASE typing_run"));
            }
            return false;
        }
    }
    return own ? db.commit() : QSqlQuery(db).exec(QStringLiteral("RELEASE typing_run"));
}

QList<QStringList> SoloContests::records(const std::function<QString(qint32, const QByteArray&)>& holder) const
{
    QList<QStringList> rows;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // The first row (best first) whose holder is inside the group.
    auto best = [&](const QString& sql, const QVariantList& binds, auto row) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        if (!q.exec())
            return;
        while (q.next()) {
            const QString who = holder(q.value(0).toInt(), q.value(1).toByteArray());
            if (!who.isEmpty()) {
                rows.append(row(q, who));
                return;
            }
        }
    };
    for (int v = 1; v <= 5; ++v) {
        const QString name = QStringLiteral("Ďatľotest-") + QString::fromUtf8(kTypingVariants[v - 1]);
        best(QStringLiteral("SELECT member, nick, made, value FROM contest_results WHERE kind = ? AND variant = ? "
                            "AND value > 0 ORDER BY value, id"),
             {ContestKind::Datlotest, v}, [&](QSqlQuery& q, const QString& who) {
                 return QStringList{name + QStringLiteral(": celkový čas"), who, day(q.value(2).toDouble()),
                                    seconds(q.value(3).toInt()), QStringLiteral("s")};
             });
        best(QStringLiteral("SELECT member, nick, made, ms, item FROM typing_turns WHERE variant = ? "
                            "ORDER BY ms, id"),
             {v}, [&](QSqlQuery& q, const QString& who) {
                 const QString item = fromCp1250(q.value(4).toByteArray());
                 return QStringList{name + (v >= 4 ? QStringLiteral(": veta ") : QStringLiteral(": slovo ")) + item,
                                    who, day(q.value(2).toDouble()), seconds(q.value(3).toInt()),
                                    QStringLiteral("s")};
             });
    }
    for (int v = 1; v <= 3; ++v)
        best(QStringLiteral("SELECT member, nick, made, value FROM contest_results WHERE kind = ? AND variant = ? "
                            "AND value BETWEEN 1 AND 25 ORDER BY value, id"),
             {ContestKind::Mind, v}, [&](QSqlQuery& q, const QString& who) {
                 return QStringList{QStringLiteral("Mind-") + QString::fromUtf8(kMindVariants[v - 1]) +
                                        QStringLiteral(": najmenej pokusov"),
                                    who, day(q.value(2).toDouble()), q.value(3).toString(), QStringLiteral("pokusov")};
             });
    for (int v = 1; v <= 3; ++v)
        best(QStringLiteral("SELECT member, nick, made, value FROM contest_results WHERE kind = ? AND variant = ? "
                            "AND value > 0 ORDER BY value, id"),
             {ContestKind::Zezurudo, v}, [&](QSqlQuery& q, const QString& who) {
                 return QStringList{QStringLiteral("Zezurudo-") + QString::fromUtf8(kZezurudoVariants[v - 1]) +
                                        QStringLiteral(": najlepší čas"),
                                    who, day(q.value(2).toDouble()), seconds(q.value(3).toInt()), QStringLiteral("s")};
             });
    return rows;
}

void SoloContests::seedSamples(qint32 first, const QByteArray& firstNick, qint32 second,
                               const QByteArray& secondNick, const QDateTime& now)
{
    // The sample typing results: 24,560 s and 31,200 s in Blesk, a day or so ago.
    auto datel = [](const char* const words[5], const qint32 ms[5]) {
        PayloadWriter w;
        qint32 total = 0;
        for (int i = 0; i < 5; ++i)
            total += ms[i];
        w.WriteInt32(total).WriteByte(1);
        for (int i = 0; i < 5; ++i)
            w.WriteStr(words[i]).WriteStr(seconds(ms[i]).toLatin1());
        return w.take();
    };
    const char* const sovaWords[5] = {"UFO", "RYBA", "SRDCE", "TUNDRA", "TRAKTOR"};
    const qint32 sovaMs[5] = {3120, 4015, 4870, 5630, 6925};
    const char* const bystrikWords[5] = {"PES", "HUBA", "DREVO", "BUCHTA", "KRAJINA"};
    const qint32 bystrikMs[5] = {4410, 5322, 6105, 7013, 8350};
    addTyping(first, firstNick, datel(sovaWords, sovaMs), now.addSecs(-28 * 3600));
    addTyping(second, secondNick, datel(bystrikWords, bystrikMs), now.addSecs(-27 * 3600));
}

} // namespace zorvan::server
