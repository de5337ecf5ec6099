/*
 * Implements the quiz's options dialog, which switches between a narrow options layout and a wide
 * question editor. FormShow resets the radio choices according to the member's rights. Accepting
 * sends a Milionar request built from those choices and the checked categories; choosing the
 * editor keeps the dialog open in its editor layout instead of closing it. The category tree
 * arrives through NacitajRubriky and is mirrored into a QTreeWidget whose items m_items indexes by
 * node number; the question list arrives through NacitajUlohy. The m_filling flag marks changes
 * made by code, so the item signals they fire are not taken as user clicks.
 */
#include "t_milion_dlg.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "quiz_request.h"
#include "shell/client_context.h"
#include "shell/prompts.h"
#include "t_milion_mod.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvan {

namespace {

// Lower bound for the options layout's width; setEditorLayout widens it when the first group needs
// more.
constexpr int kOptionsWidth = 322;
constexpr int kEditorWidth = 750;

// Button ids are the items' indexes, which checkedId returns and the request code reads as choice,
// source and level numbers.
QGroupBox* radioGroup(QWidget* parent, const QString& title, const QStringList& items, QButtonGroup*& group)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(2);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return box;
}

void uncheck(QButtonGroup* group)
{
    // An exclusive group will not let its checked button go unchecked, so exclusivity is lifted
    // while clearing and restored afterwards.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

} // namespace

