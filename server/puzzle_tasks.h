#pragma once
// The puzzles the local server publishes: the lines of the task file every client keeps (text
// tasks, picture crosswords, chess miniatures), the incremental fetch of what a client lacks, and
// the judging of solutions, where only the first correct solver of each puzzle earns its points.

#include "common/kinds.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zorvan {
struct Packet;
}

namespace zorvan::server {

class ResultsStore;
class ServerConnection;

class PuzzleTasks
{
public:
    // The results tables' kind for puzzle points; the variant tells crossword (1) from miniature (2).
    static constexpr int kResultKind = ContestKind::Naboj;

    enum class Verdict
    {
        Credited,      // first correct solver: points earned
        AlreadySolved, // somebody was faster
        Wrong,         // not a solution of that puzzle
        Unknown,       // no such puzzle
    };
    struct Claim
    {
        Verdict verdict = Verdict::Unknown;
        int number = 0;  // 1-based
        int points = 0;
        QByteArray solver; // the fastest solver's nick once there is one
    };

    explicit PuzzleTasks(ResultsStore& results) : m_results(results) {}

    // Creates the tables; a new database gets the sample tasks when seed is set.
    bool open(const QString& connection, bool seed, QString* error = nullptr);

    // Naboj (32), MalKriz (33) and SachMin (46) of a logged-in member.
    void handle(ServerConnection* c, const Packet& p);

    // The Naboj (32) answers to a request word (file size, version << 24) and checksum: the lines
    // from where the client's copy ends, or all of them from offset 0 when the copy does not
    // match a beginning of the task file.
    QList<QByteArray> answer(qint32 requestWord, qint32 checksum) const;
    QList<QByteArray> lines() const;
    bool appendLine(const QByteArray& line);
    // A puzzle that earns points; kind 'K' crossword, 'S' miniature.
    bool setPoints(char kind, int number, int points);

    Claim claimCrossword(int index, qint32 member, const QByteArray& nick, const QDateTime& when);
    Claim claimMiniature(const QByteArray& solution, qint32 member, const QByteArray& nick, const QDateTime& when);

    // The picture a sample crossword was made from, rows top to bottom, '#' filled.
    static QList<QByteArray> samplePicture(int number);
    // Clue lines (S for columns, R for rows) of a picture.
    static QList<QByteArray> clueLines(const QList<QByteArray>& picture);

private:
    bool seed(QString* error);
    Claim claim(char kind, int number, qint32 member, const QByteArray& nick, const QDateTime& when);

    ResultsStore& m_results;
    QString m_connection;
};

} // namespace zorvan::server
