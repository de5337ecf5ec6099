/*
 * Hosts the Zezurudo game in a child window. A fixed-size field paints the game's food, fading
 * marks for eaten food, the guards and the creature. A start button sits on the field between
 * games, and a precise timer calls frame to advance the game on the injected clock. Arrow keys on
 * the field become keyDown and keyUp calls, and held keys are tracked so that losing focus
 * releases them. A score reported through finished, or a zero after a confirmed give-up on close,
 * goes out once with the variant, and the result windows are refreshed.
 */
#include "t_papkacik.h"

#include "assets/pictures.h"
#include "contests/results_refresh.h"
#include "contests/zezurudo/zezurudo_pictures.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <cmath>

namespace zorvan {

using zezurudo::Game;

// Reads the window's game, clock and puffs directly; it keeps only its background picture.
class PapkacikField : public QWidget
{
public:
    explicit PapkacikField(TPapkacik& window) : m_window(window)
    {
        setObjectName(QStringLiteral("Pole"));
        // StrongFocus lets the field take arrow keys. The background pixmap covers every pixel,
        // which is why the paint is marked opaque.
        setFixedSize(zezurudo::kWidth, zezurudo::kHeight);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_background = zezurudo::fieldPicture(width(), height());
    }

    QSize sizeHint() const override { return QSize(zezurudo::kWidth, zezurudo::kHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, m_background);
        const Game& g = m_window.m_game;
        // An idle game with no food shows only the background. An idle game with food still draws
        // the food and puffs, but no guards or creature.
        if (g.state() == Game::State::Idle && g.food().isEmpty())
            return;
        const qint64 now = m_window.m_clock();
        // The animation frame advances once every 90 ms of clock time.
        const int frame = int(now / 90);
        p.setRenderHint(QPainter::Antialiasing);
        // Food sways a little and throws a soft shadow.
        int i = 0;
        for (const zezurudo::Food& f : g.food()) {
            // Each item sways by up to one pixel, phase-shifted by 1.7 radians per index so the
            // items move out of step; they stay still unless the game is running.
            const double sway = g.running() ? std::sin(now / 260.0 + i * 1.7) : 0;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 90, 20, 60));
            p.drawEllipse(QRectF(f.at.x() + 2, f.at.y() + 12, 13, 5));
            p.drawPixmap(QPointF(f.at.x(), f.at.y() + sway), facePicture(f.picture));
            ++i;
        }
        // What was just eaten: a ring for food, a red "+5" for a wormy apple.
        for (const TPapkacik::Puff& puff : m_window.m_puffs) {
            // t runs from 0 to 1 over a puff's 400 ms life, the same age at which frame drops it.
            // Example: at 200 ms, t = 0.5, so the ring's radius is 13 and its alpha is 115.
            const double t = qBound(0.0, (now - puff.born) / 400.0, 1.0);
            const QPointF c = puff.at + QPointF(8, 8);
            if (puff.wormy) {
                QFont f = font();
                f.setBold(true);
                f.setPointSize(11);
                p.setFont(f);
                p.setPen(QColor(200, 30, 30, int(255 * (1 - t))));
                p.drawText(c + QPointF(-8, -6 - 18 * t), QStringLiteral("+5 s"));
            } else {
                p.setPen(QPen(QColor(255, 170, 30, int(230 * (1 - t))), 2.5));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(c, 6 + 14 * t, 6 + 14 * t);
            }
        }
        if (g.state() == Game::State::Idle)
            return;
        const QPoint me = g.creature();
        const bool moving = g.running() && (g.dirX() || g.dirY());
        for (int k = 0; k < g.guardCount(); ++k) {
            const QPoint at = g.guard(k);
            // Each of dx and dy is -1, 0 or 1, depending on where the creature lies from the
            // guard. Example: a creature to the right and above gives dx = 1, dy = -1.
            const int dx = (me.x() > at.x()) - (me.x() < at.x());
            const int dy = (me.y() > at.y()) - (me.y() < at.y());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(80, 60, 0, 55));
            p.drawEllipse(QRectF(at.x() + 4, at.y() + 27, 24, 7));
            // Guards animate 3 frames apart while running and hold frame 0 otherwise.
            p.drawPixmap(at, zezurudo::guardPicture(k, g.running() ? frame + k * 3 : 0, dx, dy));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 60, 0, 55));
        p.drawEllipse(QRectF(me.x() + 4, me.y() + 27, 24, 7));
        p.drawPixmap(me, zezurudo::creaturePicture(moving ? frame : 0, g.dirX(), g.dirY(), moving));
    }

