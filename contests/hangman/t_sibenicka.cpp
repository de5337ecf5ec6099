/*
 * Runs the Šibenička window in one of two roles chosen at construction. The setter fills Panel1,
 * and StartBtnClick sends the puzzle as a SibenicaIni packet, starts the SetterTable and shows one
 * Sibenici row per guesser; PrijmiTip then refreshes a row from each Sibenica report. The guesser
 * gets puzzles through TakePuzzle and NovaUloha, which keep the tab bar in step with the
 * GuessBoard so that tab i shows puzzle i. TabyChange fills in the question, mask and figure, and
 * SkusPismeno plays a letter and sends its report. THangmanScene paints the figure with any
 * animated GIF frames found in the program directory, and closeEvent sends the final reports once.
 */
#include "t_sibenicka.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zorvan {

using namespace hangman;

namespace {

// The window is pinned to this width; kSentHeight is its height once the setter's table is shown.
constexpr int kWidth = 500;
constexpr int kMinHeight = 125;
constexpr int kSentHeight = 500;

// Column 2 of the setter's table: a small gallows with as much of the figure as the misses show.
class GallowsDelegate : public QStyledItemDelegate
{
public:
    // The delegate keeps a reference to the table so it can read the allowed count, so the table
    // must outlive the delegate.
    GallowsDelegate(const SetterTable& table, QObject* parent) : QStyledItemDelegate(parent), m_table(table) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const QColor ink = selected ? option.palette.highlightedText().color() : option.palette.text().color();
        // Column 2 holds the miss count as text, set by setRowTexts, and toInt turns it back into
        // the number of misses to draw.
        PaintSmallGallows(*p, option.rect, index.data().toInt(), m_table.allowed(), ink);
    }

private:
    const SetterTable& m_table;
};

QTextEdit* memo(QWidget* parent, const char* name, int pixelSize)
{
    auto* m = new QTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::StyledPanel);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont f = m->font();
    f.setPixelSize(pixelSize);
    m->setFont(f);
    return m;
}

// The text goes in first and the whole document is then selected, so the centring reaches every
// block the new text created.
void showCentred(QTextEdit* memo, const QString& text)
{
    memo->setPlainText(text);
    QTextCursor c(memo->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centred);
}

} // namespace

// --- the scene ----------------------------------------------------------------------------------

THangmanScene::THangmanScene(const QString& programDir, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    setMinimumSize(150, 195);
    m_crow = movie(programDir, "Vrana.Gif");
    m_eyes = movie(programDir, "Oko.Gif");
    m_mouth = movie(programDir, "Usta.Gif");
    m_handL = movie(programDir, "DlanL.Gif");
    m_handR = movie(programDir, "DlanP.Gif");
    m_footL = movie(programDir, "ChodL.Gif");
    m_footR = movie(programDir, "ChodP.Gif");
}

