#pragma once
// "Zezurudo": the arcade window over zezurudo::Game. A frame timer runs the game on the step
// clock and paints the field; between frames, and whenever no game runs, the client is idle.

#include "contests/zezurudo/zezurudo_game.h"
#include "shell/basic_child.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QTimer>

class QPushButton;

namespace zorvan {

class PapkacikField;

class TPapkacik : public TBasicChild
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>; // milliseconds

    static constexpr int kFrameMs = 16;

    TPapkacik(ClientContext& context, int variant, zezurudo::Random random = {}, Clock clock = {});

    zezurudo::Game& game() { return m_game; }
    QPushButton* Button1() const { return m_button; }
    QWidget* field() const;
    QTimer& frameTimer() { return m_frame; }

    void Button1Click();
    // One frame: the steps due by now, then a repaint.
    void frame();
    // Sends the score (0: caught or given up) and shows the result on the button.
    void Odosli(qint32 score);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PapkacikField;
    struct Puff
    {
        QPoint at;
        qint64 born;
        bool wormy;
    };
    void showGame();
    void releaseAll();
    void setButtonText(const QString& text);
    static constexpr int kButtonPoints = 10;
    static constexpr int kButtonPadding = 6; // border and padding of the button's style

    zezurudo::Game m_game;
    Clock m_clock;
    QElapsedTimer m_elapsed;
    PapkacikField* m_field;
    QPushButton* m_button;
    QTimer m_frame;
    QList<Puff> m_puffs;
    QSet<int> m_held;
    bool m_sent = false;
    bool m_sized = false;
};

} // namespace zorvan
