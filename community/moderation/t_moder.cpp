/*
 * Runs the member's side of a moderated round as a fixed-size dialog. SpracujModeratora parses
 * each Moderator payload and hands it to newTask, credit, jingle, evaluation or rightAnswer;
 * newTask rebuilds the answer controls inside m_riesenie, and ResultClick reads them back into a
 * ModerOdpoved packet. The countdown lives only in LabCas's text: newTask sets it, Timer1Timer
 * lowers it each second, ResultClick reads the remaining seconds from it, and the dialog closes
 * only once it shows zero. A jingle hides the chart while its picture and sound run, then restores
 * the chart's remembered visibility.
 */
#include "t_moder.h"

#include "shell/fill_chart.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/prompts.h"
#include "shell/shell_registry.h"
#include "shell/sound_player.h"

#include <QBarCategoryAxis>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvan {

using namespace moderation;

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 418;

// The bars' names under a chart as narrow as this one ("Nesprávne", "Bez odpovede", the options
// of a task) would be cut short: each word goes on a line of its own and the font shrinks until
// the longest word fits its bar's share of the width.
void fitBarNames(QChart* chart, int width)
{
    const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
    auto* x = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
    if (!x || x->count() == 0)
        return;
    const QStringList names = x->categories();
    // For the 364-pixel chart with 4 bars, (364 - 64) / 4 - 6 = 69 pixels are allowed per word.
    const int room = (width - 64) / int(names.size()) - 6;
    QFont font = x->labelsFont();
    // Sizes 9 down to 6 are tried; when none fits, the loop leaves the font at 6.
    for (int size = 9; size >= 6; --size) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        bool fits = true;
        // Words are measured one by one because each word becomes its own label line below.
        for (const QString& name : names)
            for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                fits = fits && metrics.horizontalAdvance(word) <= room;
        if (fits)
            break;
    }
    // The labels are rich text: what the server names is escaped before the line breaks go in.
    QStringList lines;
    for (const QString& name : names)
        lines << name.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("<br>"));
    x->setLabelsFont(font);
    x->setTruncateLabels(false);
    x->setCategories(lines);
}
constexpr int kRiesenieHeight = 171;
constexpr int kJingleRepeats = 3;
// A jingle whose sound cannot be heard still shows its picture this long.
constexpr int kSilentJingleMs = 4000;

// secondsText(0) gives "0 s"; comparisons against it end the countdown and allow closing.
QString zero()
{
    return secondsText(0);
}

} // namespace