private:
    TPapkacik& m_window;
    QPixmap m_background;
};

TPapkacik::TPapkacik(ClientContext& context, int variant, zezurudo::Random random, Clock clock)
    : TBasicChild(context), m_game(variant, std::move(random)), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("TPapkacik"));
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Without an injected clock, time is milliseconds since the window's own elapsed timer
    // started.
    if (!m_clock) {
        m_elapsed.start();
        m_clock = [this] { return m_elapsed.elapsed(); };
    }
    m_field = new PapkacikField(*this);
    // A child of the field, placed at kButton over the play area.
    m_button = new QPushButton(Game::stateText(Game::State::Idle), m_field);
    m_button->setObjectName(QStringLiteral("Button1"));
    m_button->setGeometry(zezurudo::kButton);
    QFont bold = m_button->font();
    bold.setBold(true);
    bold.setPointSize(kButtonPoints);
    m_button->setFont(bold);
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff3c4, stop:1 #f0c050);"
        " border: 2px solid #a06010; border-radius: 10px; color: #5a2a00; padding: 2px; }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbe0, stop:1 #f6d070); }"
        "QPushButton:pressed { background: #e8b040; }"));
    connect(m_button, &QPushButton::clicked, this, &TPapkacik::Button1Click);
    setWidget(m_field);
    // The filter sees the field's keys and focus loss before the field does.
    m_field->installEventFilter(this);
    setWindowTitle(QStringLiteral("Zezurudo"));

    m_frame.setTimerType(Qt::PreciseTimer);
    m_frame.setInterval(kFrameMs);
    connect(&m_frame, &QTimer::timeout, this, &TPapkacik::frame);
    // The game's end result goes straight to Odosli.
    m_game.finished = [this](qint32 score) { Odosli(score); };
}

void TPapkacik::showEvent(QShowEvent* event)
{
    // The frame's title bar and borders are known only inside the frame: the window is sized
    // round the field then, once.
    if (!m_sized && mdiArea()) {
        m_sized = true;
        adjustSize();
        setFixedSize(size());
    }
    TBasicChild::showEvent(event);
}

QWidget* TPapkacik::field() const
{
    return m_field;
}

void TPapkacik::Button1Click()
{
    // From Idle the game starts at the current clock time, the sent flag, puffs and held keys are
    // reset, and the field takes focus for the arrows. From any other state the click only clears
    // the game back to Idle, ready for the next click.
    if (m_game.state() == Game::State::Idle) {
        m_game.start(m_clock());
        m_sent = false;
        m_puffs.clear();
        m_held.clear();
        m_button->hide();
        m_frame.start();
        m_field->setFocus();
    } else {
        m_game.clear();
        setButtonText(Game::stateText(Game::State::Idle));
        setWindowTitle(QStringLiteral("Zezurudo"));
    }
    showGame();
}

void TPapkacik::frame()
{
    // Food is copied before advancing, and only a change in count is examined. Every old item with
    // no match on position and picture becomes a puff, marked wormy by its picture.
    const qint64 now = m_clock();
    const QList<zezurudo::Food> before = m_game.food();
    m_game.advance(now);
    if (before.size() != m_game.food().size()) {
        for (const zezurudo::Food& f : before) {
            bool kept = false;
            for (const zezurudo::Food& g : m_game.food())
                kept = kept || (g.at == f.at && g.picture == f.picture);
            if (!kept)
                m_puffs.append({f.at, now, f.picture == zezurudo::kWormyPicture});
        }
    }
    // Puffs are appended in time order, so expired ones are always at the front.
    while (!m_puffs.isEmpty() && now - m_puffs.first().born > 400)
        m_puffs.removeFirst();
    showGame();
    // Nothing moves once a game is over and the last puff has faded: the timer rests.
    if (!m_game.running() && m_puffs.isEmpty())
        m_frame.stop();
}

void TPapkacik::showGame()
{
    // The title follows the game's caption only while it runs, and only when it differs.
    if (m_game.running() && windowTitle() != m_game.caption())
        setWindowTitle(m_game.caption());
    m_field->update();
}