TMilionDlg::TMilionDlg(ClientContext& context, QuizPanels& panels, QWidget* parent)
    : QDialog(parent), m_context(context), m_panels(panels)
{
    setObjectName(QStringLiteral("TMilionDlg"));
    setWindowTitle(QStringLiteral("Varizarer - možnosti"));

    RadioCin = radioGroup(this, QStringLiteral("Čo chceš urobiť ? "),
                          {QStringLiteral("Sám sa zahrať varizarera"),
                           QStringLiteral("Zadať varizarera ostatným pripojeným klientom"),
                           QStringLiteral("Zadať nové otázky do varizarera")},
                          cin);
    RadioCin->setObjectName(QStringLiteral("RadioCin"));
    RadioDotaz = radioGroup(this, QStringLiteral("Aké otázky môžu byť vybrané ? "),
                            {QStringLiteral("Všetky"), QStringLiteral("Len overené"), QStringLiteral("Len moje vlastné")},
                            dotaz);
    RadioDotaz->setObjectName(QStringLiteral("RadioDotaz"));
    RadioLevel = radioGroup(this, QStringLiteral("Obtiažnosť"),
                            {QStringLiteral("Laici"), QStringLiteral("Študujúci"), QStringLiteral("Odborníci")}, level);
    RadioLevel->setObjectName(QStringLiteral("RadioLevel"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumHeight(197);
    // A click toggles the node's selection; a change of current item only fills the category
    // field.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });

    OKBtn = new QPushButton(QStringLiteral("Odošli žiadosť"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Zrušiť"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Both buttons end in done(), which decides whether the dialog really closes.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // --- the editor panel -----------------------------------------------------------------
    editorPanel = new QWidget(this);
    editorPanel->setObjectName(QStringLiteral("editorPanel"));
    auto* ed = new QVBoxLayout(editorPanel);
    ed->setContentsMargins(0, 0, 0, 0);

    auto* rubrika = new QHBoxLayout;
    auto* label11 = new QLabel(QStringLiteral("Rubrika :"), editorPanel);
    EditRubrik = new QLineEdit(editorPanel);
    EditRubrik->setObjectName(QStringLiteral("EditRubrik"));
    Button2 = new QPushButton(QStringLiteral("Nová rubrika"), editorPanel);
    Button2->setObjectName(QStringLiteral("Button2"));
    label11->setBuddy(EditRubrik);
    rubrika->addWidget(label11);
    rubrika->addWidget(EditRubrik, 1);
    rubrika->addWidget(Button2);
    ed->addLayout(rubrika);

    auto* otazka = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Otázka :"), editorPanel);
    EditOtaz = new QLineEdit(editorPanel);
    EditOtaz->setObjectName(QStringLiteral("EditOtaz"));
    EditOtaz->setMaxLength(90);
    otazka->addWidget(label1);
    otazka->addWidget(EditOtaz, 1);
    ed->addLayout(otazka);

    RadioOdpoved = new QGroupBox(QStringLiteral(" Odpovede : "), editorPanel);
    RadioOdpoved->setObjectName(QStringLiteral("RadioOdpoved"));
    odpoved = new QButtonGroup(RadioOdpoved);
    auto* grid = new QGridLayout(RadioOdpoved);
    // Items "A:", "C:", "B:", "D:" in two columns: A and B on the first row, C and D below.
    const char* const letters[] = {"A:", "C:", "B:", "D:"};
    const int numbers[] = {1, 3, 2, 4};
    for (int item = 0; item < 4; ++item) {
        auto* b = new QRadioButton(QString::fromLatin1(letters[item]), RadioOdpoved);
        b->setObjectName(QStringLiteral("RadioOdpoved%1").arg(item));
        // Button ids are the answer numbers 1..4, so odpoved->checkedId() is directly the correct
        // answer.
        odpoved->addButton(b, numbers[item]);
        const int row = item % 2;
        const int column = item / 2;
        grid->addWidget(b, row, column * 2);
        auto* edit = new QLineEdit(RadioOdpoved);
        edit->setObjectName(QStringLiteral("Edit%1").arg(numbers[item] + 1));
        edit->setMaxLength(30);
        grid->addWidget(edit, row, column * 2 + 1);
        // answers[] is indexed by answer number minus one, so it runs A to D whatever the grid
        // order.
        answers[numbers[item] - 1] = edit;
    }
    ed->addWidget(RadioOdpoved);

    auto* filing = new QHBoxLayout;
    RadioZarad = radioGroup(editorPanel, QStringLiteral(" Zaradiť medzi : "),
                            {QStringLiteral("Verejné"), QStringLiteral("Súkromné"), QStringLiteral("Overené")}, zarad);
    // zarad's ids 0, 1, 2 equal Filing Public, Private, Verified, and BtnNewUlohaClick casts them
    // directly.
    RadioZarad->setObjectName(QStringLiteral("RadioZarad"));
    filing->addWidget(RadioZarad);
    auto* levels = new QGroupBox(QStringLiteral(" Obtiažnosť : "), editorPanel);
    auto* lg = new QGridLayout(levels);
    lg->addWidget(new QLabel(QStringLiteral("Číslo otázky :"), levels), 0, 1);
    const QString captions[] = {QStringLiteral("Laici :"), QStringLiteral("Študujúci :"), QStringLiteral("Odborníci :")};
    for (int i = 0; i < 3; ++i) {
        lg->addWidget(new QLabel(captions[i], levels), i + 1, 0);
        SpinEdit[i] = new QSpinBox(levels);
        SpinEdit[i]->setObjectName(QStringLiteral("SpinEdit%1").arg(i + 1));
        // 0 means not set, which CheckNewQuestion rejects.
        SpinEdit[i]->setRange(0, 15);
        lg->addWidget(SpinEdit[i], i + 1, 1);
    }
    filing->addWidget(levels, 1);
    ed->addLayout(filing);

    BtnNewUloha = new QPushButton(QStringLiteral("Odošli úlohu"), editorPanel);
    BtnNewUloha->setObjectName(QStringLiteral("BtnNewUloha"));
    auto* send = new QHBoxLayout;
    send->addStretch();
    send->addWidget(BtnNewUloha);
    ed->addLayout(send);

    CheckListBox1 = new QListWidget(editorPanel);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // Two rows of two boxes, all four readable without scrolling.
    CheckListBox1->setFlow(QListView::LeftToRight);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setGridSize(QSize(150, 22));
    CheckListBox1->setFixedHeight(50);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Box i stands for source bit MyPublic << i, so in this order the boxes are 4, 8, 16 and 32.
    for (const QString& s : {QStringLiteral("Moje verejné"), QStringLiteral("Moje súkromné"),
                             QStringLiteral("Ostatné nové"), QStringLiteral("Ostatné overené")}) {
        auto* item = new QListWidgetItem(s, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
        // Only user toggles resend the request; setBoxes raises m_filling so its own changes do
        // not.
        if (!m_filling)
            CheckListBox1Click();
    });
    ed->addWidget(CheckListBox1);

    ListView1 = new QTreeWidget(editorPanel);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setAlternatingRowColors(true);
    ListView1->setHeaderLabels({QStringLiteral("Autor"), QStringLiteral("Obtiažnosť"), QStringLiteral("Otázka"),
                                QStringLiteral("Odpoveď"), QStringLiteral("Ostatné možnosti")});
    ListView1->setColumnWidth(0, 90);
    ListView1->setColumnWidth(1, 100);
    ListView1->setColumnWidth(2, 250);
    ListView1->setColumnWidth(3, 130);
    ListView1->header()->setStretchLastSection(true);
    ed->addWidget(ListView1, 1);

    connect(Button2, &QPushButton::clicked, this, &TMilionDlg::Button2Click);
    connect(BtnNewUloha, &QPushButton::clicked, this, &TMilionDlg::BtnNewUlohaClick);

    // --- the whole dialog ----------------------------------------------------------------
    auto* left = new QVBoxLayout;
    left->addWidget(RadioCin);
    auto* pair = new QHBoxLayout;
    pair->addWidget(RadioDotaz);
    pair->addWidget(RadioLevel);
    left->addLayout(pair);
    left->addWidget(TreeView1, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(editorPanel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* root = new QVBoxLayout(this);
    root->addLayout(columns, 1);
    root->addLayout(buttons);

    // The tree widget is filled from m_tree and the dialog starts in its options layout before it
    // is first shown.
    buildTreeView();
    setEditorLayout(false);
}

void TMilionDlg::FormShow()
{
    // Rights bit 1 unlocks moderating, the editor and the "all" and "own" question choices; bit 4
    // unlocks filing among verified questions.
    const quint8 rights = m_context.MemberRecord.rights();
    const bool author = rights & 1;
    cin->button(1)->setEnabled(author);
    cin->button(2)->setEnabled(author);
    dotaz->button(0)->setEnabled(author);
    dotaz->button(2)->setEnabled(author);
    zarad->button(2)->setEnabled(rights & 4);
    // The defaults, play alone, verified only and the middle level, are all buttons FormShow never
    // disables.
    cin->button(0)->setChecked(true);
    dotaz->button(1)->setChecked(true);
    level->button(1)->setChecked(true);
    setEditorLayout(false);
}

void TMilionDlg::setEditorLayout(bool editor)
{
    m_editor = editor;
    RadioCin->setVisible(!editor);
    RadioDotaz->setVisible(!editor);
    RadioLevel->setVisible(!editor);
    editorPanel->setVisible(editor);
    TreeView1->setMinimumHeight(editor ? 292 : 197);
    TreeView1->setMinimumWidth(editor ? 220 : 0);
    TreeView1->setMaximumWidth(editor ? 220 : QWIDGETSIZE_MAX);
    // Wide enough for the longest choice in the member's font, never narrower than the layout.
    const int options = qMax(kOptionsWidth, RadioCin->sizeHint().width() + 24);
    setFixedWidth(editor ? qMax(kEditorWidth, options) : options);
    setMinimumHeight(editor ? 560 : 0);
    adjustSize();
    // adjustSize may leave the editor too short, so its height is raised to at least 600.
    if (editor)
        resize(kEditorWidth, qMax(height(), 600));
}

void TMilionDlg::buildTreeView()
{
    // clear() and setCheckState fire item signals; m_filling makes TreeView1Change ignore them.
    m_filling = true;
    TreeView1->clear();
    m_items.clear();
    // m_items is indexed by node number, so it is sized to the tree first and filled as the
    // recursion visits nodes.
    m_items.resize(m_tree.size(), nullptr);
    std::function<void(int, QTreeWidgetItem*)> add = [&](int node, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        item->setText(0, m_tree.node(node).name);
        item->setData(0, Qt::UserRole, node);
        // The box shows the state; a click anywhere on the item toggles it with its subtree.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_items[node] = item;
        for (int child : m_tree.sortedChildren(node))
            add(child, item);
    };
    add(quiz::CategoryTree::kRoot, nullptr);
    // Check states are set in a second pass, once all items exist; only Selected shows checked,
    // every other state unchecked.
    for (int i = 0; i < m_tree.size(); ++i)
        m_items[i]->setCheckState(0, m_tree.node(i).state == quiz::CategoryTree::Selected ? Qt::Checked : Qt::Unchecked);
    TreeView1->expandAll();
    m_filling = false;
}

QTreeWidgetItem* TMilionDlg::itemOf(int node) const
{
    // Numbers outside the item table give null instead of an out-of-range access.
    return node >= 0 && node < m_items.size() ? m_items.at(node) : nullptr;
}

void TMilionDlg::NacitajRubriky(QByteArrayView payload)
{
    m_tree.NacitajRubriky(payload);
    buildTreeView();
}

void TMilionDlg::TreeView1Click(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Every box is refreshed from m_tree, not just the clicked one, because toggle can change the
    // states of other nodes.
    m_tree.toggle(item->data(0, Qt::UserRole).toInt());
    for (int i = 0; i < m_tree.size(); ++i)
        m_items[i]->setCheckState(0, m_tree.node(i).state == quiz::CategoryTree::Selected ? Qt::Checked : Qt::Unchecked);
}

void TMilionDlg::TreeView1Change()
{
    QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item || m_filling)
        return;
    // The node's name path goes into the category field, which BtnNewUlohaClick later resolves
    // back to an id path.
    EditRubrik->setText(m_tree.namePath(item->data(0, Qt::UserRole).toInt()));
}

int TMilionDlg::sourcesFromBoxes() const
{
    int sources = 0;
    // With only the second and fourth boxes checked this returns 8 | 32 = 40.
    for (int i = 0; i < 4; ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            sources |= quiz::MyPublic << i;
    return sources;
}

void TMilionDlg::setBoxes(int sources)
{
    m_filling = true;
    for (int i = 0; i < 4; ++i)
        CheckListBox1->item(i)->setCheckState((sources & (quiz::MyPublic << i)) ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

void TMilionDlg::PosliZiadost()
{
    int sources = 0;
    // In the editor the sources come from the four boxes; otherwise they come from the radio
    // choice, and the boxes are set to match so the editor opens with the same sources.
    if (m_editor) {
        sources = sourcesFromBoxes();
    } else {
        // qMax(0, ...) turns "nothing checked" (-1) into index 0.
        sources = quiz::SourcesOfChoice(qMax(0, dotaz->checkedId()));
        setBoxes(sources);
    }
    // The editor layout always requests question editing, whatever cin shows.
    const int choice = m_editor ? quiz::EditQuestions : qMax(0, cin->checkedId());
    const quint8 flags = quiz::RequestFlags(sources, choice, qMax(0, level->checkedId()));
    int panel = 0;
    if (choice == quiz::Moderate) {
        // A negative number means no further panel can be opened; nothing is then sent.
        panel = m_panels.nextNumber();
        if (panel < 0) {
            m_context.prompts().message(QStringLiteral("Ďalší panel moderátora už nie je možné otvoriť."));
            return;
        }
    }
    const QByteArray request = quiz::BuildRequest(flags, quint8(panel), m_tree.requestPaths());
    // The panel is opened and listed with its request before the request is queued.
    if (choice == quiz::Moderate && openPanel)
        openPanel(panel, request);
    m_context.QueuePacket(Msg::Milionar, request);
}

void TMilionDlg::done(int result)
{
    if (result == QDialog::Accepted) {
        // Choosing the editor sends its request and keeps the dialog open in the editor layout;
        // accepting again while in the editor resends and still stays open.
        const bool toEditor = m_editor || cin->checkedId() == quiz::EditQuestions;
        PosliZiadost();
        if (toEditor) {
            if (!m_editor)
                setEditorLayout(true);
            return;
        }
    } else {
        // Cancel clears the category tree and the question list before closing.
        m_tree.clear();
        buildTreeView();
        ListView1->clear();
    }
    // Every real close restores the options layout, so the next show starts narrow.
    setEditorLayout(false);
    QDialog::done(result);
}

void TMilionDlg::CheckListBox1Click()
{
    // A changed source box resends the request only while the editor is shown.
    if (m_editor)
        PosliZiadost();
}

void TMilionDlg::NacitajUlohy(QByteArrayView payload)
{
    ListView1->clear();
    // The list is rebuilt from scratch; an unusable payload leaves it empty.
    for (const quiz::ListedQuestion& q : quiz::ReadQuestionList(payload)) {
        auto* item = new QTreeWidgetItem(ListView1, {q.author, q.level, q.question, q.answer, q.others});
        item->setToolTip(2, q.question);
    }
}

void TMilionDlg::Button2Click()
{
    // One MilionIni packet for each string newCategoryStrings returns for the typed path.
    for (const QByteArray& line : m_tree.newCategoryStrings(EditRubrik->text())) {
        PayloadWriter w;
        w.WriteStr(line);
        m_context.QueuePacket(Msg::MilionIni, w.take());
    }
}

void TMilionDlg::BtnNewUlohaClick()
{
    // The typed category must resolve to an id path before any other field is checked.
    const auto path = m_tree.resolve(EditRubrik->text());
    if (!path) {
        m_context.prompts().message(
            QStringLiteral("Chybne zadaná rubrika encyklopédie !!! Úlohu nie je možné odoslať."));
        return;
    }
    quiz::NewQuestion q;
    q.question = EditOtaz->text();
    for (int i = 0; i < 4; ++i)
        q.answers[i] = answers[i]->text();
    // Unchecked groups give -1, which becomes answer 0 and Filing::None, both rejected by
    // CheckNewQuestion.
    q.correct = qMax(0, odpoved->checkedId());
    q.filing = zarad->checkedId() < 0 ? quiz::Filing::None : quiz::Filing(zarad->checkedId());
    for (int i = 0; i < 3; ++i)
        q.ladder[i] = SpinEdit[i]->value();
    const QString problem = quiz::CheckNewQuestion(q, *path);
    if (!problem.isEmpty()) {
        m_context.prompts().message(problem);
        return;
    }
    // Off line the packet is dropped (and the shell says so): the member keeps what he wrote.
    const bool reaches = m_context.session().sessionCount() > 0;
    PayloadWriter w;
    w.WriteStr(quiz::BuildNewQuestion(q, *path, m_context.nick()));
    m_context.QueuePacket(Msg::MilionUlohy, w.take());
    if (!reaches)
        return;
    // Resends the current request so the question list can be fetched again, then empties the form
    // for the next question.
    PosliZiadost();
    EditOtaz->clear();
    for (QLineEdit* e : answers)
        e->clear();
    EditRubrik->clear();
    uncheck(odpoved);
    uncheck(zarad);
    for (QSpinBox* s : SpinEdit)
        s->setValue(0);
}

} // namespace zorvan
