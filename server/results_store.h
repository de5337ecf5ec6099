#pragma once
// Every finished match and every solo contest result, kept in the database, and the tables the
// clients ask for, composed from them: standings per game and per contest, all board games
// together, all solo contests together, records, and the season table by member group.

#include "common/kinds.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zorvan::server {

class ResultsStore
{
public:
    enum class End
    {
        Win,
        Draw,
        Complaint
    };

    struct MatchResult
    {
        int kind = 0;
        int variant = 0;
        qint32 first = -1; // moved first
        qint32 second = -1;
        QByteArray firstNick;
        QByteArray secondNick;
        qint32 winner = -1; // -1 for a draw or a complaint
        End end = End::Win;
        int number = 0;
        int moves = 0;
        QDateTime started;
        QDateTime ended;
    };

    struct ContestResult
    {
        int kind = 0; // ContestKind (common/kinds.h); the puzzles' value is points
        int variant = 0;
        qint32 member = -1;
        QByteArray nick;
        qint32 value = 0; // milliseconds, or Mind's tries
        QDateTime made;
    };

    // Table kinds besides the game kinds and the solo contests.
    static constexpr int kAllMatches = 255;
    static constexpr int kAllContests = 254;
    static constexpr int kRecords = 253;
    static constexpr int kTeams = 0;
    static constexpr int kEveryone = 6;

    bool open(const QString& connection, QString* error = nullptr);

    // Where a table's standings come from: the per-member figures kept up to date as each result
    // is stored, or every stored result of the season read again (the reference the kept figures
    // must always equal).
    enum class Reading
    {
        Standings,
        Rows,
    };

    // Further rows of the records table, composed elsewhere (the solo contests' own records).
    // holder names a record's holder as the table shows it, or empty outside the table's group.
    using ExtraRecords =
        std::function<QList<QStringList>(const std::function<QString(qint32, const QByteArray&)>& holder)>;
    void setExtraRecords(ExtraRecords rows) { m_extraRecords = std::move(rows); }

    bool addMatch(const MatchResult& result);
    bool addContest(const ContestResult& result);
    QList<MatchResult> recentMatches(int count) const;

    // Tabul (31) and ZorBoj (18) payloads for a table kind and a member group.
    QByteArray tabul(int kind, int group, const QDate& today = QDate::currentDate(),
                     Reading reading = Reading::Standings) const;
    QByteArray zorboj(int group, const QDate& today = QDate::currentDate(), Reading reading = Reading::Standings) const;
    // Counts every stored result into the standings again, as a database that kept none needs;
    // runs inside the caller's transaction.
    bool rebuildStandings(QString* error = nullptr);

    // 1..5 by age (4-6, 7-10, 11-15, 16-19, 20-99), 0 when the birth date gives none of them.
    static int ageGroup(qint32 birthDay, const QDate& today);
    // Points a solo result earns: 1..100, 0 for a game given up or lost.
    static int contestPoints(int kind, qint32 value);
    // Season points of a match for one of its players.
    static int matchPoints(const MatchResult& m, qint32 member);
    // The season starts on 1 September.
    static QDate seasonStart(const QDate& today);
    static QString contestName(int kind);
    static QString gameName(int kind);
    static bool isContest(int kind) { return IsSoloContestKind(kind); }

private:
    struct Person
    {
        QByteArray nick;
        QByteArray team;
        QByteArray town;
        int group = 0;
    };
    QHash<qint32, Person> people(const QDate& today) const;
    // kind < 0: all games; limit > 0: only the newest that many.
    QList<MatchResult> matches(int kind, const QDate& since, int limit = 0) const;
    QList<ContestResult> contests(int kind, const QDate& since) const; // kind < 0: all contests
    // The season's rows newest first, one at a time, until visit returns false; reads no further
    // than it needs (kind < 0: every kind).
    void newestMatches(int kind, const QDate& since, const std::function<bool(const MatchResult&)>& visit) const;
    void newestContests(int kind, const QDate& since, const std::function<bool(const ContestResult&)>& visit) const;
    bool countMatch(qint64 row, const MatchResult& result);
    bool countContest(qint64 row, const ContestResult& result);

    QString m_connection;
    ExtraRecords m_extraRecords;
};

} // namespace zorvan::server
