#pragma once
// One Varizarer game without widgets: the fifteen questions, the prize ladder, the three helps and
// the reports a moderated game sends. TMilionar draws this state and forwards the clicks.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <functional>

namespace zorvan::quiz {

inline constexpr quint8 kAlone = 255;
inline constexpr int kQuestions = 15;

// Uniform draw from 0 to bound - 1.
using RandomSource = std::function<int(int bound)>;
RandomSource systemRandom();

// Caption of prize label level (1..15): "10", "100", "1 000", ... "1 000 000 000 000 000".
QString PrizeCaption(int level);
// 1 = A .. 4 = D.
QChar AnswerLetter(int answer);

struct QuizQuestion
{
    QString text;
    std::array<QString, 4> answers;
    int correct = 1;
    bool wellFormed = true; // the last field was a number 1..4
};
// Splits a question record at the field separator.
QuizQuestion ParseQuestion(QByteArrayView record);

class QuizGame
{
public:
    enum class Taken {
        Ignored,     // another panel or moderator while the window is shown
        TooFew,      // not enough questions: the message was given, no game
        Started,     // question 1 is open
        Held,        // a moderated set that waits until the player asks for it (decided by the window)
    };
    enum EndMode { StopAfterAnswer = 0, StopBeforeAnswer = 2, WrongAnswer = 3 };

    // MilionRun payloads of a moderated game go out through send; texts for a message box
    // through message.
    std::function<void(const QByteArray& payload)> send;
    std::function<void(const QString& text)> message;
    RandomSource random = systemRandom();
    std::function<QTime()> clock = [] { return QTime::currentTime(); };
    QByteArray ownNick;

    // shown: whether the quiz window is on screen.
    Taken PrijmiOtazky(QByteArrayView payload, bool shown);
    void ZobrazOtazku(int n);
    // Answer 1..4; false when the click does nothing.
    bool OdpovedClick(int answer);
    // "Chcem otázku" / the next-question offer; true when a new question opened.
    bool ButtonOtazkaClick();
    void SpeedButton4Click();
    bool Speed50Click();
    // The text for the message box; empty when the help could not be used.
    QString SpeedTelClick();
    bool SpeedDivaciClick();
    void KoniecHry(int mode);
    bool canClose() const { return m_gameOver; }

    // --- state the window shows -----------------------------------------------------------
    quint8 panel() const { return m_panel; }
    bool alone() const { return m_panel == kAlone; }
    QByteArray moderator() const { return m_moderator; }
    int questionCount() const { return int(m_questions.size()); }
    QByteArray record(int n) const { return n >= 1 && n <= m_questions.size() ? m_questions.at(n - 1) : QByteArray(); }
    int current() const { return m_current; }
    int correct() const { return m_correct; }
    bool answered() const { return m_answered; }
    bool gameOver() const { return m_gameOver; }
    bool questionOpen() const { return !m_gameOver && !m_answered && m_current >= 1; }
    QString buttonText() const { return m_buttonText; }
    // Caption of answer button 1..4: letter, ": ", text; empty once 50/50 removed it.
    QString answerCaption(int answer) const { return m_captions.at(answer - 1); }
    int chosen() const { return m_chosen; } // 0: none; shown fuchsia
    bool levelWon(int level) const { return level >= 1 && level <= kQuestions && m_won[level - 1]; }
    bool helpEnabled(int help) const { return m_helps.at(help); } // 0 50/50, 1 telephone, 2 audience
    QString helpNote() const { return m_helpNote; }
    bool chartVisible() const { return m_chartVisible; }
    std::array<int, 4> audience() const { return m_audience; }
    // Level the player stands on after the end (0..15).
    int result() const { return m_gameOver ? m_current : 0; }

    QString timeTaken() const;
    static QString telephoneText(QChar letter, int confidence);
    static QString tooFewText() { return QStringLiteral("Pre vybranú kategóriu nie je možné vybrať 15 otázok"); }
    static QString closeRefusedText() { return QStringLiteral("Vstávaš z varizarerskeho kresla bez ukončenia hry ?!?"); }
    static QString startStatus() { return QStringLiteral(" sedí v kresle nádejných varizarerov"); }

private:
    int draw(int bound);
    void report(int question, const QByteArray& tail);
    QByteArray reportHead() const;

    quint8 m_panel = kAlone;
    QByteArray m_moderator;
    QList<QByteArray> m_questions;
    int m_current = 0;
    int m_correct = 1;
    bool m_answered = true;
    bool m_gameOver = true;
    QTime m_start;
    QString m_helpNote;
    QString m_buttonText = QStringLiteral("Chcem otázku");
    std::array<QString, 4> m_captions;
    int m_chosen = 0;
    std::array<bool, kQuestions> m_won{};
    std::array<bool, 3> m_helps{};
    bool m_chartVisible = false;
    std::array<int, 4> m_audience{};
};

} // namespace zorvan::quiz
