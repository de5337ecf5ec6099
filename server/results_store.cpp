/*
 * Stores finished two-player matches and solo contest results in the land's database and builds
 * the Tabul and ZorBoj tables from them. Each added result is also folded into per-season
 * standings rows by an upsert. Tables can therefore be read either by replaying every raw row
 * (Reading::Rows) or from those kept sums (Reading::Standings), and rebuildStandings regenerates
 * the sums from the raw rows in id order. Both readings fill the same per-member figures, which
 * become member or team rows, are sorted best first and are packed into one packet by Table. open
 * must run first, because every query uses the connection name it stores.
 */
#include "results_store.h"
#include "storage_engine.h"

#include "common/date_formats.h"
#include "common/kinds.h"
#include "protocol/cp1250.h"
#include "protocol/member_record.h"
#include "protocol/payload.h"
#include "protocol/wire.h"
#include "sql_time.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace zorvan::server {

namespace {

// Birth dates in member records are counted in days from this day, and ageGroup adds them to it.
const QDate kDayZero(1899, 12, 30);

// One column of a sent table: its caption, its width (clamped, and sent only for typed tables) and
// whether it holds text rather than numbers.
struct Column
{
    QString caption;
    int width = 50;
    bool text = false;
};

using Row = QStringList;

// A table as Tabul and ZorBoj carry it; the rows are sent best first (by the last column, or the
// one before it for records), as many as fit one packet.
struct Table
{
    QList<Column> columns;
    QList<Row> rows;
    QList<Row> results; // Tabul only: the list of results, same column types, own captions
    QStringList resultCaptions;
    // A negative sortColumn sorts by the last column.
    int sortColumn = -1;

    void sortRows()
    {
        // Rows compare by the number in the chosen column, with its decimal comma read as a point,
        // highest first. Text that is not a number counts as 0. The stable sort keeps equal rows
        // in their earlier order, so equal team rows stay in name order.
        const int col = sortColumn >= 0 ? sortColumn : int(columns.size()) - 1;
        std::stable_sort(rows.begin(), rows.end(), [col](const Row& a, const Row& b) {
            auto value = [col](const Row& r) {
                QString s = r.value(col);
                s.replace(QLatin1Char(','), QLatin1Char('.'));
                return s.toDouble();
            };
            return value(a) > value(b);
        });
    }

    void writeHeader(PayloadWriter& w, int rowCount, bool typed) const
    {
        // Three header bytes: column count, row count and a zero byte. The row count is a single
        // byte, which is why payload stops at 255 rows.
        w.WriteByte(quint8(columns.size())).WriteByte(quint8(rowCount)).WriteByte(0);
        if (typed)
            for (const Column& c : columns)
                w.WriteByte(quint8((qBound(2, c.width, 254) & ~1) | (c.text ? 1 : 0)));
        for (const Column& c : columns)
            w.WriteStr(toCp1250(c.caption));
    }

    // Cells missing from a short row are sent as empty strings, because QStringList::value returns
    // an empty string past the end.
    static QByteArray rowBytes(const Row& row, int columnCount)
    {
        PayloadWriter w;
        for (int i = 0; i < columnCount; ++i)
            w.WriteStr(toCp1250(row.value(i)));
        return w.take();
    }