QMovie* THangmanScene::movie(const QString& programDir, const char* file)
{
    // A missing or broken file leaves that part drawn by hand.
    const QString path = QDir(programDir).filePath(QString::fromLatin1(file));
    if (programDir.isEmpty() || !QFile::exists(path))
        return nullptr;
    // Parented to the scene, so the movie lives as long as the scene does; an invalid movie is
    // deleted straight away.
    auto* m = new QMovie(path, QByteArray(), this);
    if (!m->isValid()) {
        delete m;
        return nullptr;
    }
    // Each new frame repaints the scene, and paintEvent takes the movie's current image; qOverload
    // picks the no-argument update.
    connect(m, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
    m->start();
    return m;
}

void THangmanScene::setState(int misses, int allowed)
{
    m_misses = misses;
    m_allowed = allowed;
    update();
}

void THangmanScene::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    auto frame = [](QMovie* m) { return m ? m->currentImage() : QImage(); };
    // The order must match the members of SceneFrames: crow, eyes, mouth, hands, feet.
    SceneFrames frames{frame(m_crow), frame(m_eyes), frame(m_mouth), frame(m_handL),
                       frame(m_handR), frame(m_footL), frame(m_footR)};
    PaintScene(p, rect(), m_misses, m_allowed, frames);
    p.setPen(QPen(palette().mid().color(), 1));
    p.setBrush(Qt::NoBrush);
    // Drawn after PaintScene has restored the painter, so the border is in widget pixels; it is
    // inset by one so the right and bottom edges show.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- the window ---------------------------------------------------------------------------------

QString TSibenicka::noPlayersText()
{
    return QStringLiteral("Tvoju hru zatiaľ nemá kto hrať");
}

QString TSibenicka::emptyFieldsText()
{
    return QStringLiteral("Otázka a Odpoveď musí byť vyplnená");
}

QString TSibenicka::savedText()
{
    return QStringLiteral("Gratulujem k záchrane.");
}

QString TSibenicka::lostText()
{
    return QStringLiteral("Smola, ale budeme ti nosiť kvety na hrob.");
}

TSibenicka::TSibenicka(ClientContext& context, Role role) : TBasicChild(context), m_role(role)
{
    setObjectName(QStringLiteral("TSibenicka"));
    setWindowTitle(QString::fromUtf8("Šibenička"));
    setMinimumWidth(kWidth);
    setMaximumWidth(kWidth);
    setMinimumHeight(kMinHeight);

    auto* body = new QWidget;
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    // The setter's panel.
    Panel1 = new QFrame(body);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* form = new QFormLayout(Panel1);
    form->setContentsMargins(4, 4, 4, 4);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(200);
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    auto* omyly = new QWidget(Panel1);
    omyly->setObjectName(QStringLiteral("Omyly"));
    auto* omylyRow = new QHBoxLayout(omyly);
    omylyRow->setContentsMargins(0, 0, 0, 0);
    // Button ids 0 to 2 are the indexes AllowedMisses takes, so checkedId can be passed straight
    // to it.
    Omyly = new QButtonGroup(this);
    const char* counts[] = {"5", "9", "13"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(counts[i]), omyly);
        Omyly->addButton(b, i);
        omylyRow->addWidget(b);
    }
    omylyRow->addStretch();
    Omyly->button(kDefaultAllowedIndex)->setChecked(true);
    StartBtn = new QPushButton(QStringLiteral("Pošli všetkým"), Panel1);
    StartBtn->setObjectName(QStringLiteral("StartBtn"));
    form->addRow(QStringLiteral("Otázka :"), Edit1);
    form->addRow(QStringLiteral("Správna odpoveď:"), Edit2);
    form->addRow(QStringLiteral("Počet povolených omylov :"), omyly);
    form->addRow(QString(), StartBtn);
    outer->addWidget(Panel1);

    Sibenici = new QTableWidget(0, 3, body);
    Sibenici->setObjectName(QStringLiteral("Sibenici"));
    Sibenici->horizontalHeader()->hide();
    Sibenici->verticalHeader()->hide();
    Sibenici->verticalHeader()->setDefaultSectionSize(55);
    Sibenici->setColumnWidth(0, 120);
    Sibenici->setColumnWidth(1, 244);
    Sibenici->setColumnWidth(2, 77);
    Sibenici->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sibenici->setSelectionMode(QAbstractItemView::SingleSelection);
    Sibenici->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 2 is painted by the delegate instead of as text.
    Sibenici->setItemDelegateForColumn(2, new GallowsDelegate(m_table, Sibenici));
    Sibenici->hide();
    outer->addWidget(Sibenici, 1);

    // The guessing side: tabs with the question and the progress, the figure beside them.
    TabPage = new QWidget(body);
    auto* guessRow = new QHBoxLayout(TabPage);
    guessRow->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    Taby = new QTabBar(TabPage);
    Taby->setObjectName(QStringLiteral("Taby"));
    Taby->setExpanding(false);
    left->addWidget(Taby);
    Dotaz = memo(TabPage, "Dotaz", 15);
    Hadaj = memo(TabPage, "Hadaj", 22);
    QFont mono = Hadaj->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    mono.setBold(true);
    Hadaj->setFont(mono);
    left->addWidget(new QLabel(QStringLiteral("Otázka :"), TabPage));
    left->addWidget(Dotaz, 2);
    left->addWidget(Hadaj, 1);
    auto* letterRow = new QHBoxLayout;
    EditH = new QLineEdit(TabPage);
    EditH->setObjectName(QStringLiteral("EditH"));
    EditH->setFixedWidth(40);
    EditH->setAlignment(Qt::AlignCenter);
    QFont big = EditH->font();
    big.setPixelSize(18);
    big.setBold(true);
    EditH->setFont(big);
    Odosli = new QPushButton(QStringLiteral("Vyskúšaj písmeno"), TabPage);
    Odosli->setObjectName(QStringLiteral("Odosli"));
    letterRow->addWidget(EditH);
    letterRow->addWidget(Odosli);
    letterRow->addStretch();
    left->addLayout(letterRow);
    guessRow->addLayout(left, 1);
    Panel2 = new THangmanScene(context.ProgramDir(), TabPage);
    Panel2->setFixedSize(190, 247);
    guessRow->addWidget(Panel2, 0, Qt::AlignTop);
    outer->addWidget(TabPage, 1);

    setWidget(body);

    connect(StartBtn, &QPushButton::clicked, this, &TSibenicka::StartBtnClick);
    connect(Odosli, &QPushButton::clicked, this, &TSibenicka::OdosliClick);
    connect(EditH, &QLineEdit::returnPressed, this, &TSibenicka::OdosliClick);
    connect(EditH, &QLineEdit::textEdited, this, &TSibenicka::EditHEdited);
    connect(Taby, &QTabBar::currentChanged, this, [this](int) { TabyChange(); });

    if (m_role == Role::Setter) {
        // An empty text puts the window into the setter's layout, with only Panel1 visible and the
        // window sized to fit it.
        NovaUloha({}, {}, AllowedMisses(kDefaultAllowedIndex));
    } else {
        Panel1->hide();
        // The guesser's client height is the figure panel plus the tab bar plus 24.
        fitHeight(Panel2->height() + Taby->sizeHint().height() + 24);
    }
}

