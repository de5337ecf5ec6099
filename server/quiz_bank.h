#pragma once
// The Varizarer question bank: the category encyclopaedia and the questions members wrote, stored
// in the land's database, and the draw of fifteen questions for a game.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace zorvan::server {

class QuizBank
{
public:
    static constexpr int kMaxQuestion = 90;
    static constexpr int kMaxAnswer = 30;
    static constexpr int kMaxCategoryName = 40;

    struct Question
    {
        QByteArray category;      // id path, e.g. "1.2"
        qint32 author = -1;       // -1: the land's own
        QByteArray authorNick;
        bool isPrivate = false;
        bool verified = false;
        std::array<int, 3> ladder{}; // beginners, students, experts: 1..15
        QString text;
        std::array<QString, 4> answers;
        int correct = 1;
    };

    // Which questions a member may draw (the request's bits 2-5).
    enum Source { MyPublic = 4, MyPrivate = 8, OthersNew = 16, OthersVerified = 32 };

    bool open(const QString& connection, QString* error = nullptr);
    // Fills an empty bank with the land's own encyclopaedia and questions.
    bool seedSamples(QString* error = nullptr);

    // The MilionIni strings: parent's id path and ".", own id, a blank, the name; parents first.
    QList<QByteArray> categoryLines() const;
    bool hasCategory(const QByteArray& path) const;
    // A new category from its MilionIni string; false when it does not fit the tree.
    bool addCategory(QByteArrayView line);

    // A new question as the editor sends it (MilionUlohy); nothing when it does not parse.
    static std::optional<Question> parseNewQuestion(QByteArrayView line);
    qint64 addQuestion(const Question& q);
    int questionCount() const;

    // Questions member may see through these sources, in these categories (none: all).
    QList<Question> questions(qint32 member, int sources, const QSet<QByteArray>& categories) const;
    // Fifteen records for a game at level 0..2, one per rung, each the closest fit still free;
    // nothing when fewer than fifteen questions qualify.
    std::optional<QList<QByteArray>> drawGame(qint32 member, int sources, int level,
                                              const QSet<QByteArray>& categories,
                                              const std::function<int(int)>& random) const;

    // The quiz record: question, the four answers and the correct number, separated by byte 5.
    static QByteArray record(const Question& q);
    // The editor's list line: ladder digits, author, flags, question, answers, correct number.
    static QByteArray listLine(const Question& q);

private:
    QString m_connection;
};

} // namespace zorvan::server