    QByteArray payload(bool typed) const
    {
        const int c = int(columns.size());
        // The header is written last, when the number of rows that fit is known.
        PayloadWriter head;
        // The header is measured with a zero row count. Its size does not depend on that byte, so
        // the budget stays exact when the real header is written at the end.
        writeHeader(head, 0, typed);
        int budget = kMaxPayload - head.cursor();
        QByteArray body;
        int count = 0;
        for (const Row& row : rows) {
            const QByteArray bytes = rowBytes(row, c);
            // Rows stop at the first one that does not fit, without skipping ahead to smaller
            // ones, so the packet keeps the best-first order with no gaps.
            if (count == 255 || bytes.size() > budget)
                break;
            body += bytes;
            budget -= int(bytes.size());
            ++count;
        }
        // The result list follows the standings rows only when its caption row fits whole. Its
        // rows then use whatever budget remains, and the header carries no count for them.
        if (typed && !results.isEmpty()) {
            PayloadWriter captions;
            for (qsizetype i = 0; i < columns.size(); ++i)
                captions.WriteStr(toCp1250(resultCaptions.value(i, columns.at(i).caption)));
            if (captions.cursor() <= budget) {
                body += captions.bytes();
                budget -= captions.cursor();
                for (const Row& row : results) {
                    const QByteArray bytes = rowBytes(row, c);
                    if (bytes.size() > budget)
                        break;
                    body += bytes;
                    budget -= int(bytes.size());
                }
            }
        }
        PayloadWriter w;
        writeHeader(w, count, typed);
        w.WriteBytes(body);
        return w.take();
    }
};

QString nickText(const QByteArray& nick)
{
    return fromCp1250(nick);
}

// Two digits by default, with a decimal comma: 23.456 becomes "23,46".
QString decimal(double value, int digits = 2)
{
    return QString::number(value, 'f', digits).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString whenText(const QDateTime& when)
{
    return when.toString(QLatin1String(kDateTimeFormat));
}

// Members with an empty or blank team all fall under this one name, so together they form a single
// team row.
const QString kNoTeam = QStringLiteral("Bez tímu");

QString teamOf(const QByteArray& team)
{
    const QString t = fromCp1250(team).trimmed();
    return t.isEmpty() ? kNoTeam : t;
}

// The value a solo result shows: seconds with hundredths for the timed contests, tries for Mind,
// points for the puzzles.
QString contestValueText(int kind, qint32 value)
{
    // Example: a typing result of 23456 ms shows as 23,46, and a Mind value of 7 shows as 7.
    return kind == ContestKind::Mind || kind == ContestKind::Naboj ? QString::number(value) : decimal(value / 1000.0);
}

bool contestFinished(int kind, qint32 value)
{
    // Mind counts as finished only with 1 to 25 tries; every other kind needs a positive value.
    // Unfinished results still count as games but add no figures or points.
    return kind == ContestKind::Mind ? value >= 1 && value <= 25 : value > 0;
}

// Lower is better in every contest.
bool contestBetter(qint32 a, qint32 b)
{
    // Equal values are not better, so whichever equal value was found first stays.
    return a < b;
}

// What a member's results count for, per contest kind. The typing test keeps what its rules
// window promises for each variant: Blesk, Schránka and Frázy the last result, Stabil and Clean
// the average of all; of the variants the member played, the best of these counts. The puzzles
// add up their points; the other contests keep the best result.
class CountedResults
{
public:
    // Results come newest first.
    void add(const ResultsStore::ContestResult& c)
    {
        if (!contestFinished(c.kind, c.value))
            return;
        if (c.kind == ContestKind::Datlotest) {
            // For typing, each variant keeps the first value it sees as last, which is the newest
            // because results come newest first, along with the sum and count of all.
            Variant& v = m_typing[c.variant];
            if (v.count == 0)
                v.last = c.value;
            v.sum += c.value;
            ++v.count;
        } else if (c.kind == ContestKind::Naboj) {
            // The puzzle contest adds up its points instead of keeping a best.
            m_figures[c.kind] += c.value;
        } else if (!m_figures.contains(c.kind) || contestBetter(c.value, m_figures.value(c.kind))) {
            m_figures.insert(c.kind, c.value);
        }
    }
    // The same from a member's kept figures of one contest and variant: how many finished, their
    // sum, the best and the newest of them.
    void addSummary(int kind, int variant, int finished, qint64 total, qint32 best, qint32 last)
    {
        if (finished <= 0)
            return;
        if (kind == ContestKind::Datlotest) {
            Variant& v = m_typing[variant];
            // A season has one standings row per variant, so its newest value is taken as given,
            // while sums and counts add up.
            v.last = last;
            v.sum += total;
            v.count += finished;
        } else if (kind == ContestKind::Naboj) {
            m_figures[kind] += qint32(total);
        } else if (!m_figures.contains(kind) || contestBetter(best, m_figures.value(kind))) {
            m_figures.insert(kind, best);
        }
    }
    QHash<int, qint32> perKind() const
    {
        QHash<int, qint32> out = m_figures;
        for (auto it = m_typing.begin(); it != m_typing.end(); ++it) {
            const Variant& v = it.value();
            // Variants 2 and 3 count the rounded mean, the other variants their newest result, and
            // the lowest of the variants becomes the typing figure. Example: variant 2 with 20000
            // and 22000 counts 21000, variant 1 with newest 19000 counts 19000, so 19000 is kept.
            const qint32 counted = averaged(it.key()) ? qint32(std::llround(double(v.sum) / v.count)) : v.last;
            if (!out.contains(ContestKind::Datlotest) || contestBetter(counted, out.value(ContestKind::Datlotest)))
                out.insert(ContestKind::Datlotest, counted);
        }
        return out;
    }

private:
    static bool averaged(int variant) { return variant == 2 || variant == 3; }
    struct Variant
    {
        qint32 last = 0;
        qint64 sum = 0;
        int count = 0;
    };
    QHash<int, qint32> m_figures;
    QMap<int, Variant> m_typing;
};

// Column lists shared by the reads and by matchFrom and contestFrom, which read them by position.
// id comes last, so rebuildStandings reads it as column 12 or 6.
const char kMatchColumns[] = "started, ended, kind, variant, number, first, second, first_nick, second_nick, winner, "
                             "outcome, moves, id";
const char kContestColumns[] = "made, kind, variant, member, nick, value, id";

ResultsStore::MatchResult matchFrom(const QSqlQuery& q)
{
    ResultsStore::MatchResult m;
    m.started = fromJulianDay(q.value(0).toDouble());
    m.ended = fromJulianDay(q.value(1).toDouble());
    m.kind = q.value(2).toInt();
    m.variant = q.value(3).toInt();
    m.number = q.value(4).toInt();
    m.first = q.value(5).toInt();
    m.second = q.value(6).toInt();
    m.firstNick = q.value(7).toByteArray();
    m.secondNick = q.value(8).toByteArray();
    m.winner = q.value(9).toInt();
    // The stored outcome is clamped into the three End values.
    m.end = ResultsStore::End(qBound(0, q.value(10).toInt(), 2));
    m.moves = q.value(11).toInt();
    return m;
}

ResultsStore::ContestResult contestFrom(const QSqlQuery& q)
{
    ResultsStore::ContestResult c;
    c.made = fromJulianDay(q.value(0).toDouble());
    c.kind = q.value(1).toInt();
    c.variant = q.value(2).toInt();
    c.member = q.value(3).toInt();
    c.nick = q.value(4).toByteArray();
    c.value = q.value(5).toInt();
    return c;
}

// The season a result counts in: the one its day falls into.
qint64 seasonKey(const QDateTime& when)
{
    // Two results share a season exactly when their days map to the same season start, stored as
    // that start's Julian day number.
    return ResultsStore::seasonStart(when.date()).toJulianDay();
}

// The two indexes serve the records queries, which read every season of one kind filtered by wins
// or by finished results.
const char* const kStandingsSchema[] = {
    // Per season, game and member: what the tables count, and for the records the wins of all
    // seasons with the newest win and the nick of the first.
    "CREATE TABLE IF NOT EXISTS match_standings ("
    " season INTEGER NOT NULL, kind INTEGER NOT NULL, member INTEGER NOT NULL, nick BLOB NOT NULL,"
    " first_row INTEGER NOT NULL, played INTEGER NOT NULL, wins INTEGER NOT NULL, draws INTEGER NOT NULL,"
    " points INTEGER NOT NULL, last_win REAL, last_win_row INTEGER, win_nick BLOB, first_win INTEGER,"
    " PRIMARY KEY (season, kind, member)) WITHOUT ROWID",
    // Per season, contest, variant and member: results, finished ones, their sum, the best (the
    // first row that reached it, for the records) and the newest finished one.
    "CREATE TABLE IF NOT EXISTS contest_standings ("
    " season INTEGER NOT NULL, kind INTEGER NOT NULL, variant INTEGER NOT NULL, member INTEGER NOT NULL,"
    " nick BLOB NOT NULL, first_row INTEGER NOT NULL, games INTEGER NOT NULL, finished INTEGER NOT NULL,"
    " total INTEGER NOT NULL, best INTEGER, best_row INTEGER, best_made REAL, best_nick BLOB, last INTEGER,"
    " PRIMARY KEY (season, kind, variant, member)) WITHOUT ROWID",
    "CREATE INDEX IF NOT EXISTS match_standings_wins ON match_standings (kind, wins)",
    "CREATE INDEX IF NOT EXISTS contest_standings_best ON contest_standings (kind, finished)",
};

// A season's kept figures, of one kind or (kind < 0) of all.
QSqlQuery standingsQuery(const QString& connection, const char* select, qint64 season, int kind)
{
    // With kind < 0 the kind filter is left out. Values are bound in the order of the
    // placeholders, season first.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    Storage::forwardOnly(q, connection);
    QString sql = QString::fromLatin1(select) + QStringLiteral(" WHERE season = ?");
    if (kind >= 0)
        sql += QStringLiteral(" AND kind = ?");
    q.prepare(sql);
    q.addBindValue(season);
    if (kind >= 0)
        q.addBindValue(kind);
    q.exec();
    return q;
}

// The rows of one results table from a day on, newest first, of one kind or (kind < 0) of all.
QSqlQuery selectSince(const QString& connection, const QString& select, int kind, const QDate& since, int limit = 0,
                      bool walkBack = false)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    QString sql = select;
    // walkBack writes +kind, which keeps the kind index out of the plan, as the +ended and +made
    // in the newest readers do for dates.
    if (kind >= 0)
        sql += walkBack ? QStringLiteral(" AND +kind = ?") : QStringLiteral(" AND kind = ?");
    sql += QStringLiteral(" ORDER BY id DESC");
    // A limit of 0 adds no LIMIT clause.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    Storage::forwardOnly(q, connection);
    q.prepare(sql);
    // An invalid since binds 0.0 as the lower bound of the day column.
    q.addBindValue(since.isValid() ? toJulianDay(since.startOfDay()) : 0.0);
    if (kind >= 0)
        q.addBindValue(kind);
    q.exec();
    return q;
}

} // namespace