void TSibenicka::fitHeight(int clientHeight)
{
    // The title bar and two frame widths are added so that the client area, not the whole window,
    // gets clientHeight; the height never drops below kMinHeight.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
                      2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    resize(kWidth, std::max(kMinHeight, clientHeight + frame));
}

int TSibenicka::currentPuzzle() const
{
    const int i = Taby->currentIndex();
    // The setter's placeholder tab has no puzzle behind it, so an index past the board's count
    // gives -1, the same as no tab at all.
    return i >= 0 && i < m_board.count() ? i : -1;
}

void TSibenicka::NovaUloha(const QByteArray& text, const QByteArray& answer, int allowed)
{
    // With no text, the guessing side is hidden and one placeholder tab is left selected, then the
    // window is fitted to Panel1.
    if (text.isEmpty()) {
        TabPage->hide();
        if (Taby->count() == 0)
            Taby->addTab(QStringLiteral("1"));
        Taby->setCurrentIndex(0);
        fitHeight(Panel1->sizeHint().height() + 12);
        return;
    }
    // A leading character 0 marks a setter-left notice; the rest of the text is that setter's
    // nick.
    if (text.at(0) == '\0') {
        m_board.setterLeft(QByteArrayView(text).sliced(1));
        return;
    }
    int removed = -1;
    const int index = m_board.add(text, answer, allowed, &removed);
    // A full board with nothing to drop takes no puzzle, and the tabs stay as they were.
    if (index < 0)
        return;
    Panel1->hide();
    {
        // Signals are held while tabs are removed and added, because currentChanged would
        // otherwise run TabyChange while tabs and board are out of step; it runs once at the end
        // instead. A dropped tab mirrors the board's removal and the rest are renumbered: with 20
        // puzzles and the fourth dropped, the tabs read 1 to 19 and the new one 20.
        const QSignalBlocker quiet(Taby);
        if (removed >= 0) {
            Taby->removeTab(removed);
            for (int i = 0; i < Taby->count(); ++i)
                Taby->setTabText(i, QString::number(i + 1));
        }
        Taby->addTab(QString::number(Taby->count() + 1));
        Taby->setCurrentIndex(index);
    }
    TabyChange();
}

