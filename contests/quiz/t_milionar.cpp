/*
 * The quiz window. It builds a styled dialog with help buttons, a hidden audience chart, four
 * answer buttons with wrapping captions, a prize ladder and a question button. All game state
 * lives in m_game, and refresh() redraws every widget from it after each action. Question sets
 * from the server arrive through PrijmiOtazky. After a moderated game ends, a new set from the
 * same moderator is kept in m_held and offered on the question button once m_offerTimer has run
 * out. A set that starts a game while the window is hidden queues showModally. Outgoing run
 * packets and messages go through the callbacks that FormCreate gives m_game.
 */
#include "t_milionar.h"

#include "shell/fill_chart.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "quiz_icons.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace zorvan {

namespace {

// Several rules select on dynamic properties (rung, safe, won, chosen, answer). Qt does not
// restyle a widget when such a property changes, so refresh unpolishes and polishes each widget
// after setting one.
const char* const kStyle = R"(
QDialog#TMilionar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0b1a4a, stop:1 #02061c); }
QLabel { color: #f3e6b0; }
QLabel#Label16 { color: #ffffff; font-weight: bold; }
QLabel[rung="true"] { color: #f0b030; font: bold 11pt; padding: 1px 8px; border-radius: 4px; }
QLabel[rung="true"][safe="true"] { color: #ffffff; }
QLabel[rung="true"][won="true"] { background: #ff00ff; color: #ffffff; }
QPushButton { color: #ffffff; font: bold 11pt; text-align: left; padding: 6px 14px; border: 2px solid #c9a227;
              border-radius: 16px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #23357a, stop:1 #0c1640); }
QPushButton:hover { border-color: #ffe27a; }
QPushButton:disabled { color: #6d7396; border-color: #4a4f70; }
QPushButton[chosen="true"] { color: #ff00ff; border-color: #ff00ff; }
QLabel[answer="true"] { color: #ffffff; background: transparent; }
QLabel[answer="true"]:disabled { color: #6d7396; }
QLabel[answer="true"][chosen="true"] { color: #ff00ff; }
QPushButton#ButtonOtazka { border-radius: 10px; min-height: 64px; }
QToolButton { color: #ffffff; font: bold 11pt; border: 2px solid #c9a227; border-radius: 22px;
              background: qradialgradient(cx:0.5, cy:0.4, radius:0.7, stop:0 #3a4f9c, stop:1 #111a4a); }
QToolButton:disabled { color: #7a7a90; border-color: #4a4f70; background: #1a1f3a; }
)";

// An answer's caption: up to 30 characters after its letter. It wraps between words and, where a
// word alone is wider than the button, the font shrinks until every word fits.
class AnswerLabel : public QLabel
{
public:
    explicit AnswerLabel(QWidget* parent) : QLabel(parent)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The label covers its whole button, so it lets mouse events through; otherwise clicks
        // would stop at the label and the button would never emit clicked.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty("answer", true);
    }
    void setCaption(const QString& text)
    {
        setText(text);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    // Tries point sizes from 11 down to 6, measuring the text wrapped at the label's width, and
    // keeps the first size that fits both width and height. For example, if the text needs 60 px
    // of height at 11 pt, 45 px at 10 pt and 38 px at 9 pt in a 40 px room, it settles on 9 pt. If
    // no size fits, the loop ends with 6 pt.
    void fit()
    {
        const QRect room = contentsRect();
        // Before layout the label can have an empty rectangle; measuring against zero width would
        // push every caption to the smallest size.
        if (room.width() <= 0 || room.height() <= 0)
            return;
        QFont f = font();
        f.setBold(true);
        for (int size = kLargest; size >= kSmallest; --size) {
            f.setPointSize(size);
            const QRect need = QFontMetrics(f).boundingRect(QRect(0, 0, room.width(), 10000),
                                                            Qt::TextWordWrap | int(alignment()), text());
            if (need.width() <= room.width() && need.height() <= room.height())
                break;
        }
        // fit also runs from resizeEvent, so the font is set only when it actually changed rather
        // than on every resize.
        if (f != font())
            setFont(f);
    }

    static constexpr int kLargest = 11;
    static constexpr int kSmallest = 6;
};

// A set that the moderator's panel sends again by itself comes within a second of the end.
constexpr qint64 kQuietAfterEnd = 5000;

} // namespace

TMilionar::TMilionar(ClientContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TMilionar"));
    setWindowTitle(QStringLiteral("Varizarer - Zorvanský Milionár"));
    setStyleSheet(QString::fromLatin1(kStyle));
    // An ordinary top-level window of its own, not one inside the frame.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* helps = new QHBoxLayout;
    // Buttons are added to the row in creation order. The stretch added after SpeedDivaci pushes
    // SpeedButton4 to the far right.
    auto helpButton = [this, helps](const QString& name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setFixedSize(74, 46);
        b->setIconSize(QSize(36, 36));
        helps->addWidget(b);
        return b;
    };
    Speed50 = helpButton(QStringLiteral("Speed50"));
    Speed50->setText(QStringLiteral("50/50"));
    SpeedTel = helpButton(QStringLiteral("SpeedTel"));
    SpeedTel->setIcon(quiz::telephoneIcon(36));
    SpeedTel->setToolTip(QStringLiteral("Telefón priateľovi"));
    SpeedDivaci = helpButton(QStringLiteral("SpeedDivaci"));
    SpeedDivaci->setIcon(quiz::audienceIcon(36));
    SpeedDivaci->setToolTip(QStringLiteral("Otázka pre divákov"));
    helps->addStretch();
    SpeedButton4 = helpButton(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("Končím"));
    SpeedButton4->setFixedWidth(96);

    m_chart = new QChart;
    m_chart->setBackgroundRoundness(8);
    m_chart->setBackgroundBrush(QColor(250, 248, 238));
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->setTitle(QStringLiteral("Diváci"));
    Graf = new QChartView(m_chart, this);
    Graf->setObjectName(QStringLiteral("Graf"));
    Graf->setRenderHint(QPainter::Antialiasing);
    Graf->setMinimumHeight(190);
    Graf->setStyleSheet(QStringLiteral("background: transparent;"));
    // Stays hidden until refresh shows it because the game reports the chart as visible.
    Graf->hide();

    auto* answers = new QGridLayout;
    answers->setSpacing(10);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Odpoved%1").arg(i + 1));
        b->setProperty("tag", i + 1);
        b->setMinimumSize(250, 52);
        b->setFocusPolicy(Qt::NoFocus);
        // The button's own text stays empty; the caption label inside it does the wrapping and
        // font shrinking.
        auto* caption = new AnswerLabel(b);
        caption->setObjectName(QStringLiteral("Caption%1").arg(i + 1));
        auto* inside = new QVBoxLayout(b);
        inside->setContentsMargins(14, 3, 10, 3);
        inside->addWidget(caption);
        // Two per row: i = 0 goes to row 0 column 0, i = 1 to row 0 column 1, i = 2 to row 1
        // column 0 and i = 3 to row 1 column 1.
        answers->addWidget(b, i / 2, i % 2);
        Odpoved[i] = b;
        m_captions[i] = caption;
    }

    ButtonOtazka = new QPushButton(this);
    ButtonOtazka->setObjectName(QStringLiteral("ButtonOtazka"));
    ButtonOtazka->setFocusPolicy(Qt::NoFocus);
    m_question = new QLabel(ButtonOtazka);
    m_question->setWordWrap(true);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_question->setStyleSheet(QStringLiteral("color: white; font: bold 12pt; background: transparent;"));
    auto* inner = new QVBoxLayout(ButtonOtazka);
    inner->setContentsMargins(14, 6, 14, 6);
    inner->addWidget(m_question);

    auto* left = new QVBoxLayout;
    left->addLayout(helps);
    left->addWidget(Graf, 1);
    left->addStretch();
    left->addLayout(answers);

    auto* ladder = new QVBoxLayout;
    ladder->setSpacing(1);
    Label16 = new QLabel(QStringLiteral("Tvoja výhra (v bilároch):"), this);
    Label16->setObjectName(QStringLiteral("Label16"));
    ladder->addWidget(Label16);
    // Built from 15 down so the top prize sits at the top. vyhra is indexed by level - 1, so
    // vyhra[14] is level 15. Levels 5, 10 and 15 get the safe property.
    for (int level = 15; level >= 1; --level) {
        auto* l = new QLabel(quiz::PrizeCaption(level), this);
        l->setObjectName(QStringLiteral("vyhra%1").arg(level));
        l->setProperty("rung", true);
        l->setProperty("safe", level % 5 == 0);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ladder->addWidget(l);
        vyhra[level - 1] = l;
    }
    ladder->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addSpacing(12);
    top->addLayout(ladder);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top, 1);
    root->addWidget(ButtonOtazka);
    resize(760, 540);

    // One shot, 3000 ms unless setResultPause changes it. On timeout refresh runs again, and by
    // then offering() is true because the timer is no longer active.
    m_offerTimer.setSingleShot(true);
    m_offerTimer.setInterval(3000);
    connect(&m_offerTimer, &QTimer::timeout, this, &TMilionar::refresh);

    FormCreate();
    refresh();
}

QString TMilionar::nextGameOffer()
{
    return QStringLiteral("Moderátor ti pripravil ďalšiu hru. Začneš ju kliknutím sem.");
}

void TMilionar::FormCreate()
{
    connect(ButtonOtazka, &QPushButton::clicked, this, &TMilionar::ButtonOtazkaClick);
    for (int i = 0; i < 4; ++i)
        connect(Odpoved[i], &QPushButton::clicked, this, [this, i] { OdpovedClick(i + 1); });
    connect(Speed50, &QToolButton::clicked, this, &TMilionar::Speed50Click);
    connect(SpeedTel, &QToolButton::clicked, this, &TMilionar::SpeedTelClick);
    connect(SpeedDivaci, &QToolButton::clicked, this, &TMilionar::SpeedDivaciClick);
    connect(SpeedButton4, &QToolButton::clicked, this, &TMilionar::SpeedButton4Click);
    // Everything the game sends during play is queued as a MilionRun packet through the context.
    m_game.send = [this](const QByteArray& payload) { m_context.QueuePacket(Msg::MilionRun, payload); };
    m_game.message = [this](const QString& text) { m_context.prompts().message(text); };
}

QString TMilionar::buttonOtazkaText() const
{
    return m_question->text();
}

bool TMilionar::offering() const
{
    // An offer needs a held set, a finished game, and the result pause to have run out.
    return !m_held.isEmpty() && m_game.gameOver() && !m_offerTimer.isActive();
}

void TMilionar::refresh()
{
    // Starts the pause only once per finished game, because m_endedAt is still invalid at that
    // point. Games played alone, or games with no questions, never start it. PrijmiOtazky
    // invalidates it again when a new game starts.
    if (m_game.gameOver() && !m_game.alone() && m_game.questionCount() > 0 && !m_endedAt.isValid()) {
        m_endedAt.start();
        m_offerTimer.start();
    }
    // While offering, the question button shows the result text plus the offer on a second line.
    m_question->setText(offering() ? m_game.buttonText() + QLatin1Char('\n') + nextGameOffer() : m_game.buttonText());
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = Odpoved[i];
        m_captions[i]->setProperty("chosen", m_game.chosen() == i + 1);
        m_captions[i]->style()->unpolish(m_captions[i]);
        m_captions[i]->style()->polish(m_captions[i]);
        // With no current question every caption is blank. Any answer with an empty caption also
        // gets a disabled button.
        static_cast<AnswerLabel*>(m_captions[i])->setCaption(m_game.current() >= 1 ? m_game.answerCaption(i + 1)
                                                                                   : QString());
        b->setEnabled(m_game.current() >= 1 && !m_game.answerCaption(i + 1).isEmpty());
        b->setProperty("chosen", m_game.chosen() == i + 1);
        b->style()->unpolish(b);
        b->style()->polish(b);
    }
    for (int level = 1; level <= quiz::kQuestions; ++level) {
        QLabel* l = vyhra[level - 1];
        l->setProperty("won", m_game.levelWon(level));
        l->style()->unpolish(l);
        l->style()->polish(l);
    }
    Speed50->setEnabled(m_game.helpEnabled(0));
    SpeedTel->setEnabled(m_game.helpEnabled(1));
    SpeedDivaci->setEnabled(m_game.helpEnabled(2));
    SpeedButton4->setEnabled(!m_game.gameOver());
    Graf->setVisible(m_game.chartVisible());
}

bool TMilionar::holdsNextSet(QByteArrayView payload) const
{
    // Holding applies only after a moderated game has ended and while the game is over. A payload
    // whose panel byte or moderator string can't be read, or whose panel is the alone value, takes
    // the normal path.
    if (!m_endedAt.isValid() || !m_game.gameOver() || m_game.alone())
        return false;
    PayloadReader r(payload);
    quint8 panel = 0;
    QByteArray moderator;
    if (!r.ReadByte(panel) || panel == quiz::kAlone || !r.ReadStr(moderator))
        return false;
    // Returning true while hidden makes PrijmiOtazky drop the set. Once the quiet period is over
    // it returns false, so the game takes the set and may reopen the window.
    if (!isVisible())
        return m_endedAt.elapsed() < kQuietAfterEnd;
    // Another moderator's set is ignored by the game as always.
    return panel == m_game.panel() && moderator.left(10) == m_game.moderator();
}

quiz::QuizGame::Taken TMilionar::PrijmiOtazky(QByteArrayView payload)
{
    // The own nick is refreshed before each set, so QuizGame sees the current one.
    m_game.ownNick = m_context.nick();
    if (holdsNextSet(payload)) {
        // A set that is held while hidden is not stored, so it is discarded even though Held is
        // returned.
        if (isVisible())
            m_held = payload.toByteArray();
        refresh();
        return quiz::QuizGame::Taken::Held;
    }
    const auto taken = m_game.PrijmiOtazky(payload, isVisible());
    if (taken == quiz::QuizGame::Taken::Started) {
        // A started game clears the held set, the end marker and the timer, so the next end begins
        // a fresh pause.
        m_held.clear();
        m_endedAt.invalidate();
        m_offerTimer.stop();
    }
    refresh();
    // m_showPending stops a second queued show when two sets arrive before the first queued call
    // runs.
    if (taken == quiz::QuizGame::Taken::Started && !isVisible() && !m_showPending) {
        m_showPending = true;
        QMetaObject::invokeMethod(this, &TMilionar::showModally, Qt::QueuedConnection);
    }
    return taken;
}

void TMilionar::placeAt(const QRect& rect)
{
    m_placeAt = rect;
    // When visible, the window moves at once; otherwise the rectangle waits for the next
    // showModally.
    if (isVisible() && rect.isValid())
        setGeometry(rect);
}

void TMilionar::showModally()
{
    m_showPending = false;
    // The window may have been shown between queuing this call and running it.
    if (isVisible())
        return;
    if (m_placeAt.isValid()) {
        setGeometry(m_placeAt);
    } else if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    // The placement is used once; later shows centre on the parent widget again.
    m_placeAt = QRect();
    m_context.prompts().exec(*this);
}

void TMilionar::ButtonOtazkaClick()
{
    if (offering()) {
        // m_held is emptied and m_endedAt invalidated before calling PrijmiOtazky again. This
        // makes holdsNextSet return false, so the set reaches the game instead of being held a
        // second time.
        const QByteArray held = std::exchange(m_held, {});
        m_endedAt.invalidate();
        PrijmiOtazky(held);
        return;
    }
    if (m_game.ButtonOtazkaClick())
        refresh();
}

void TMilionar::OdpovedClick(int answer)
{
    if (m_game.OdpovedClick(answer))
        refresh();
}

void TMilionar::SpeedButton4Click()
{
    m_game.SpeedButton4Click();
    refresh();
}

void TMilionar::Speed50Click()
{
    if (m_game.Speed50Click())
        refresh();
}

void TMilionar::SpeedTelClick()
{
    // Empty text means the telephone help was not taken, so nothing is redrawn.
    const QString text = m_game.SpeedTelClick();
    if (text.isEmpty())
        return;
    refresh();
    m_context.prompts().message(text);
}

void TMilionar::SpeedDivaciClick()
{
    if (!m_game.SpeedDivaciClick())
        return;
    QList<ChartPoint> points;
    const auto values = m_game.audience();
    for (int i = 0; i < 4; ++i)
        points.append({values[i], QString(quiz::AnswerLetter(i + 1))});
    // Redraws the chart from the game's four audience values, each labelled with its answer's
    // letter.
    FillChart(m_chart, points);
    refresh();
}

void TMilionar::reject()
{
    // The close button and Escape both reach reject. While the game refuses to close, the player
    // gets a message and the window stays open.
    if (!m_game.canClose()) {
        m_context.prompts().message(quiz::QuizGame::closeRefusedText());
        return;
    }
    QDialog::reject();
}

void TMilionar::hideEvent(QHideEvent* event)
{
    // Closed after a moderated game: what the panel sent meanwhile, or sends right now, is not
    // forced on the player.
    if (!event->spontaneous() && (!m_held.isEmpty() || m_endedAt.isValid())) {
        m_held.clear();
        if (m_endedAt.isValid())
            m_endedAt.start();
    }
    QDialog::hideEvent(event);
}

} // namespace zorvan