// Creates the raw and standings tables if they are missing and stores the connection name used by
// every later call. It stops at the first statement that fails and puts the driver's text in
// error.
bool ResultsStore::open(const QString& connection, QString* error)
{
    m_connection = connection;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    const char* const schema[] = {
        "CREATE TABLE IF NOT EXISTS match_results ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, started REAL NOT NULL, ended REAL NOT NULL,"
        " kind INTEGER NOT NULL, variant INTEGER NOT NULL, number INTEGER NOT NULL,"
        " first INTEGER NOT NULL, second INTEGER NOT NULL, first_nick BLOB NOT NULL,"
        " second_nick BLOB NOT NULL, winner INTEGER NOT NULL, outcome INTEGER NOT NULL,"
        " moves INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS contest_results ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, made REAL NOT NULL, kind INTEGER NOT NULL,"
        " variant INTEGER NOT NULL, member INTEGER NOT NULL, nick BLOB NOT NULL, value INTEGER NOT NULL)",
    };
    for (const char* statement : schema) {
        if (!q.exec(Storage::table(m_connection, statement))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    for (const char* statement : kStandingsSchema) {
        if (!q.exec(Storage::table(m_connection, statement))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

bool ResultsStore::addMatch(const MatchResult& r)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral(
        "INSERT INTO match_results (started, ended, kind, variant, number, first, second, first_nick, "
        "second_nick, winner, outcome, moves) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
    // A result without an end time is stamped now, and one without a start takes its end, so both
    // columns are filled. The standings then count the match in the season of that same end.
    const QDateTime ended = r.ended.isValid() ? r.ended : QDateTime::currentDateTime();
    q.addBindValue(toJulianDay(r.started.isValid() ? r.started : ended));
    q.addBindValue(toJulianDay(ended));
    q.addBindValue(r.kind);
    q.addBindValue(r.variant);
    q.addBindValue(r.number);
    q.addBindValue(r.first);
    q.addBindValue(r.second);
    q.addBindValue(r.firstNick);
    q.addBindValue(r.secondNick);
    q.addBindValue(r.winner);
    q.addBindValue(int(r.end));
    q.addBindValue(r.moves);
    // The inserted id becomes first_row, last_win_row and first_win in the standings, which the
    // tables use for nick fallbacks and for breaking ties.
    const qint64 row = Storage::insertReturningId(q);
    if (row < 0)
        return false;
    MatchResult counted = r;
    counted.ended = ended;
    // Returns false when either the insert or the standings update fails.
    return countMatch(row, counted);
}

bool ResultsStore::addContest(const ContestResult& r)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO contest_results (made, kind, variant, member, nick, value) "
                             "VALUES (?, ?, ?, ?, ?, ?) RETURNING id"));
    ContestResult counted = r;
    // A missing time is set to now before binding, so the raw row and its standings use the same
    // moment.
    if (!counted.made.isValid())
        counted.made = QDateTime::currentDateTime();
    q.addBindValue(toJulianDay(counted.made));
    q.addBindValue(r.kind);
    q.addBindValue(r.variant);
    q.addBindValue(r.member);
    q.addBindValue(r.nick);
    q.addBindValue(r.value);
    const qint64 row = Storage::insertReturningId(q);
    return row >= 0 && countContest(row, counted);
}

// Upserts one standings row per side of the match. A new member starts with played 1 and this
// match's wins, draws and points; an existing row adds them. last_win and last_win_row are
// replaced only on a win, while win_nick and first_win keep their first non-null value, so they
// stay with the earliest counted win.
bool ResultsStore::countMatch(qint64 row, const MatchResult& r)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral(
        "INSERT INTO match_standings (season, kind, member, nick, first_row, played, wins, draws, points, "
        "last_win,"
        " last_win_row, win_nick, first_win) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"
        // The stored row's columns are named with the table: bare, PostgreSQL finds them ambiguous.
        " ON CONFLICT (season, kind, member) DO UPDATE SET played = match_standings.played + 1,"
        " wins = match_standings.wins + excluded.wins, draws = match_standings.draws + excluded.draws,"
        " points = match_standings.points + excluded.points,"
        " last_win = CASE WHEN excluded.wins > 0 THEN excluded.last_win ELSE match_standings.last_win END,"
        " last_win_row = CASE WHEN excluded.wins > 0 THEN excluded.last_win_row ELSE "
        "match_standings.last_win_row END,"
        " win_nick = COALESCE(match_standings.win_nick, excluded.win_nick),"
        " first_win = COALESCE(match_standings.first_win, excluded.first_win)"));
    // Both sides count in the season of the match's end.
    const qint64 season = seasonKey(r.ended);
    for (const auto& [id, nick] : {std::pair{r.first, r.firstNick}, std::pair{r.second, r.secondNick}}) {
        // Only a win by this side counts as a win. A draw gives both sides a draw and 1 point, and
        // a complaint gives nobody anything.
        const bool won = r.end == End::Win && r.winner == id;
        // The records name a winner by the nick of the row's winning side.
        const QByteArray winNick = r.winner == r.first ? r.firstNick : r.secondNick;
        q.addBindValue(season);
        q.addBindValue(r.kind);
        q.addBindValue(id);
        q.addBindValue(nick);
        q.addBindValue(row);
        q.addBindValue(won ? 1 : 0);
        q.addBindValue(r.end == End::Draw ? 1 : 0);
        q.addBindValue(matchPoints(r, id));
        // A side that did not win binds typed nulls so the driver knows each column's type. With
        // excluded.wins at 0, the stored last win stays.
        q.addBindValue(won ? QVariant(toJulianDay(r.ended)) : QVariant(QMetaType(QMetaType::Double)));
        q.addBindValue(won ? QVariant(row) : QVariant(QMetaType(QMetaType::LongLong)));
        q.addBindValue(won ? QVariant(winNick) : QVariant(QMetaType(QMetaType::QByteArray)));
        q.addBindValue(won ? QVariant(row) : QVariant(QMetaType(QMetaType::LongLong)));
        if (!q.exec())
            return false;
    }
    return true;
}

// Upserts the member's row for the season, contest and variant. games always grows by one;
// finished and total grow only for a finished result. The four best fields change together, and
// only for a finished value strictly below the stored best, so of equal bests the earlier row
// stays. Each CASE reads the row's old values, so all four compare against the same old best.
bool ResultsStore::countContest(qint64 row, const ContestResult& r)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral(
        "INSERT INTO contest_standings (season, kind, variant, member, nick, first_row, games, finished, "
        "total,"
        " best, best_row, best_made, best_nick, last) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (season, kind, variant, member) DO UPDATE SET games = contest_standings.games + 1,"
        " finished = contest_standings.finished + excluded.finished,"
        " total = contest_standings.total + excluded.total,"
        " best_row = CASE WHEN excluded.finished > 0 AND (contest_standings.best IS NULL OR excluded.best < "
        "contest_standings.best)"
        "  THEN excluded.best_row ELSE contest_standings.best_row END,"
        " best_made = CASE WHEN excluded.finished > 0 AND (contest_standings.best IS NULL OR excluded.best < "
        "contest_standings.best)"
        "  THEN excluded.best_made ELSE contest_standings.best_made END,"
        " best_nick = CASE WHEN excluded.finished > 0 AND (contest_standings.best IS NULL OR excluded.best < "
        "contest_standings.best)"
        "  THEN excluded.best_nick ELSE contest_standings.best_nick END,"
        " best = CASE WHEN excluded.finished > 0 AND (contest_standings.best IS NULL OR excluded.best < "
        "contest_standings.best)"
        "  THEN excluded.best ELSE contest_standings.best END,"
        " last = CASE WHEN excluded.finished > 0 THEN excluded.last ELSE contest_standings.last END"));
    const bool finished = contestFinished(r.kind, r.value);
    q.addBindValue(seasonKey(r.made));
    q.addBindValue(r.kind);
    q.addBindValue(r.variant);
    q.addBindValue(r.member);
    q.addBindValue(r.nick);
    q.addBindValue(row);
    q.addBindValue(finished ? 1 : 0);
    // An unfinished result adds 0 to total and binds nulls for the best fields, and its last
    // leaves the stored last unchanged.
    q.addBindValue(finished ? qint64(r.value) : qint64(0));
    q.addBindValue(finished ? QVariant(r.value) : QVariant(QMetaType(QMetaType::Int)));
    q.addBindValue(finished ? QVariant(row) : QVariant(QMetaType(QMetaType::LongLong)));
    q.addBindValue(finished ? QVariant(toJulianDay(r.made)) : QVariant(QMetaType(QMetaType::Double)));
    q.addBindValue(finished ? QVariant(r.nick) : QVariant(QMetaType(QMetaType::QByteArray)));
    q.addBindValue(finished ? QVariant(r.value) : QVariant(QMetaType(QMetaType::Int)));
    return q.exec();
}