TModer::TModer(ClientContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TModer"));
    setWindowTitle(QStringLiteral("Moderované stretávky"));
    setFixedSize(kWidth, kHeight);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // A half of 380 gives a left column 364 pixels wide.
    const int half = kWidth / 2;
    const int leftWidth = half - 16;

    m_imgtx = new QLabel(this);
    m_imgtx->setObjectName(QStringLiteral("Imgtx"));
    m_imgtx->setGeometry(8, 8, leftWidth, 24);
    m_imgtx->setAlignment(Qt::AlignCenter);
    m_imgtx->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #7a2e00; }"));

    // The stage the jingle's picture and the evaluation chart appear on.
    auto* stage = new QFrame(this);
    stage->setObjectName(QStringLiteral("Stage"));
    stage->setStyleSheet(QStringLiteral("QFrame#Stage { border: 1px solid #b9b9b0; background: #fbfbf6; }"));
    stage->setGeometry(8, 34, leftWidth, 252);
    // Until a picture or the chart comes, the stage waits with a question mark.
    m_hint = new QLabel(QStringLiteral("?"), stage);
    m_hint->setObjectName(QStringLiteral("Hint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setGeometry(stage->rect());
    m_hint->setStyleSheet(QStringLiteral("QLabel { color: #e2dfcf; font-size: 150px; font-weight: bold; "
                                         "background: transparent; border: none; }"));

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(8, 36, leftWidth, 248);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setAttribute(Qt::WA_TranslucentBackground);
    m_image->hide();

    // The chart has no parent; the view takes ownership of it.
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_graf = new QChartView(m_chart, this);
    m_graf->setObjectName(QStringLiteral("Graf"));
    m_graf->setRenderHint(QPainter::Antialiasing);
    m_graf->setGeometry(8, 36, leftWidth, 248);
    m_graf->hide();

    m_labKredit = new QLabel(QStringLiteral("Kredit = 0"), this);
    m_labKredit->setObjectName(QStringLiteral("LabKredit"));
    m_labKredit->setGeometry(8, 290, leftWidth, 44);
    m_labKredit->setWordWrap(true);
    m_labKredit->setStyleSheet(QStringLiteral("QLabel { color: #00602a; font-weight: bold; }"));

    m_labPom = new QLabel(QStringLiteral("Pomoc nájdeš na :"), this);
    m_labPom->setObjectName(QStringLiteral("LabPom"));
    m_labPom->setGeometry(8, 342, 118, 26);
    m_labTxPom = new QPushButton(this);
    m_labTxPom->setObjectName(QStringLiteral("LabTxPom"));
    m_labTxPom->setGeometry(128, 342, leftWidth - 120, 26);
    m_labTxPom->setCursor(Qt::PointingHandCursor);
    m_labTxPom->setStyleSheet(QStringLiteral("QPushButton { color: #0b3fa8; text-decoration: underline; "
                                             "text-align: left; padding-left: 4px; }"));
    connect(m_labTxPom, &QPushButton::clicked, this, &TModer::LabTxPomClick);
    m_labPom->hide();
    m_labTxPom->hide();

    auto* label1 = new QLabel(QStringLiteral("Zostávajúci čas :"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(8, 380, 118, 28);
    m_labCas = new QLabel(zero(), this);
    m_labCas->setObjectName(QStringLiteral("LabCas"));
    m_labCas->setGeometry(128, 380, 120, 28);
    QFont big = m_labCas->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_labCas->setFont(big);

    m_zadanie = new QTextEdit(this);
    m_zadanie->setObjectName(QStringLiteral("Zadanie"));
    m_zadanie->setReadOnly(true);
    // The task text fills the right column above the answer panel: 418 - 171 - 16 = 231 pixels
    // high.
    m_zadanie->setGeometry(half + 4, 8, half - 12, kHeight - kRiesenieHeight - 16);
    QPalette p = m_zadanie->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    m_zadanie->setPalette(p);
    QFont taskFont = m_zadanie->font();
    taskFont.setPointSizeF(taskFont.pointSizeF() * 1.15);
    m_zadanie->setFont(taskFont);

    m_riesenie = new QWidget(this);
    m_riesenie->setObjectName(QStringLiteral("Riesenie"));
    m_riesenie->setGeometry(half + 4, kHeight - kRiesenieHeight - 4, half - 12, kRiesenieHeight);

    m_zvuk = new SoundPlayer(this);
    connect(m_zvuk, &SoundPlayer::ended, this, &TModer::ZvukNotify);
    m_silentJingle.setSingleShot(true);
    m_silentJingle.setInterval(kSilentJingleMs);
    connect(&m_silentJingle, &QTimer::timeout, this, &TModer::endJingle);

    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &TModer::Timer1Timer);
    // The timer runs for the dialog's whole life; Timer1Timer does nothing while the dialog is
    // hidden or at zero.
    m_timer1.start();
}

TModer::~TModer() = default;

bool TModer::SpracujModeratora(QByteArrayView payload)
{
    ModerMessage m;
    // A payload that fails to parse changes nothing, and the caller then neither shows nor updates
    // the dialog.
    if (!parseModerator(payload, m))
        return false;
    switch (m.subType) {
    case ModerMessage::NewTask:
        newTask(m.task);
        break;
    case ModerMessage::Credit:
        credit(m.points, fromCp1250(m.text));
        break;
    case ModerMessage::Jingle:
        jingle(m.picture, fromCp1250(m.caption));
        break;
    case ModerMessage::Evaluation:
        evaluation(payload, m.restOffset);
        break;
    case ModerMessage::RightAnswer:
        rightAnswer(payload, m.restOffset);
        break;
    default:
        break;
    }
    // Every parsed sub-type returns true, Nothing included, and the caller takes that as the cue
    // to show the dialog.
    return true;
}

void TModer::clearRiesenie()
{
    // Deleting every direct child removes the answer controls and the send button, so the pointers
    // below are only cleared.
    for (QWidget* w : m_riesenie->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    // The button group belongs to the dialog, not the panel, so it has to be deleted on its own.
    delete m_radios;
    m_radios = nullptr;
    m_checks = nullptr;
    m_orderButtons.clear();
    m_field = nullptr;
    m_send = nullptr;
}

void TModer::newTask(const ModerTask& task)
{
    m_task = task;
    QStringList text{fromCp1250(task.title)};
    for (const QByteArray& line : task.lines)
        text.append(fromCp1250(line));
    m_zadanie->setPlainText(text.join(QLatin1Char('\n')));
    QTextCursor all(m_zadanie->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Every paragraph is centred, then the first block, the title, is made bold.
    all.mergeBlockFormat(centred);
    QTextCursor first(m_zadanie->document());
    first.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    first.mergeCharFormat(bold);

    // The old controls go before the new ones are built, and the previous task's chart is hidden.
    clearRiesenie();
    m_graf->hide();

    const int w = m_riesenie->width();
    const int h = m_riesenie->height();
    QStringList options;
    for (const QByteArray& o : task.options)
        options.append(fromCp1250(o));

    switch (controlsFor(task.kind)) {
    case AnswerControls::Single: {
        auto* area = new QScrollArea(m_riesenie);
        area->setObjectName(QStringLiteral("RadioGroup"));
        area->setGeometry(0, 0, w, h - 30);
        area->setWidgetResizable(true);
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(6, 4, 6, 4);
        m_radios = new QButtonGroup(this);
        for (int i = 0; i < options.size(); ++i) {
            auto* r = new QRadioButton(options.at(i), inner);
            // A button's id is its option index, which ResultClick sends and rightAnswer checks
            // by.
            m_radios->addButton(r, i);
            column->addWidget(r);
        }
        column->addStretch(1);
        area->setWidget(inner);
        break;
    }
    case AnswerControls::Multiple: {
        m_checks = new QListWidget(m_riesenie);
        m_checks->setObjectName(QStringLiteral("CheckList"));
        m_checks->setGeometry(0, 0, w, h - 30);
        m_checks->setSpacing(2);
        for (const QString& o : options) {
            auto* item = new QListWidgetItem(o, m_checks);
            // Items are checkable but not selectable, so clicks only toggle the check.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        break;
    }
    case AnswerControls::Ordering: {
        const OrderLayout layout = orderLayout(w, h, int(options.size()));
        // Button i in m_orderButtons is slot i of the order state.
        m_order.reset(int(options.size()));
        for (int i = 0; i < options.size(); ++i) {
            auto* b = new QToolButton(m_riesenie);
            b->setObjectName(QStringLiteral("Speed%1").arg(i + 1));
            b->setCheckable(true);
            b->setText(options.at(i));
            b->setToolTip(options.at(i));
            b->setGeometry(layout.geometry(i + 1));
            // clicked passes the new checked state, which SpeedClick takes as a press or a
            // release.
            connect(b, &QToolButton::clicked, this, [this, i](bool down) { SpeedClick(i, down); });
            m_orderButtons.append(b);
        }
        break;
    }
    case AnswerControls::Text: {
        auto* label = new QLabel(QStringLiteral("Sem napíš svoju odpoveď"), m_riesenie);
        m_field = new QLineEdit(m_riesenie);
        m_field->setObjectName(QStringLiteral("Odpoved"));
        const int top = (h - 30) / 2;
        m_field->setGeometry(4, top, w - 8, 26);
        label->setGeometry(4, top - 20, w - 8, 18);
        m_field->setFocus();
        break;
    }
    case AnswerControls::None:
        break;
    }
    if (hasSendButton(task.kind)) {
        m_send = new QPushButton(QStringLiteral("Pošli odpoveď"), m_riesenie);
        m_send->setObjectName(QStringLiteral("PosliOdpoved"));
        const int bw = 130;
        m_send->setGeometry((w - bw) / 2, h - 28, bw, 26);
        connect(m_send, &QPushButton::clicked, this, &TModer::ResultClick);
    }
    // Widgets added to an already visible parent stay hidden until shown, so each new child is
    // shown here.
    for (QWidget* c : m_riesenie->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        c->show();

    // The countdown starts from the task's minutes: 2 minutes show "120 s".
    m_labCas->setText(secondsText(task.minutes * 60));
    // This re-enables the panel that ResultClick disabled for the previous task.
    m_riesenie->setEnabled(true);
    const bool help = !task.help.isEmpty();
    m_labTxPom->setText(fromCp1250(task.help));
    m_labPom->setVisible(help);
    m_labTxPom->setVisible(help);
    if (m_field)
        m_field->setFocus();
}

QList<QAbstractButton*> TModer::radioButtons() const
{
    return m_radios ? m_radios->buttons() : QList<QAbstractButton*>();
}

void TModer::SpeedClick(int button, bool down)
{
    if (button < 0 || button >= m_orderButtons.size())
        return;
    // A release can clear several buttons, so every caption and checked state is redrawn from the
    // order state.
    if (down)
        m_order.press(button);
    else
        m_order.release(button);
    refreshOrderCaptions();
}

void TModer::refreshOrderCaptions()
{
    for (int i = 0; i < m_orderButtons.size(); ++i) {
        QToolButton* b = m_orderButtons.at(i);
        // Plain texts come from the task's options; only a button beyond them falls back to its
        // own caption with the number stripped.
        const QString text =
            i < m_task.options.size() ? fromCp1250(m_task.options.at(i)) : stripOrderPrefix(b->text());
        b->setChecked(m_order.pressed(i));
        b->setText(m_order.caption(i, text));
        QFont f = b->font();
        f.setBold(m_order.pressed(i));
        b->setFont(f);
    }
}

void TModer::NastavStav(const QString& text)
{
    // The status label is made on first use at the bottom of the panel and raised over the
    // controls there.
    if (!m_status) {
        m_status = new QLabel(m_riesenie);
        m_status->setObjectName(QStringLiteral("Stav"));
        m_status->setAlignment(Qt::AlignCenter);
        m_status->setStyleSheet(QStringLiteral("QLabel { color: #7a2e00; font-weight: bold; }"));
        m_status->setGeometry(0, m_riesenie->height() - 27, m_riesenie->width(), 22);
    }
    m_status->setText(text);
    m_status->show();
    m_status->raise();
}

QString TModer::statusText() const
{
    return m_status ? m_status->text() : QString();
}

void TModer::ResultClick()
{
    const int kind = m_task.kind;
    const qint32 seconds = secondsFrom(m_labCas->text());
    QByteArray payload;
    switch (controlsFor(kind)) {
    case AnswerControls::Single: {
        const int chosen = m_radios ? m_radios->checkedId() : -1;
        if (chosen < 0) {
            m_context.prompts().message(noChoiceText());
            return;
        }
        payload = answerPayload(m_task.title, kind, seconds, chosen);
        break;
    }
    case AnswerControls::Multiple: {
        quint32 bits = 0;
        // Only the first 32 items fit the mask: with items 0 and 2 checked, bits is 5.
        for (int i = 0; m_checks && i < m_checks->count() && i < 32; ++i)
            if (m_checks->item(i)->checkState() == Qt::Checked)
                bits |= 1u << i;
        if (bits == 0) {
            m_context.prompts().message(noChoiceText());
            return;
        }
        payload = answerPayload(m_task.title, kind, seconds, qint32(bits));
        break;
    }
    case AnswerControls::Ordering:
        if (m_order.answerBytes().isEmpty()) {
            m_context.prompts().message(noChoiceText());
            return;
        }
        payload = orderAnswerPayload(m_task.title, seconds, m_order);
        break;
    case AnswerControls::Text: {
        const QString text = m_field ? m_field->text() : QString();
        if (text.isEmpty()) {
            m_context.prompts().message(noTextText());
            return;
        }
        payload = textAnswerPayload(m_task.title, kind, seconds, toCp1250(text));
        break;
    }
    case AnswerControls::None:
        return;
    }
    // After sending, the panel is disabled against a second answer, the wait text replaces the
    // hidden send button, and the chart is filled with an empty point list.
    m_context.QueuePacket(Msg::ModerOdpoved, payload);
    m_riesenie->setEnabled(false);
    NastavStav(waitText());
    if (m_send)
        m_send->hide();
    FillChart(m_chart, QList<ChartPoint>());
    // During a jingle the chart is only marked to appear when the jingle ends.
    if (!m_jingleOn)
        m_graf->show();
    else
        m_chartWasVisible = true;
}

void TModer::credit(int points, const QString& text)
{
    // Each credit's points add to m_sum across every task in this dialog, and nothing here resets
    // it.
    m_sum += points;
    m_labKredit->setText(creditLine(fromCp1250(m_task.title), points, m_sum));
    m_context.prompts().message(creditMessage(text, points));
}

void TModer::jingle(int picture, const QString& caption)
{
    const QString name = jingleName(picture);
    // An unnamed picture number only hides the image and clears the caption; a running jingle
    // keeps going.
    if (name.isEmpty()) {
        m_image->hide();
        m_imgtx->clear();
        return;
    }
    m_imgtx->setText(caption);
    UkazObrazok(name);
}

void TModer::UkazObrazok(const QString& baseName)
{
    // Only the first of overlapping jingles records the chart's visibility, since later ones would
    // find it already hidden.
    if (!m_jingleOn)
        m_chartWasVisible = !m_graf->isHidden();
    m_jingleOn = true;
    m_graf->hide();
    m_hint->hide();

    // The pictures and sounds are the server's files in the program's directory.
    const QDir dir(m_context.ProgramDir());
    const QString picture = dir.filePath(baseName + QStringLiteral(".Gif"));
    delete m_movie;
    m_movie = nullptr;
    m_image->clear();
    if (QFileInfo::exists(picture)) {
        m_movie = new QMovie(picture, QByteArray(), this);
        if (m_movie->isValid()) {
            m_image->setMovie(m_movie);
            m_movie->start();
            m_image->show();
        } else {
            m_image->hide();
        }
    } else {
        // Without its picture the jingle still shows its caption and plays its sound.
        m_image->hide();
    }

    // The sound plays once, and ZvukNotify replays it up to 3 more times, 4 plays in all.
    m_repeats = kJingleRepeats;
    m_silentJingle.stop();
    const QString sound = dir.filePath(baseName + QStringLiteral(".wav"));
    if (QFileInfo::exists(sound)) {
        m_sound = sound;
        m_zvuk->play(sound);
        // With an audio backend, the end of playback drives the jingle; without one, or without
        // the sound file, the silent timer ends it after 4 seconds.
        if (m_zvuk->hasBackend())
            return;
    }
    m_zvuk->stop();
    m_silentJingle.start();
}

void TModer::ZvukNotify()
{
    // Playback ends that arrive after the jingle is over are ignored.
    if (!m_jingleOn)
        return;
    if (m_repeats > 0 && m_zvuk->hasBackend()) {
        --m_repeats;
        m_zvuk->play(m_sound);
        return;
    }
    endJingle();
}

void TModer::endJingle()
{
    // Both the sound's end and the silent timer lead here; the guard makes the later call do
    // nothing.
    if (!m_jingleOn)
        return;
    m_jingleOn = false;
    m_silentJingle.stop();
    m_zvuk->stop();
    m_image->hide();
    m_image->setMovie(nullptr);
    delete m_movie;
    m_movie = nullptr;
    m_imgtx->clear();
    m_graf->setVisible(m_chartWasVisible);
    m_hint->show();
}

void TModer::evaluation(QByteArrayView payload, int offset)
{
    FillChart(m_chart, payload, offset);
    // The bar names are fitted after FillChart has set them.
    fitBarNames(m_chart, m_graf->width());
    if (m_jingleOn)
        m_chartWasVisible = true;
    else
        m_graf->show();
}

void TModer::rightAnswer(QByteArrayView payload, int offset)
{
    PayloadReader r(payload, offset);
    RightAnswer a;
    // The button count tells the reader how many position pairs to expect; a right answer that
    // fails to parse leaves the controls and status as they are.
    if (!parseRightAnswer(m_task.kind, int(m_orderButtons.size()), r, a))
        return;
    NastavStav(rightAnswerText());
    switch (controlsFor(m_task.kind)) {
    case AnswerControls::Single:
        if (m_radios) {
            // An index with no button checks nothing.
            if (QAbstractButton* b = m_radios->button(a.index))
                b->setChecked(true);
        }
        break;
    case AnswerControls::Multiple:
        // Every item is set, so wrong items the member checked get unchecked, and items past 32
        // always end up unchecked.
        for (int i = 0; m_checks && i < m_checks->count(); ++i)
            m_checks->item(i)->setCheckState(i < 32 && (a.bits >> i) & 1u ? Qt::Checked : Qt::Unchecked);
        break;
    case AnswerControls::Ordering:
        m_order.show(a.positions);
        refreshOrderCaptions();
        break;
    case AnswerControls::Text:
        if (m_field)
            m_field->setText(fromCp1250(a.text));
        break;
    case AnswerControls::None:
        break;
    }
}

void TModer::Timer1Timer()
{
    // Stopping at zero and while hidden means the time runs only while the dialog shows.
    if (!isVisible() || m_labCas->text() == zero())
        return;
    // Unreadable text counts as 0 and becomes "0 s".
    m_labCas->setText(secondsText(qMax(0, secondsFrom(m_labCas->text()) - 1)));
}

void TModer::LabTxPomClick()
{
    m_context.registry().showModalPage(m_labTxPom->text());
}

bool TModer::mayClose() const
{
    // Closing is allowed once the countdown shows zero, which includes a task whose minutes were
    // 0.
    return m_labCas->text() == zero();
}

void TModer::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Accepting ends the modal loop the dialog runs in.
    done(QDialog::Accepted);
}

void TModer::reject()
{
    // Escape and other rejects close the dialog only when time is up, and then as accepted.
    if (mayClose())
        done(QDialog::Accepted);
}

} // namespace zorvan