void TSibenicka::TakePuzzle(PayloadReader& r)
{
    QByteArray text;
    // A missing or empty first string drops the packet.
    if (!r.ReadStr(text) || text.isEmpty())
        return;
    // A setter-left notice carries only its text; no answer or count follows it.
    if (text.at(0) == '\0') {
        NovaUloha(text, {}, 0);
        return;
    }
    QByteArray answer;
    quint8 allowed = 0;
    // The answer and the allowed-miss byte must both be read, and the answer must not be empty, or
    // the puzzle is dropped.
    if (!r.ReadStr(answer) || !r.ReadByte(allowed) || answer.isEmpty())
        return;
    NovaUloha(text, answer, allowed);
}

void TSibenicka::TabyChange()
{
    const int i = currentPuzzle();
    if (i < 0)
        return;
    const Puzzle& p = m_board.at(i);
    showCentred(Dotaz, fromCp1250(p.question));
    showMask(p.mask);
    // A finished puzzle hides the letter box and disables the button, so returning to its tab
    // cannot start another guess.
    EditH->setVisible(!p.finished());
    Odosli->setEnabled(!p.finished());
    KresliObesenca();
}

void TSibenicka::showMask(const QByteArray& mask)
{
    // One line whenever it can be: the largest size up to 22 pixels at which the mask fits.
    // The memo's letter spacing keeps every "-" apart as one letter to find.
    const QString text = fromCp1250(mask);
    QFont f = Hadaj->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    // The room is the viewport width less 16, but at least 60. Sizes step down from 22; if none
    // down to 10 fits, the loop ends at 9 and that size is used even when the mask is still too
    // wide.
    const int room = std::max(60, Hadaj->viewport()->width() - 16);
    int size = 22;
    for (; size > 9; --size) {
        f.setPixelSize(size);
        if (QFontMetrics(f).horizontalAdvance(text) <= room)
            break;
    }
    f.setPixelSize(size);
    Hadaj->setFont(f);
    showCentred(Hadaj, text);
}

void TSibenicka::KresliObesenca()
{
    const int i = currentPuzzle();
    if (i < 0) {
        // With no puzzle, the figure shows zero misses of the default allowed count, so the rope
        // ends in the empty noose.
        Panel2->setState(0, AllowedMisses(kDefaultAllowedIndex));
        return;
    }
    Panel2->setState(m_board.at(i).misses, m_board.at(i).allowed);
}

// Typing b after a leaves "ab"; right(1) keeps "b" and the box shows "B". setText does not emit
// textEdited, so this slot does not call itself again.
void TSibenicka::EditHEdited(const QString& text)
{
    // One capital at a time: the last key typed wins.
    EditH->setText(text.right(1).toUpper());
}

void TSibenicka::OdosliClick()
{
    // A hidden box means the current puzzle is finished.
    if (EditH->isHidden() || EditH->text().isEmpty())
        return;
    // Only the first byte of the Windows-1250 encoding is guessed. The box is cleared before the
    // guess so the next letter can be typed straight away.
    const QByteArray letter = toCp1250(EditH->text().left(1).toUpper());
    EditH->clear();
    if (!letter.isEmpty())
        SkusPismeno(letter.at(0));
}

void TSibenicka::SkusPismeno(char c)
{
    const int i = currentPuzzle();
    // GuessBoard::guess would leave a finished puzzle alone anyway; returning here also skips the
    // report and the screen updates.
    if (i < 0 || m_board.at(i).finished())
        return;
    const GuessBoard::Guess g = m_board.guess(i, c);
    // An empty report means the setter has left, so nothing is sent.
    if (!g.report.isEmpty())
        context().QueuePacket(Msg::Sibenica, PayloadWriter().WriteStr(g.report).take());
    const Puzzle& p = m_board.at(i);
    // A hit changes only the mask and a miss only the count, so only that side is redrawn.
    if (g.hit)
        showMask(p.mask);
    else
        KresliObesenca();
    // The end is announced only after the report has been queued and the screen updated.
    if (p.solved()) {
        EditH->hide();
        Odosli->setEnabled(false);
        context().prompts().message(savedText());
    } else if (p.hanged()) {
        EditH->hide();
        Odosli->setEnabled(false);
        context().prompts().message(lostText());
    }
}