// Empties both standings tables and replays every raw match and contest in id order through
// countMatch and countContest, so first_row and tie order come out as when the rows were first
// added. The first failure stops the rebuild and reports that query's error text.
bool ResultsStore::rebuildStandings(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    auto fail = [&](const QSqlQuery& failed) {
        if (error)
            *error = failed.lastError().text();
        return false;
    };
    // The standings are emptied first; otherwise the upserts would count every result a second
    // time.
    if (!q.exec(QStringLiteral("DELETE FROM match_standings")) || !q.exec(QStringLiteral("DELETE FROM contest_standings")))
        return fail(q);
    QSqlQuery rows(db);
    Storage::forwardOnly(rows, m_connection);
    if (!rows.exec(QStringLiteral("SELECT %1 FROM match_results ORDER BY id").arg(QLatin1String(kMatchColumns))))
        return fail(rows);
    // Column 12 is the id, after the twelve columns that matchFrom reads.
    while (rows.next())
        if (!countMatch(rows.value(12).toLongLong(), matchFrom(rows)))
            return fail(rows);
    if (!rows.exec(QStringLiteral("SELECT %1 FROM contest_results ORDER BY id").arg(QLatin1String(kContestColumns))))
        return fail(rows);
    while (rows.next())
        if (!countContest(rows.value(6).toLongLong(), contestFrom(rows)))
            return fail(rows);
    return true;
}

// Returns match rows ending on or after since, newest first. A failed query gives an empty list.
QList<ResultsStore::MatchResult> ResultsStore::matches(int kind, const QDate& since, int limit) const
{
    QList<MatchResult> out;
    QSqlQuery q = selectSince(m_connection,
                              QStringLiteral("SELECT %1 FROM match_results WHERE ended >= ?").arg(QLatin1String(kMatchColumns)),
                              kind, since, limit);
    if (!q.isActive())
        return out;
    while (q.next())
        out.append(matchFrom(q));
    return out;
}

QList<ResultsStore::ContestResult> ResultsStore::contests(int kind, const QDate& since) const
{
    QList<ContestResult> out;
    QSqlQuery q = selectSince(m_connection,
                              QStringLiteral("SELECT %1 FROM contest_results WHERE made >= ?").arg(QLatin1String(kContestColumns)),
                              kind, since);
    if (!q.isActive())
        return out;
    while (q.next())
        out.append(contestFrom(q));
    return out;
}

void ResultsStore::newestMatches(int kind, const QDate& since, const std::function<bool(const MatchResult&)>& visit) const
{
    // The unary plus keeps the date and kind indices out: walked back from the newest row, the
    // first hundred come without sorting the season.
    QSqlQuery q = selectSince(m_connection,
                              QStringLiteral("SELECT %1 FROM match_results WHERE +ended >= ?").arg(QLatin1String(kMatchColumns)),
                              kind, since, 0, true);
    // A visit that returns false stops the walk, as the result-list builders do at 100 lines.
    while (q.isActive() && q.next())
        if (!visit(matchFrom(q)))
            return;
}

void ResultsStore::newestContests(int kind, const QDate& since,
                                  const std::function<bool(const ContestResult&)>& visit) const
{
    QSqlQuery q = selectSince(m_connection,
                              QStringLiteral("SELECT %1 FROM contest_results WHERE +made >= ?").arg(QLatin1String(kContestColumns)),
                              kind, since, 0, true);
    while (q.isActive() && q.next())
        if (!visit(contestFrom(q)))
            return;
}

QList<ResultsStore::MatchResult> ResultsStore::recentMatches(int count) const
{
    // A count of 0 or less gives nothing rather than an unlimited read; otherwise matches of all
    // kinds from the earliest day are read.
    return count > 0 ? matches(-1, {}, count) : QList<MatchResult>();
}

// Maps each member id to the nick, team, town and age group from the stored record, with ages
// taken on today. Members missing here are later named from the nicks stored with their results.
QHash<qint32, ResultsStore::Person> ResultsStore::people(const QDate& today) const
{
    QHash<qint32, Person> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT id, record FROM members")))
        return out;
    while (q.next()) {
        const MemberRecord r = MemberRecord::fromBytes(q.value(1).toByteArray());
        out.insert(q.value(0).toInt(), Person{r.text(MemberRecord::Nick), r.text(MemberRecord::Team),
                                              r.text(MemberRecord::Town), ageGroup(r.birthDate(), today)});
    }
    return out;
}

int ResultsStore::ageGroup(qint32 birthDay, const QDate& today)
{
    // A missing birth date, an invalid one or one after today gives group 0.
    if (birthDay <= 0)
        return 0;
    const QDate born = kDayZero.addDays(birthDay);
    if (!born.isValid() || born > today)
        return 0;
    // Age counts whole years, one less when this year's birthday has not come yet. Example: born
    // on day 20 of month 5 eleven years before a today of day 10 of month 5, the age is 10, which
    // is group 2.
    int age = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --age;
    if (age >= 4 && age <= 6)
        return 1;
    if (age >= 7 && age <= 10)
        return 2;
    if (age >= 11 && age <= 15)
        return 3;
    if (age >= 16 && age <= 19)
        return 4;
    if (age >= 20 && age <= 99)
        return 5;
    return 0;
}

int ResultsStore::contestPoints(int kind, qint32 value)
{
    if (!contestFinished(kind, value))
        return 0;
    switch (kind) {
    case ContestKind::Datlotest: // 20 s earns full marks
        // Points are capped at 100 and never fall below 1 for a finished result. Example: 20000 ms
        // gives 100, 25000 ms gives 80, 40000 ms gives 50.
        return qBound(1, int(std::lround(2000000.0 / value)), 100);
    case ContestKind::Mind: // one try earns full marks, 25 still earn a little
        // Example: 1 try gives 100, 10 tries give 64, 25 tries give 4.
        return qBound(1, (26 - value) * 4, 100);
    case ContestKind::Zezurudo: // a minute earns full marks
        // Example: 60000 ms gives 100, 90000 ms gives 67, 120000 ms gives 50.
        return qBound(1, int(std::lround(6000000.0 / value)), 100);
    case ContestKind::Naboj: // the points of every puzzle solved first
        return value;
    default:
        return 0;
    }
}

int ResultsStore::matchPoints(const MatchResult& m, qint32 member)
{
    // Both sides of a draw get 1 point; in a complaint neither side gets any.
    switch (m.end) {
    case End::Win:
        return m.winner == member ? 3 : 0;
    case End::Draw:
        return 1;
    case End::Complaint:
        return 0;
    }
    return 0;
}

