/*
 * Builds the Náboj window around one NabojTasks model: a crossword tab with a Malovanka, a spin
 * box and a send button, text tabs whose memos show the model's sections, and a chess miniature
 * page. FormCreate loads both files and shows the newest crossword and miniature; Receive hands a
 * server answer to NabojFiles and shows them again. RequestTasks sends the request word and
 * checksum, holding back while an earlier request waits for its answer. Marks are written every
 * ten minutes and on close when dirty, and a close during a chess move waits for moveDone.
 */
#include "t_naboj.h"

#include "contests/miniatures/sach_min_page.h"
#include "contests/results_refresh.h"
#include "crossword.h"
#include "malovanka.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/prompts.h"
#include "speed_button.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace zorvan {

namespace {

constexpr int kSaveInterval = 600000; // ten minutes
// In the milliseconds of elapsed(): a request left unanswered for 30 seconds no longer blocks the
// next one.
constexpr qint64 kRequestPatience = 30000;

// A centred, word-wrapped label, optionally bold, used for the pages' headings.
QLabel* centred(const QString& text, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QTextEdit* taskMemo(const QString& name, QWidget* parent)
{
    auto* m = new QTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setLineWrapMode(QTextEdit::WidgetWidth);
    return m;
}

// The first boldCount labels are bold, and the memo gets stretch 1 so it takes the height the
// labels leave.
QWidget* textPage(const QString& name, const QStringList& labels, int boldCount, QTextEdit* memo)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* l = new QVBoxLayout(page);
    for (int i = 0; i < labels.size(); ++i)
        l->addWidget(centred(labels.at(i), page, i < boldCount));
    memo->setParent(page);
    l->addWidget(memo, 1);
    return page;
}

// Selecting the whole document and merging the alignment centres every line without changing the
// blocks' other format settings.
void setCentredText(QTextEdit* memo, const QStringList& lines)
{
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor c(memo->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(f);
}

} // namespace

TNaboj::TNaboj(ClientContext& context, QWidget* parent)
    : TBasicChild(context, parent), m_files(context.ProgramDir(), context.nickDir(), context.nick())
{
    setObjectName(QStringLiteral("TNaboj"));
    setWindowTitle(QStringLiteral("Náboj - Úlohy"));
    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* memo4 = new QPlainTextEdit(body);
    memo4->setObjectName(QStringLiteral("Memo4"));
    memo4->setReadOnly(true);
    memo4->setPlainText(QStringList{
        QStringLiteral("Zadania úloh náboja sa automaticky ukladajú na tvoj počítač, nestratíš ich preto ani"),
        QStringLiteral("po odpojení od internetu. Každá úloha má na konci uvedený:"),
        QStringLiteral("- termín, dokedy sa prijímajú riešenia"),
        QStringLiteral("- adresu, kam máš riešenia posielať"),
        QStringLiteral("- maximálny počet bodov, ktoré môžeš za správne riešenie získať."),
        QStringLiteral("U niektorých úloh sa hodnotí len najrýchlejšie odovzdané správne riešenie, inde aj 10 najlepších."),
    }.join(QLatin1Char('\n')));
    memo4->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tall enough for the six lines above plus 12 pixels of frame.
    memo4->setFixedHeight(memo4->fontMetrics().lineSpacing() * 6 + 12);
    outer->addWidget(memo4);

    m_pages = new QTabWidget(body);
    m_pages->setObjectName(QStringLiteral("NabojPage"));
    outer->addWidget(m_pages, 1);

    // Maľované krížovky
    auto* kriz = new QWidget;
    kriz->setObjectName(QStringLiteral("MalKriz"));
    auto* kl = new QVBoxLayout(kriz);
    kl->addWidget(centred(QStringLiteral("Maľované krížovky - Maľované krížovky - Maľované krížovky - Maľované krížovky"),
                          kriz, true));
    kl->addWidget(centred(QStringLiteral("Len najrýchlejší autor správneho riešenia ktorejkoľvek krížovky získa body do súťaže"), kriz));
    kl->addWidget(centred(QStringLiteral("Nepoznáš pravidlá pre riešenie maľovaných krížoviek ? Nevadí. Naučíš sa to v "
                                         "zorvanskej čaroškole"),
                          kriz));
    auto* row = new QHBoxLayout;
    // The painter holds m_tasks by reference, so it draws whatever the model holds at paint time.
    m_malovanka = new Malovanka(m_tasks, kriz);
    row->addWidget(m_malovanka, 1);
    auto* panel8 = new QVBoxLayout;
    auto* previous = speedButton(kriz, QStringLiteral("SpeedButton2"), QStyle::SP_ArrowBack);
    m_spin = new QSpinBox(kriz);
    m_spin->setObjectName(QStringLiteral("SpinEdit1"));
    // The upper bound is only a ceiling; SpinEdit1Change clamps the value to the crosswords
    // present.
    m_spin->setRange(1, 9999);
    m_spin->setValue(1);
    auto* next = speedButton(kriz, QStringLiteral("SpeedButton1"), QStyle::SP_ArrowForward);
    auto* send = speedButton(kriz, QStringLiteral("SpeedButton3"), QStyle::SP_DialogApplyButton,
                             QStringLiteral("Odoslať riešenie"));
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(previous);
    arrows->addWidget(m_spin);
    arrows->addWidget(next);
    panel8->addLayout(arrows);
    panel8->addStretch();
    panel8->addWidget(send, 0, Qt::AlignHCenter);
    row->addLayout(panel8);
    kl->addLayout(row, 1);
    m_remark = new QLineEdit(kriz);
    m_remark->setObjectName(QStringLiteral("Edit1"));
    m_remark->setReadOnly(true);
    kl->addWidget(m_remark);
    m_pages->addTab(kriz, QStringLiteral("Maľované krížovky"));

    // The memos start as children of body; textPage moves each onto its own tab page.
    m_memos[NabojTasks::Baltik] = taskMemo(QStringLiteral("MemoBalt"), body);
    m_memos[NabojTasks::Imagine] = taskMemo(QStringLiteral("MemoImagine"), body);
    m_memos[NabojTasks::Matika] = taskMemo(QStringLiteral("MemoMatika"), body);
    m_memos[NabojTasks::Sifry] = taskMemo(QStringLiteral("MemoSifry"), body);

    m_pages->addTab(
        textPage(QStringLiteral("Baltik"),
                 {QStringLiteral("Baltík - Baltík - Baltík - Baltík - Baltík - Baltík - Baltík - Baltík - Baltík - "
                                 "Baltík - Baltík - Baltík"),
                  QStringLiteral("Staň sa skutočným programátorom. Ak máš 4-99 rokov, Baltík je tu pre teba."),
                  QStringLiteral("Informácie o Baltíkovi a jeho funkčnú ukážku nájdeš na portáli Zorvanu v Čaroškole."),
                  QStringLiteral("Mnoho škôl v rámci počítačového vybavenia získalo licenciu na plnú verziu Baltíka, "
                                 "možno je tvoja škola medzi nimi."),
                  QStringLiteral("Výuka Baltíka bude tiež súčasťou zorvanskej čaroškoly")},
                 1, m_memos[NabojTasks::Baltik]),
        QStringLiteral("Baltík"));
    m_pages->addTab(
        textPage(QStringLiteral("Imagine"),
                 {QStringLiteral("Imagine - Imagine - Imagine - Imagine - Imagine - Imagine - Imagine - Imagine - "
                                 "Imagine "),
                  QStringLiteral("Predstav si skvelú hru plnú napínavých akcií a udalostí. Staň sa majstrom Imagine a "
                                 "naprogramuj ju."),
                  QStringLiteral("Aj Imagine je v balíku programov, ktoré dostali školy v rámci projektu Infovek, "
                                 "takže ho snáďmáš na dosah."),
                  QStringLiteral("Kto zvládne Imagine, naučí sa robiť programy pre Windows. Tak veľa šťastia."),
                  QStringLiteral("Ako ovládnuť svet Imagine, to bude predmetom výučby v zorvanskej čaroškole")},
                 1, m_memos[NabojTasks::Imagine]),
        QStringLiteral("Imagine"));
    m_pages->addTab(textPage(QStringLiteral("Matika"),
                             {QStringLiteral("Matematické hlavolamy - Matikolamohlavy - Matematické hlavolamy - "
                                             "Matikolamohlavy"),
                              QStringLiteral("Patríš azda k tým školákom, ktorým matematika nevonia ? Tak teraz "
                                             "privoňaj a uvidíš, že vie byť krásna")},
                             1, m_memos[NabojTasks::Matika]),
                    QStringLiteral("Matematické hlavolamy"));

    m_sachMin = new SachMinPage(context, m_tasks.miniatures(), body);
    m_pages->addTab(m_sachMin, QStringLiteral("Šachové miniatúry"));

    m_pages->addTab(
        textPage(QStringLiteral("Sifry"),
                 {QStringLiteral("Šifry - Šifry - Šifry - Šifry - Šifry - Šifry - Šifry - Šifry - Šifry - Šifry - "
                                 "Šifry - Šifry - Šifry - Šifry"),
                  QStringLiteral("Tajné správy sú zbraňou špiónov, agentov, ale sú tiež dobrou obranou pred príliš "
                                 "zvedavými spolužiakmi"),
                  QStringLiteral("Len najrýchlejší autor správneho riešenia ktorejkoľvek šifry získa cenné body"),
                  QStringLiteral("Do šifrovacích trikov ťa zasvätí zorvanská deraviraz")},
                 1, m_memos[NabojTasks::Sifry]),
        QStringLiteral("Šifry"));

    setWidget(body);
    resize(754, 563);

    connect(previous, &QToolButton::clicked, this, &TNaboj::SpeedButton2Click);
    connect(next, &QToolButton::clicked, this, &TNaboj::SpeedButton1Click);
    connect(send, &QToolButton::clicked, this, &TNaboj::SpeedButton3Click);
    connect(m_spin, &QSpinBox::valueChanged, this, &TNaboj::SpinEdit1Change);
    // A close that came while a chess move was in progress is carried out once the move is done.
    connect(m_sachMin, &SachMinPage::moveDone, this, [this] {
        if (m_closePending)
            close();
    });
    m_timer1.setInterval(kSaveInterval);
    connect(&m_timer1, &QTimer::timeout, this, &TNaboj::Timer1Timer);
    m_timer1.start();

    // Runs last because it fills the widgets built above.
    FormCreate();
}

TNaboj::~TNaboj() = default;

QString TNaboj::notCorrectText()
{
    return QStringLiteral("Riešenie krížovky nie je správne a nemožno ho odoslať");
}

QString TNaboj::alreadySolvedText()
{
    return QStringLiteral("Krížovka už má svojho najrýchlejšieho riešiteľa, preto za ňu nemôžu byť pridelené ďalšie "
                          "body do Zorboja");
}

void TNaboj::FormCreate()
{
    // Tasks load before cells, since loadCells copies marks only into the cell bytes the loaded
    // tasks provide.
    m_files.loadTasks(m_tasks);
    m_files.loadCells(m_tasks);
    fillMemos();
    ShowCurrentTasks();
}

void TNaboj::fillMemos()
{
    for (int s = 0; s < NabojTasks::SectionCount; ++s)
        setCentredText(m_memos[s], m_tasks.section(NabojTasks::Section(s)));
}

void TNaboj::ShowCurrentTasks()
{
    const int crosswords = int(m_tasks.crosswords().size());
    // The newest crossword is shown; with none the index is -1 and the remark is cleared.
    m_tasks.currentCrossword = crosswords - 1;
    if (crosswords > 0) {
        m_remark->setText(fromCp1250(m_tasks.crosswords().last().remark));
        // The blocker stops SpinEdit1Change from running for this programmatic change; the remark
        // was already set just above.
        const QSignalBlocker quiet(m_spin);
        m_spin->setValue(crosswords);
    } else {
        m_remark->clear();
    }
    m_malovanka->update();

    const int miniatures = int(m_tasks.miniatures().size());
    m_tasks.currentMiniature = miniatures - 1;
    // Likewise the newest miniature, -1 when there is none.
    m_sachMin->showMiniature(miniatures - 1);
}

void TNaboj::Receive(QByteArrayView payload)
{
    // Nothing here may ask the member: it runs inside the session's tick.
    m_files.receive(payload, m_tasks);
    fillMemos();
    ShowCurrentTasks();
    // The answer ends the wait, so the next request goes out at once.
    m_requestSent.invalidate();
    // A fresh request asked for during the wait is sent now, once.
    if (m_requestAgain) {
        m_requestAgain = false;
        RequestTasks(true);
    }
}

void TNaboj::RequestTasks(bool fresh)
{
    // One request at a time: a second one would carry the same word and bring the same lines
    // twice. An answer that never comes (off line, a dropped packet) blocks no one for long.
    if (m_requestSent.isValid() && m_requestSent.elapsed() < kRequestPatience) {
        // Only the fresh flag is remembered; a plain request made during the wait is dropped.
        m_requestAgain = m_requestAgain || fresh;
        return;
    }
    context().QueueIntPair(Msg::Naboj, m_files.requestWord(), m_tasks.checksum);
    m_requestSent.start();
}

void TNaboj::SpinEdit1Change()
{
    const int count = int(m_tasks.crosswords().size());
    if (count == 0)
        return;
    // With 5 crosswords, a typed 9999 becomes 5; setValue emits valueChanged again and that call
    // does the work, so this one returns.
    const int value = qBound(1, m_spin->value(), count);
    if (value != m_spin->value()) {
        m_spin->setValue(value);
        return;
    }
    m_tasks.currentCrossword = value - 1;
    m_remark->setText(fromCp1250(m_tasks.crosswords().at(value - 1).remark));
    m_malovanka->update();
}

void TNaboj::SpeedButton1Click()
{
    // The spin's own range handles the ends: at 1 the back button leaves the value unchanged, and
    // no signal follows.
    m_spin->setValue(m_spin->value() + 1);
}

void TNaboj::SpeedButton2Click()
{
    m_spin->setValue(m_spin->value() - 1);
}

void TNaboj::SpeedButton3Click()
{
    const int index = m_tasks.currentCrossword;
    // Nothing is sent when no crossword is shown.
    if (index < 0 || index >= m_tasks.crosswords().size())
        return;
    if (!CrosswordSolved(m_tasks, index)) {
        context().prompts().message(notCorrectText());
        return;
    }
    // A non-empty remark means a fastest solver is already known; correctness is checked first, so
    // a wrong solution is reported as wrong.
    if (!m_tasks.crosswords().at(index).remark.isEmpty()) {
        context().prompts().message(alreadySolvedText());
        return;
    }
    PayloadWriter w;
    // Only the 0-based crossword index goes to the server, as a 16-bit integer, not the marks.
    w.WriteInt16(qint16(index));
    context().QueuePacket(Msg::MalKriz, w.take());
    // The answer brings the remark that names the solver.
    RequestTasks(true);
    RefreshResultWindows(context());
}

void TNaboj::saveCells()
{
    // Nothing is written when unchanged; a failed write keeps the dirty flag, so the next tick or
    // close tries again.
    if (m_tasks.cellsDirty)
        m_files.saveCells(m_tasks);
}

void TNaboj::Timer1Timer()
{
    saveCells();
}

void TNaboj::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; moveDone then closes it through m_closePending.
    if (m_sachMin->busy()) {
        // The promotion dialog is open inside a move: close once the move is done.
        m_closePending = true;
        event->ignore();
        return;
    }
    // Marks are written before the base close handler runs.
    saveCells();
    TBasicChild::closeEvent(event);
}

} // namespace zorvan
