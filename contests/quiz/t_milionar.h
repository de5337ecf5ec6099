#pragma once
// "Varizarer - Zorvanský Milionár": the quiz window. An ordinary top-level window, created once
// and kept hidden; a question set from the server shows it modally. The game itself is QuizGame.

#include "quiz_game.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <array>

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QToolButton;

namespace zorvan {

class ClientContext;

class TMilionar : public QDialog
{
    Q_OBJECT
public:
    explicit TMilionar(ClientContext& context, QWidget* parent = nullptr);

    quiz::QuizGame& game() { return m_game; }
    // Milionar from the server. A set that starts a game while the window is hidden shows it
    // modally, from the event queue, so the dispatch that brought it finishes first.
    // After a moderated game the result stands: a new set from the moderator waits until the
    // player clicks the offer that appears after resultPause ms, and is dropped when he closes
    // the window instead (also when it comes only just after he closed it).
    quiz::QuizGame::Taken PrijmiOtazky(QByteArrayView payload);
    bool holdsSet() const { return !m_held.isEmpty(); }
    void setResultPause(int ms) { m_offerTimer.setInterval(ms); }
    static QString nextGameOffer();
    // The next modal show puts the window here (screen coordinates) instead of centring it.
    void placeAt(const QRect& rect);
    bool showPending() const { return m_showPending; }

    void ButtonOtazkaClick();
    void OdpovedClick(int answer);
    void SpeedButton4Click();
    void Speed50Click();
    void SpeedTelClick();
    void SpeedDivaciClick();

    QPushButton* ButtonOtazka = nullptr;
    std::array<QPushButton*, 4> Odpoved{};
    std::array<QLabel*, 15> vyhra{};
    QLabel* Label16 = nullptr;
    QToolButton* Speed50 = nullptr;
    QToolButton* SpeedTel = nullptr;
    QToolButton* SpeedDivaci = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QChartView* Graf = nullptr;
    QString buttonOtazkaText() const;
    // What answer button 1..4 shows (the buttons carry their caption in a label that wraps).
    QLabel* answerLabel(int answer) const { return m_captions.at(answer - 1); }

public Q_SLOTS:
    void reject() override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    bool holdsNextSet(QByteArrayView payload) const;
    bool offering() const;
    void FormCreate();
    void refresh();
    void showModally();

    ClientContext& m_context;
    quiz::QuizGame m_game;
    QLabel* m_question = nullptr;
    std::array<QLabel*, 4> m_captions{};
    QChart* m_chart = nullptr;
    QRect m_placeAt;
    bool m_showPending = false;
    QByteArray m_held;
    // Since the last moderated game ended, or since the window closed after it.
    QElapsedTimer m_endedAt;
    QTimer m_offerTimer;
};

} // namespace zorvan