QDate ResultsStore::seasonStart(const QDate& today)
{
    const QDate september(today.year(), 9, 1);
    // A season starts on day 1 of month 9: of today's year when today is on or after it, otherwise
    // of the year before.
    return today >= september ? september : september.addYears(-1);
}

QString ResultsStore::gameName(int kind)
{
    static const char* const names[] = {"Piškvorky", "Trax",     "Šach",     "Pentamino",
                                        "Formule",   "Reversi",  "Klobásky", "Hexamína"};
    // IsGameKind keeps kind a valid index into names.
    return IsGameKind(kind) ? QString::fromUtf8(names[kind]) : QString();
}

QString ResultsStore::contestName(int kind)
{
    switch (kind) {
    case ContestKind::Datlotest:
        return QStringLiteral("Ďatľotest");
    case ContestKind::Mind:
        return QStringLiteral("Mind");
    case ContestKind::Zezurudo:
        return QStringLiteral("Zezurudo");
    case ContestKind::Naboj:
        return QStringLiteral("Náboj");
    default:
        return {};
    }
}

namespace {

// Collects per-member figures and turns them into member rows or, for the teams' table, team rows.
struct Standing
{
    QString nick;
    QString team;
    QString town;
    QList<double> figures; // the numeric columns, points last
};

QList<Row> memberRows(const QList<Standing>& list, int numericDigits = 0)
{
    QList<Row> rows;
    for (const Standing& s : list) {
        Row row{s.nick, s.team, s.town};
        for (const double f : s.figures)
            row << (numericDigits ? decimal(f, numericDigits) : QString::number(qint64(std::llround(f))));
        rows.append(row);
    }
    return rows;
}

// Teams: members' figures added up; the best member by points named.
QList<Row> teamRows(const QList<Standing>& list, const QList<bool>& summed)
{
    // One team row: the team's best member by points, its members sorted ignoring case, then each
    // figure summed or averaged over the members.
    struct Team
    {
        QStringList members;
        QString best;
        double bestPoints = -1;
        QList<double> figures;
        QList<int> counted;
    };
    QMap<QString, Team> teams;
    for (const Standing& s : list) {
        Team& t = teams[s.team];
        t.members << s.nick;
        // The best member is the one with the highest last figure; on a tie the member met first
        // stays.
        const double points = s.figures.isEmpty() ? 0 : s.figures.last();
        if (points > t.bestPoints) {
            t.bestPoints = points;
            t.best = s.nick;
        }
        // The first member sets the figure list. Later members add only as far as both lists
        // reach, and counted[i] records how many members added to column i.
        if (t.figures.isEmpty()) {
            t.figures = s.figures;
            t.counted = QList<int>(s.figures.size(), 1);
        } else {
            for (qsizetype i = 0; i < s.figures.size() && i < t.figures.size(); ++i) {
                t.figures[i] += s.figures[i];
                t.counted[i] += 1;
            }
        }
    }
    QList<Row> rows;
    for (auto it = teams.begin(); it != teams.end(); ++it) {
        Team& t = it.value();
        t.members.sort(Qt::CaseInsensitive);
        Row row{it.key(), t.best, t.members.join(QStringLiteral(", "))};
        for (qsizetype i = 0; i < t.figures.size(); ++i) {
            const bool sum = i < summed.size() ? summed[i] : true;
            // Columns marked false in summed show the average per counted member with two
            // decimals, so averages 20,5 and 30,5 give 25,50. Summed columns show the rounded
            // total, and columns beyond the end of summed are summed.
            const double v = sum ? t.figures[i] : t.figures[i] / qMax(1, t.counted[i]);
            row << (sum ? QString::number(qint64(std::llround(v))) : decimal(v));
        }
        rows.append(row);
    }
    return rows;
}

QList<Column> standingColumns(int group, const QStringList& numeric)
{
    QList<Column> cols;
    if (group == ResultsStore::kTeams)
        cols << Column{QStringLiteral("Tím"), 120, true} << Column{QStringLiteral("Najlepší hráč"), 90, true}
             << Column{QStringLiteral("Členovia"), 140, true};
    else
        cols << Column{QStringLiteral("Nick"), 120, true} << Column{QStringLiteral("Tím"), 110, true}
             << Column{QStringLiteral("Mesto"), 90, true};
    for (const QString& caption : numeric)
        cols << Column{caption, 60, false};
    return cols;
}

bool inGroup(int group, int personGroup)
{
    // The teams' table and the everyone table take all members; an age-group table takes only that
    // group.
    return group == ResultsStore::kTeams || group == ResultsStore::kEveryone || group == personGroup;
}

} // namespace