void TPapkacik::Odosli(qint32 score)
{
    // Both the finished callback and the close path call this, and the flag sends at most one
    // result per game.
    if (m_sent)
        return;
    m_sent = true;
    PayloadWriter w;
    w.WriteInt32(score).WriteByte(quint8(m_game.variant()));
    context().QueuePacket(Msg::Papkacik, w.take());
    RefreshResultWindows(context());
    setButtonText(m_game.buttonText());
    m_button->show();
    m_button->setFocus();
}

void TPapkacik::setButtonText(const QString& text)
{
    // The button keeps its size: a caption wider than it goes on two lines, split at the blank
    // that leaves the longer line shortest, and only then in a smaller font.
    const int room = m_button->width() - 2 * kButtonPadding;
    QFont font = m_button->font();
    for (int size = kButtonPoints; size >= 6; --size) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        QString shown = text;
        if (metrics.horizontalAdvance(text) > room) {
            int best = -1;
            int widest = INT_MAX;
            for (int i = 0; i < text.size(); ++i) {
                if (text.at(i) != QLatin1Char(' '))
                    continue;
                const int w = qMax(metrics.horizontalAdvance(text.left(i)), metrics.horizontalAdvance(text.mid(i + 1)));
                if (w < widest) {
                    widest = w;
                    best = i;
                }
            }
            // No blank, a half still too wide, or two lines too tall for the button: the next
            // smaller size is tried.
            if (best < 0 || widest > room || 2 * metrics.lineSpacing() > m_button->height() - 2 * kButtonPadding)
                continue;
            shown = text.left(best) + QLatin1Char('\n') + text.mid(best + 1);
        }
        m_button->setFont(font);
        m_button->setText(shown);
        return;
    }
    // Reached only when no size from kButtonPoints down to 6 works; the caption then stays unsplit
    // at size 6.
    m_button->setFont(font);
    m_button->setText(text);
}

void TPapkacik::releaseAll()
{
    // Keys let go while the window had no focus: their effect is taken back, as a release would.
    for (const int k : std::as_const(m_held)) {
        switch (k) {
        case Qt::Key_Left:
            m_game.keyUp(Game::Arrow::Left);
            break;
        case Qt::Key_Right:
            m_game.keyUp(Game::Arrow::Right);
            break;
        case Qt::Key_Up:
            m_game.keyUp(Game::Arrow::Up);
            break;
        case Qt::Key_Down:
            m_game.keyUp(Game::Arrow::Down);
            break;
        }
    }
    m_held.clear();
}

bool TPapkacik::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        // Losing focus releases every held arrow, since the release events would go elsewhere.
        if (event->type() == QEvent::FocusOut) {
            releaseAll();
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            std::optional<Game::Arrow> arrow;
            switch (key->key()) {
            case Qt::Key_Left:
                arrow = Game::Arrow::Left;
                break;
            case Qt::Key_Right:
                arrow = Game::Arrow::Right;
                break;
            case Qt::Key_Up:
                arrow = Game::Arrow::Up;
                break;
            case Qt::Key_Down:
                arrow = Game::Arrow::Down;
                break;
            // Non-arrow keys are handled as usual.
            default:
                return TBasicChild::eventFilter(watched, event);
            }
            // Auto-repeats are swallowed, so one press gives one keyDown. A release sends keyUp
            // only if its press was recorded, so keys already let go by releaseAll are not
            // released twice.
            if (key->isAutoRepeat())
                return true;
            if (event->type() == QEvent::KeyPress) {
                if (!m_held.contains(key->key())) {
                    m_held.insert(key->key());
                    m_game.keyDown(*arrow);
                }
            } else if (m_held.remove(key->key())) {
                m_game.keyUp(*arrow);
            }
            return true;
        }
    }
    return TBasicChild::eventFilter(watched, event);
}

void TPapkacik::closeEvent(QCloseEvent* event)
{
    // Only a logged-in player in a running game is asked. Refusing keeps the window and clears
    // ClosingAll; agreeing sends a score of 0.
    if (context().loggedIn() && m_game.running()) {
        if (!context().prompts().question(QStringLiteral("Vzdávaš sa ??? Stratíš tým dôležité body"))) {
            event->ignore();
            context().ClosingAll = false;
            return;
        }
        Odosli(0);
    }
    m_frame.stop();
    event->accept();
}

} // namespace zorvan
