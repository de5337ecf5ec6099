#pragma once
// The quiz's messages without widgets: the Milionar request of the options dialog and of the
// moderator's "Znova", the MilionRun reports the moderator's panel lists, and the editor's
// question list and new questions.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

namespace zorvan::quiz {

enum Choice { PlayAlone = 0, Moderate = 1, EditQuestions = 2 };
// Question sources, bits 2-5 of the flags.
enum Source : int { MyPublic = 4, MyPrivate = 8, OthersNew = 16, OthersVerified = 32, AllSources = 60 };
enum Level { Laici = 0, Studujuci = 1, Odbornici = 2 };

// "Všetky" 60, "Len overené" 32, "Len moje vlastné" 12.
int SourcesOfChoice(int radioDotaz);
quint8 RequestFlags(int sources, int choice, int level);
int ChoiceOfFlags(quint8 flags);
int SourcesOfFlags(quint8 flags);
int LevelOfFlags(quint8 flags);

// The Milionar request: flags, for a moderated game the panel and an empty player, then the
// category id paths (none means all categories).
QByteArray BuildRequest(quint8 flags, quint8 panel, const QList<QByteArray>& paths);
// The stored request of a panel sent again to one player: the empty player string replaced.
QByteArray RequestForPlayer(QByteArrayView stored, const QByteArray& player);

// One MilionRun as the server passes it on.
struct RunReport
{
    quint8 panel = 0;
    QByteArray moderator;
    QByteArray player;
    int question = 0;
    QByteArray status;   // question 0
    QByteArray record;   // questions 1..15
    QByteArray helpNote;
    QByteArray timeTaken;
    int chosen = 0;
};
std::optional<RunReport> ReadRunReport(QByteArrayView payload);

// A row of the moderator's panel and the line for "Udalosti".
struct PanelRow
{
    QString time, number, question, options, helps, duration, answer;
    QString eventLine;
    bool playerEnded = false; // question 0 with a text other than the start status
};
PanelRow MakePanelRow(const RunReport& report, const QTime& now);

// A question of the editor's list.
struct ListedQuestion
{
    QString author;     // "Jano V O"
    QString level;      // "L:1 Š:5 O:9"
    QString question;
    QString answer;     // "B:text"
    QString others;     // "A:text C:text D:text "
};
std::optional<ListedQuestion> ParseListedQuestion(QByteArrayView line);
// MilionUlohy from the server: byte 1 and the questions; anything else only empties the list.
QList<ListedQuestion> ReadQuestionList(QByteArrayView payload);

enum class Filing { None = -1, Public = 0, Private = 1, Verified = 2 };

struct NewQuestion
{
    QString question;
    std::array<QString, 4> answers;
    int correct = 0; // 1..4, 0: not chosen
    Filing filing = Filing::None;
    std::array<int, 3> ladder{}; // beginners, students, experts: 1..15, 0 not set
};
// The first failure's message in the editor's order; empty when the question may go.
QString CheckNewQuestion(const NewQuestion& q, const QByteArray& idPath);
// The MilionUlohy string of a new question, cut to 255 bytes.
QByteArray BuildNewQuestion(const NewQuestion& q, const QByteArray& idPath, const QByteArray& nick);

} // namespace zorvan::quiz
