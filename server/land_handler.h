#pragma once
// The land's contests and pastimes: solo contest results, the Grand Prix, moderated rounds, the
// quiz, hangman, polls, puzzles and the news.

#include "game_boards.h"
#include "grand_prix_contest.h"
#include "hangman_relay.h"
#include "land_news.h"
#include "moderated_rounds.h"
#include "poll_box.h"
#include "puzzle_tasks.h"
#include "quiz_show.h"
#include "server_context.h"
#include "solo_contests.h"

#include "protocol/wire.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

namespace zorvan::server {

class LandHandler : public QObject
{
    Q_OBJECT
public:
    explicit LandHandler(ServerContext& context, QObject* parent = nullptr);

    SoloContests& solo() { return m_solo; }
    LandNews& news() { return m_news; }
    GrandPrixContest& grandPrix() { return m_grandPrix; }
    const GrandPrixContest& grandPrix() const { return m_grandPrix; }
    ModeratedRounds& rounds() { return m_rounds; }
    HangmanRelay& hangman() { return m_hangman; }
    PollBox& polls() { return m_polls; }
    PuzzleTasks& puzzles() { return m_puzzles; }
    QuizShow& quiz() { return m_quiz; }

    // Datel, Mind, Papkacik.
    void handleContest(ServerConnection* c, const Packet& p);
    void handleGrandPrix(ServerConnection* c);
    void announceGrandPrix(const QDateTime& start, int minutes);
    // A finished match counts for the Grand Prix of both its players.
    void matchRecorded(const GameBoards::Match& m, const ResultsStore::MatchResult& r);

    void hangmanPuzzle(ServerConnection* c, const Packet& p) { m_hangman.puzzle(c, p, m_context.onlineList()); }
    void hangmanReport(ServerConnection* c, const Packet& p) { m_hangman.report(c, p, m_context.onlineList()); }
    void puzzleClaim(ServerConnection* c, const Packet& p);

private:
    void sendGrandPrixStandings();
    void grandPrixTick();

    ServerContext& m_context;
    PuzzleTasks m_puzzles{m_context.results()};
    SoloContests m_solo;
    LandNews m_news;
    GrandPrixContest m_grandPrix;
    ModeratedRounds m_rounds;
    HangmanRelay m_hangman;
    PollBox m_polls;
    QTimer m_grandPrixTimer;
    QuizShow m_quiz;
};

} // namespace zorvan::server