// Builds the Tabul payload for one game, all matches, one contest, all contests or the records.
// All tables except the records cover the current season, and the records cover all time. Rows
// replays every raw result since the season start, while Standings reads the kept sums; both fill
// the same per-member Figures, so everything after that does not depend on the reading. An unknown
// kind returns an empty payload.
QByteArray ResultsStore::tabul(int kind, int group, const QDate& today, Reading reading) const
{
    const bool fromRows = reading == Reading::Rows;
    const QHash<qint32, Person> who = people(today);
    // The season key is the Julian day of the season start, the same key seasonKey stores.
    const QDate since = seasonStart(today);
    const qint64 season = since.toJulianDay();
    // A member missing from people, or one with an empty nick there, is shown by the nick stored
    // with the result.
    auto personOf = [&who](qint32 id, const QByteArray& fallbackNick) {
        Person p = who.value(id);
        if (p.nick.isEmpty())
            p.nick = fallbackNick;
        return p;
    };
    Table t;

    if (IsGameKind(kind) || kind == kAllMatches) {
        // -1 drops the kind filter, so all games are counted together.
        const int only = kind == kAllMatches ? -1 : kind;
        const QList<MatchResult> list = fromRows ? matches(only, since) : QList<MatchResult>();
        struct Figures
        {
            Person person;
            int played = 0, wins = 0, draws = 0, points = 0;
            qint64 firstRow = -1;
        };
        QMap<qint32, Figures> by;
        if (!fromRows) {
            QSqlQuery q = standingsQuery(m_connection,
                                         "SELECT member, nick, first_row, played, wins, draws, points FROM match_standings",
                                         season, only);
            while (q.next()) {
                const qint32 id = q.value(0).toInt();
                Figures& f = by[id];
                // The nick of the first row counted stands in for a member no longer on the list.
                if (const qint64 first = q.value(2).toLongLong(); f.firstRow < 0 || first < f.firstRow) {
                    f.firstRow = first;
                    f.person = personOf(id, q.value(1).toByteArray());
                }
                // In the all-matches table a member has one standings row per game kind, and their
                // counts add up here.
                f.played += q.value(3).toInt();
                f.wins += q.value(4).toInt();
                f.draws += q.value(5).toInt();
                f.points += q.value(6).toInt();
            }
        }
        for (const MatchResult& m : list) {
            for (const auto& [id, nick] : {std::pair{m.first, m.firstNick}, std::pair{m.second, m.secondNick}}) {
                Figures& f = by[id];
                // Each raw match counts for both sides as countMatch would. Rows come newest
                // first, so the person set last comes from the oldest match, matching the
                // first_row rule of the standings.
                f.person = personOf(id, nick);
                ++f.played;
                if (m.end == End::Win && m.winner == id)
                    ++f.wins;
                if (m.end == End::Draw)
                    ++f.draws;
                f.points += matchPoints(m, id);
            }
        }
        QList<Standing> standings;
        for (const Figures& f : std::as_const(by)) {
            // Members outside the group drop out only here, after counting.
            if (!inGroup(group, f.person.group))
                continue;
            standings.append({nickText(f.person.nick), teamOf(f.person.team), fromCp1250(f.person.town),
                              {double(f.played), double(f.wins), double(f.draws), double(f.points)}});
        }
        t.columns = standingColumns(group, {QStringLiteral("Zápasy"), QStringLiteral("Výhry"),
                                            QStringLiteral("Remízy"), QStringLiteral("Body")});
        t.rows = group == kTeams ? teamRows(standings, {true, true, true, true}) : memberRows(standings);
        t.resultCaptions = {QStringLiteral("Dátum"), QStringLiteral("Hráči"), QStringLiteral("Víťaz"),
                            QStringLiteral("Zápas č."), QStringLiteral("Ťahov"), QStringLiteral("Minút"),
                            QStringLiteral("Body")};
        // Adds one line to the result list for a match with at least one side in the group, with
        // the game name in front in the all-matches table. It returns false at 100 lines, which
        // stops the walk.
        auto listed = [&](const MatchResult& m) {
            const Person a = personOf(m.first, m.firstNick);
            const Person b = personOf(m.second, m.secondNick);
            if (!inGroup(group, a.group) && !inGroup(group, b.group))
                return true;
            QString players = nickText(a.nick) + QStringLiteral(" - ") + nickText(b.nick);
            if (kind == kAllMatches)
                players = gameName(m.kind) + QStringLiteral(": ") + players;
            QString winner = m.end == End::Draw        ? QStringLiteral("remíza")
                             : m.end == End::Complaint ? QStringLiteral("sťažnosť")
                             : m.winner == m.first     ? nickText(a.nick)
                                                       : nickText(b.nick);
            // Minutes are whole and never negative, counted from start to end.
            const int minutes = int(qMax<qint64>(0, m.started.secsTo(m.ended)) / 60);
            // The points column shows the match's award, 3 for a win and 1 for a draw, not the
            // points of one side.
            const int points = m.end == End::Win ? 3 : m.end == End::Draw ? 1 : 0;
            t.results.append({whenText(m.ended), players, winner, QString::number(m.number),
                              QString::number(m.moves), QString::number(minutes), QString::number(points)});
            return t.results.size() < 100;
        };
        if (fromRows) {
            for (const MatchResult& m : list)
                if (!listed(m))
                    break;
        } else {
            newestMatches(only, since, listed);
        }
    } else if (isContest(kind) || kind == kAllContests) {
        const int only = kind == kAllContests ? -1 : kind;
        const QList<ContestResult> list = fromRows ? contests(only, since) : QList<ContestResult>();
        struct Figures
        {
            Person person;
            int games = 0, finished = 0;
            qint64 total = 0;
            CountedResults counted;
            QHash<int, qint32> best; // per contest kind
            qint64 firstRow = -1;
        };
        QMap<qint32, Figures> by;
        if (!fromRows) {
            QSqlQuery q = standingsQuery(m_connection,
                                         "SELECT member, nick, first_row, kind, variant, games, finished, total, best, "
                                         "last FROM contest_standings",
                                         season, only);
            while (q.next()) {
                const qint32 id = q.value(0).toInt();
                Figures& f = by[id];
                if (const qint64 first = q.value(2).toLongLong(); f.firstRow < 0 || first < f.firstRow) {
                    f.firstRow = first;
                    f.person = personOf(id, q.value(1).toByteArray());
                }
                const int finished = q.value(6).toInt();
                const qint64 total = q.value(7).toLongLong();
                f.games += q.value(5).toInt();
                f.finished += finished;
                f.total += total;
                // Each standings row gives one variant of one contest in this season for the
                // member.
                f.counted.addSummary(q.value(3).toInt(), q.value(4).toInt(), finished, total, q.value(8).toInt(),
                                     q.value(9).toInt());
            }
        }
        for (const ContestResult& c : list) {
            Figures& f = by[c.member];
            f.person = personOf(c.member, c.nick);
            ++f.games;
            f.counted.add(c);
            // An unfinished result counts as a game but not as finished and not in the total.
            if (!contestFinished(c.kind, c.value))
                continue;
            ++f.finished;
            f.total += c.value;
        }
        QList<Standing> standings;
        for (Figures& f : by) {
            // best holds one counted figure per contest kind, and points add contestPoints over
            // them. A one-contest table reads only that kind, so its points come from that kind
            // alone.
            f.best = f.counted.perKind();
            if (!inGroup(group, f.person.group))
                continue;
            Standing s{nickText(f.person.nick), teamOf(f.person.team), fromCp1250(f.person.town), {}};
            int points = 0;
            for (auto it = f.best.begin(); it != f.best.end(); ++it)
                points += contestPoints(it.key(), it.value());
            if (kind == kAllContests) {
                // One points column for each kind from Datlotest to Naboj, 0 where the member has
                // no finished result, then the total.
                for (int k = ContestKind::Datlotest; k <= ContestKind::Naboj; ++k)
                    s.figures << (f.best.contains(k) ? contestPoints(k, f.best.value(k)) : 0);
            } else {
                const double best = f.best.contains(kind) ? f.best.value(kind) : 0;
                const double average = f.finished ? double(f.total) / f.finished : 0;
                // Times are stored in ms and shown in seconds, while Mind tries are shown as they
                // are. Example: a best of 19500 ms shows 19,50, and three finished games totalling
                // 60000 ms average 20,00.
                const double scale = kind == ContestKind::Mind ? 1.0 : 1000.0;
                s.figures << f.games << best / scale << average / scale;
            }
            s.figures << points;
            standings.append(s);
        }
        if (kind == kAllContests) {
            t.columns = standingColumns(group, {contestName(ContestKind::Datlotest), contestName(ContestKind::Mind),
                                                contestName(ContestKind::Zezurudo), contestName(ContestKind::Naboj),
                                                QStringLiteral("Body")});
            t.rows = group == kTeams ? teamRows(standings, {true, true, true, true, true}) : memberRows(standings);
        } else {
            const bool mind = kind == ContestKind::Mind;
            t.columns = standingColumns(group, {QStringLiteral("Hier"),
                                                mind            ? QStringLiteral("Najmenej pokusov")
                                                : kind == ContestKind::Datlotest ? QStringLiteral("Započítaný čas")
                                                                : QStringLiteral("Najlepší čas"),
                                                mind ? QStringLiteral("Priemer pokusov") : QStringLiteral("Priemerný čas"),
                                                QStringLiteral("Body")});
            QList<Row> rows;
            if (group == kTeams) {
                // Games and points add up over a team, while best and average are averaged over
                // its members; the order matches the figures: games, best, average, points.
                rows = teamRows(standings, {true, false, false, true});
            } else {
                // Member rows are built by hand so that Mind's best shows as a whole count and
                // times show with a decimal comma.
                for (const Standing& s : standings)
                    rows.append({s.nick, s.team, s.town, QString::number(qint64(s.figures[0])),
                                 mind ? QString::number(qint64(s.figures[1])) : decimal(s.figures[1]),
                                 decimal(s.figures[2]), QString::number(qint64(s.figures[3]))});
            }
            t.rows = rows;
        }
        t.resultCaptions = {QStringLiteral("Dátum"), QStringLiteral("Nick"),
                            kind == kAllContests ? QStringLiteral("Súťaž") : QStringLiteral("Tím"),
                            QStringLiteral("Variant"), QStringLiteral("Výsledok"), QStringLiteral("Body"),
                            QStringLiteral("Č.")};
        auto listed = [&](const ContestResult& c) {
            const Person p = personOf(c.member, c.nick);
            if (!inGroup(group, p.group))
                return true;
            // An unfinished result shows 0 in the result column and earns 0 points.
            const QString result = contestFinished(c.kind, c.value) ? contestValueText(c.kind, c.value)
                                                                     : QStringLiteral("0");
            t.results.append({whenText(c.made), nickText(p.nick),
                              kind == kAllContests ? contestName(c.kind) : teamOf(p.team),
                              QString::number(c.variant), result,
                              QString::number(contestPoints(c.kind, c.value))});
            return t.results.size() < 100;
        };
        if (fromRows) {
            for (const ContestResult& c : list)
                if (!listed(c))
                    break;
        } else {
            newestContests(only, since, listed);
        }
        // The last column of the result list numbers the results, newest first.
        for (qsizetype i = 0; i < t.results.size(); ++i)
            t.results[i] << QString::number(i + 1);
    } else if (kind == kRecords) {
        t.columns = {Column{QStringLiteral("Disciplína"), 170, true}, Column{QStringLiteral("Držiteľ"), 90, true},
                     Column{QStringLiteral("Dátum"), 80, true}, Column{QStringLiteral("Rekord"), 60, false},
                     Column{QStringLiteral("Jednotka"), 60, true}};
        // Records sort by the record value in column 3, highest first.
        t.sortColumn = 3;
        auto holder = [&](qint32 id, const QByteArray& nick) {
            const Person p = personOf(id, nick);
            // In the teams' table the holder's team follows the nick in parentheses.
            return group == kTeams ? nickText(p.nick) + QStringLiteral(" (") + teamOf(p.team) + QLatin1Char(')')
                                   : nickText(p.nick);
        };
        // Most wins in each game, of all time; of members with as many, the lowest number.
        const QList<MatchResult> all = fromRows ? matches(-1, {}) : QList<MatchResult>();
        // Game kinds 0 to 7, one for each game name.
        for (int game = 0; game < 8; ++game) {
            QMap<qint32, int> wins;
            QHash<qint32, QDateTime> last;
            QHash<qint32, QByteArray> nicks;
            if (!fromRows) {
                QHash<qint32, qint64> lastRow, firstWin;
                QSqlQuery q(QSqlDatabase::database(m_connection, false));
                Storage::forwardOnly(q, m_connection);
                q.prepare(QStringLiteral("SELECT member, wins, last_win, last_win_row, win_nick, first_win FROM "
                                         "match_standings WHERE kind = ? AND wins > 0"));
                q.addBindValue(game);
                q.exec();
                // Wins from all seasons add up per member. The date shown comes from the row with
                // the highest last_win_row, and the nick from the row with the lowest first_win.
                while (q.next()) {
                    const qint32 id = q.value(0).toInt();
                    const QByteArray nick = q.value(4).toByteArray();
                    if (!inGroup(group, personOf(id, nick).group))
                        continue;
                    wins[id] += q.value(1).toInt();
                    if (const qint64 row = q.value(3).toLongLong(); !lastRow.contains(id) || row > lastRow.value(id)) {
                        lastRow.insert(id, row);
                        last.insert(id, fromJulianDay(q.value(2).toDouble()));
                    }
                    if (const qint64 row = q.value(5).toLongLong(); !firstWin.contains(id) || row < firstWin.value(id)) {
                        firstWin.insert(id, row);
                        nicks.insert(id, nick);
                    }
                }
            }
            for (const MatchResult& m : all) {
                if (m.kind != game || m.end != End::Win)
                    continue;
                const qint32 id = m.winner;
                const QByteArray nick = id == m.first ? m.firstNick : m.secondNick;
                if (!inGroup(group, personOf(id, nick).group))
                    continue;
                ++wins[id];
                nicks.insert(id, nick);
                // Rows come newest first, so the first win met gives the date, while the nick is
                // overwritten down to the oldest win.
                if (!last.contains(id))
                    last.insert(id, m.ended); // newest first
            }
            qint32 bestId = -1;
            for (auto it = wins.begin(); it != wins.end(); ++it)
                if (bestId < 0 || it.value() > wins.value(bestId))
                    bestId = it.key();
            if (bestId >= 0)
                t.rows.append({gameName(game) + QStringLiteral(": najviac výhier"), holder(bestId, nicks.value(bestId)),
                               last.value(bestId).toString(QLatin1String(kDateFormat)),
                               QString::number(wins.value(bestId)), QStringLiteral("výhier")});
        }
        const QList<ContestResult> solo = fromRows ? contests(-1, {}) : QList<ContestResult>();
        // The points contest has no record here; from Datlotest to Zezurudo the lowest finished
        // value holds it.
        for (int k = ContestKind::Datlotest; k <= ContestKind::Zezurudo; ++k) {
            const ContestResult* best = nullptr;
            // A value equal to the current best replaces it. The list is newest first, so the
            // oldest of equal bests ends up holding the record.
            for (const ContestResult& c : solo)
                if (c.kind == k && contestFinished(k, c.value) && inGroup(group, personOf(c.member, c.nick).group) &&
                    (!best || !contestBetter(best->value, c.value)))
                    best = &c;
            // Kept: each member's best per season and variant, with the first row that reached it;
            // of equal bests the first counts, as it does read from the rows.
            ContestResult kept;
            qint64 keptRow = -1;
            if (!fromRows) {
                QSqlQuery q(QSqlDatabase::database(m_connection, false));
                Storage::forwardOnly(q, m_connection);
                q.prepare(QStringLiteral("SELECT member, best, best_row, best_made, best_nick FROM contest_standings "
                                         "WHERE kind = ? AND finished > 0"));
                q.addBindValue(k);
                q.exec();
                while (q.next()) {
                    const qint32 id = q.value(0).toInt();
                    const QByteArray nick = q.value(4).toByteArray();
                    const qint32 value = q.value(1).toInt();
                    const qint64 row = q.value(2).toLongLong();
                    if (!inGroup(group, personOf(id, nick).group))
                        continue;
                    // Each standings row is a member's best in one season and variant. The lowest
                    // value wins, and equal values go to the lowest best_row, which is the
                    // earliest result.
                    if (keptRow < 0 || contestBetter(value, kept.value) || (value == kept.value && row < keptRow)) {
                        keptRow = row;
                        kept = ContestResult{k, 0, id, nick, value, fromJulianDay(q.value(3).toDouble())};
                    }
                }
                if (keptRow >= 0)
                    best = &kept;
            }
            if (!best)
                continue;
            t.rows.append({contestName(k) + (k == ContestKind::Mind ? QStringLiteral(": najmenej pokusov")
                                                      : QStringLiteral(": najlepší čas")),
                           holder(best->member, best->nick), best->made.toString(QLatin1String(kDateFormat)),
                           contestValueText(k, best->value), k == ContestKind::Mind ? QStringLiteral("pokusov") : QStringLiteral("s")});
        }
        // Extra record rows come from a callback, which is given a namer that returns an empty
        // string for a holder outside the group.
        if (m_extraRecords)
            t.rows += m_extraRecords([&](qint32 id, const QByteArray& nick) {
                return inGroup(group, personOf(id, nick).group) ? holder(id, nick) : QString();
            });
    } else {
        return {};
    }
    // Every Tabul table is sorted and then packed with column type bytes and its result list.
    t.sortRows();
    return t.payload(true);
}