void TSibenicka::StartBtnClick()
{
    ClientContext& ctx = context();
    const QStringList online = ctx.members().lines();
    // Fewer than two members on line means nobody else is there to play.
    if (online.size() < 2) {
        ctx.prompts().message(noPlayersText());
        return;
    }
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty()) {
        ctx.prompts().message(emptyFieldsText());
        return;
    }
    const QByteArray nick = ctx.nick();
    const QString answerText = Edit2->text().toUpper();
    const QByteArray answer = toCp1250(answerText);
    const int allowed = AllowedMisses(Omyly->checkedId());
    // The question goes out as nick, colon and question so guessers see who set it; the answer is
    // sent in capitals and the allowed count as a single byte.
    ctx.QueuePacket(Msg::SibenicaIni, PayloadWriter()
                                          .WriteStr(nick + ':' + toCp1250(Edit1->text()))
                                          .WriteStr(answer)
                                          .WriteByte(quint8(allowed))
                                          .take());

    // The answer now lives in the tooltip, and the field shows a hint to hover over it.
    Edit2->setToolTip(answerText);
    Edit2->setText(QStringLiteral("Zabudol si odpoveď ? Ukáž sem myškou."));
    QList<QByteArray> members;
    for (const QString& line : online)
        members.append(toCp1250(line));
    // The table gets the same capitalised answer the guessers receive, so the masks match, and it
    // leaves out the setter's own nick.
    m_table.start(answer, allowed, members, nick);
    Sibenici->setRowCount(int(m_table.rows().size()));
    for (int row = 0; row < m_table.rows().size(); ++row)
        setRowTexts(row);

    StartBtn->setText(QStringLiteral("Šibenička odoslaná"));
    // One puzzle per window: the button, fields and radio buttons are locked after sending.
    StartBtn->setEnabled(false);
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    for (QAbstractButton* b : Omyly->buttons())
        b->setEnabled(false);
    Sibenici->show();
    resize(kWidth, kSentHeight);
}

void TSibenicka::setRowTexts(int row)
{
    const SetterTable::Row& r = m_table.rows().at(row);
    const QString texts[] = {fromCp1250(r.nick), fromCp1250(r.mask), QString::number(r.misses)};
    for (int col = 0; col < 3; ++col) {
        // Items are created on the first fill only, and later calls just change their text. Column
        // 1 gets a bold monospace font so the mask's letters line up.
        QTableWidgetItem* item = Sibenici->item(row, col);
        if (!item) {
            item = new QTableWidgetItem;
            if (col == 1) {
                QFont f(QStringLiteral("DejaVu Sans Mono"));
                f.setPixelSize(15);
                f.setBold(true);
                item->setFont(f);
            }
            Sibenici->setItem(row, col, item);
        }
        item->setText(texts[col]);
    }
}

void TSibenicka::PrijmiTip(PayloadReader& r)
{
    QByteArray line;
    if (!r.ReadStr(line))
        return;
    // report returns -1 for an unknown nick or a guesser who is already done, and then no row is
    // touched.
    const int row = m_table.report(line);
    if (row >= 0)
        setRowTexts(row);
}

void TSibenicka::closeEvent(QCloseEvent* event)
{
    // m_reported keeps a second close from sending the reports twice.
    if (!m_reported) {
        m_reported = true;
        ClientContext& ctx = context();
        // The setter withdraws the puzzle from every row; a guesser reports each puzzle's outcome
        // to its setter.
        const QList<QByteArray> lines = m_role == Role::Setter ? m_table.withdrawals() : m_board.closingReports();
        for (const QByteArray& line : lines)
            ctx.QueuePacket(Msg::Sibenica, PayloadWriter().WriteStr(line).take());
    }
    // The base class handles the close itself once the reports are queued.
    TBasicChild::closeEvent(event);
}

} // namespace zorvan