QByteArray ResultsStore::zorboj(int group, const QDate& today, Reading reading) const
{
    if (group < 0 || group > kEveryone)
        return {};
    const QHash<qint32, Person> who = people(today);
    const QDate since = seasonStart(today);
    struct Figures
    {
        Person person;
        int matchPoints = 0;
        CountedResults counted;
        QHash<int, qint32> best;
        QHash<int, int> played; // games per kind: the favourite is the one played most
        // The first kept row of each side: a member no longer on the list is shown by the nick of
        // the first contest result, or of the first match when there is none.
        qint64 firstMatch = -1, firstContest = -1;
    };
    QMap<qint32, Figures> by;
    // Finds or creates the member's figures and refreshes the person on every call, falling back
    // to the given nick.
    auto figuresOf = [&](qint32 id, const QByteArray& nick) -> Figures& {
        Figures& f = by[id];
        f.person = who.value(id);
        if (f.person.nick.isEmpty())
            f.person.nick = nick;
        return f;
    };
    if (reading == Reading::Standings) {
        const qint64 season = since.toJulianDay();
        QSqlQuery q = standingsQuery(m_connection, "SELECT member, nick, first_row, kind, played, points FROM match_standings",
                                     season, -1);
        while (q.next()) {
            const qint32 id = q.value(0).toInt();
            Figures& f = by[id];
            if (const qint64 first = q.value(2).toLongLong(); f.firstMatch < 0 || first < f.firstMatch) {
                f.firstMatch = first;
                // So a nick set by a contest row is never replaced by one from a match row.
                if (f.firstContest < 0)
                    figuresOf(id, q.value(1).toByteArray());
            }
            f.matchPoints += q.value(5).toInt();
            // played counts games per kind across both matches and contests, so a contest can be
            // the favourite.
            f.played[q.value(3).toInt()] += q.value(4).toInt();
        }
        q = standingsQuery(m_connection,
                           "SELECT member, nick, first_row, kind, variant, games, finished, total, best, last FROM "
                           "contest_standings",
                           season, -1);
        while (q.next()) {
            const qint32 id = q.value(0).toInt();
            Figures& f = by[id];
            if (const qint64 first = q.value(2).toLongLong(); f.firstContest < 0 || first < f.firstContest) {
                f.firstContest = first;
                figuresOf(id, q.value(1).toByteArray());
            }
            const int kind = q.value(3).toInt();
            f.played[kind] += q.value(5).toInt();
            f.counted.addSummary(kind, q.value(4).toInt(), q.value(6).toInt(), q.value(7).toLongLong(),
                                 q.value(8).toInt(), q.value(9).toInt());
        }
    } else {
        for (const MatchResult& m : matches(-1, since)) {
            for (const auto& [id, nick] : {std::pair{m.first, m.firstNick}, std::pair{m.second, m.secondNick}}) {
                Figures& f = figuresOf(id, nick);
                f.matchPoints += matchPoints(m, id);
                ++f.played[m.kind];
            }
        }
        for (const ContestResult& c : contests(-1, since)) {
            Figures& f = figuresOf(c.member, c.nick);
            ++f.played[c.kind];
            f.counted.add(c);
        }
    }
    for (Figures& f : by)
        f.best = f.counted.perKind();
    auto favourite = [](const Figures& f) {
        int kind = -1;
        // The most played kind wins; equal counts go to the lower kind number.
        for (auto it = f.played.begin(); it != f.played.end(); ++it)
            if (kind < 0 || it.value() > f.played.value(kind) || (it.value() == f.played.value(kind) && it.key() < kind))
                kind = it.key();
        return kind < 0 ? QString() : IsGameKind(kind) ? gameName(kind) : contestName(kind);
    };
    // Indexed by age group 0..5, with the group clamped when read.
    static const char* const groupNames[] = {"", "4-6 rokov", "7-10 rokov", "11-15 rokov", "16-19 rokov",
                                             "20-99 rokov"};
    Table t;
    if (group == kTeams) {
        t.columns = {Column{QStringLiteral("Tím")}, Column{QStringLiteral("Najlepší hráč")},
                     Column{QStringLiteral("Členovia")}, Column{QStringLiteral("Mesto")},
                     Column{QStringLiteral("Obľúbená hra")}, Column{QStringLiteral("Matboj")},
                     Column{QStringLiteral("Bilariáda")}, Column{QStringLiteral("Spolu")}};
        struct Team
        {
            QStringList members;
            QString best, town;
            int bestTotal = -1, matches = 0, contests = 0;
            QHash<QString, int> games;
        };
        QMap<QString, Team> teams;
        for (const Figures& f : std::as_const(by)) {
            int solo = 0;
            for (auto it = f.best.begin(); it != f.best.end(); ++it)
                solo += contestPoints(it.key(), it.value());
            Team& team = teams[teamOf(f.person.team)];
            team.members << nickText(f.person.nick);
            team.matches += f.matchPoints;
            team.contests += solo;
            ++team.games[favourite(f)];
            // The team's best player and town come from the member with the highest total; on a
            // tie the member met first stays.
            if (f.matchPoints + solo > team.bestTotal) {
                team.bestTotal = f.matchPoints + solo;
                team.best = nickText(f.person.nick);
                team.town = fromCp1250(f.person.town);
            }
        }
        for (auto it = teams.begin(); it != teams.end(); ++it) {
            Team& team = it.value();
            team.members.sort(Qt::CaseInsensitive);
            QString game;
            // The team's favourite is the game most often named as a member's favourite, ignoring
            // members who have none.
            for (auto g = team.games.begin(); g != team.games.end(); ++g)
                if (!g.key().isEmpty() && (game.isEmpty() || g.value() > team.games.value(game)))
                    game = g.key();
            t.rows.append({it.key(), team.best, team.members.join(QStringLiteral(", ")), team.town, game,
                           QString::number(team.matches), QString::number(team.contests),
                           QString::number(team.matches + team.contests)});
        }
    } else {
        t.columns = {Column{QStringLiteral("Nick")}, Column{QStringLiteral("Tím")}, Column{QStringLiteral("Mesto")},
                     Column{QStringLiteral("Skupina")}, Column{QStringLiteral("Obľúbená hra")},
                     Column{QStringLiteral("Matboj")}, Column{QStringLiteral("Bilariáda")},
                     Column{QStringLiteral("Spolu")}};
        for (const Figures& f : std::as_const(by)) {
            // Age-group tables drop members outside the group, while the teams' table counts
            // everyone.
            if (!inGroup(group, f.person.group))
                continue;
            int solo = 0;
            for (auto it = f.best.begin(); it != f.best.end(); ++it)
                solo += contestPoints(it.key(), it.value());
            t.rows.append({nickText(f.person.nick), teamOf(f.person.team), fromCp1250(f.person.town),
                           QString::fromUtf8(groupNames[qBound(0, f.person.group, 5)]), favourite(f),
                           QString::number(f.matchPoints), QString::number(solo),
                           QString::number(f.matchPoints + solo)});
        }
    }
    t.sortRows();
    // ZorBoj tables are sent without per-column type bytes and without a result list.
    return t.payload(false);
}

} // namespace zorvan::server
