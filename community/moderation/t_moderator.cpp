/*
 * Builds the moderator's console window and turns its current choices into outgoing packets. Lines
 * typed into the memo are filed as entries of the ListTexty tree. Picking an entry, a "Kam"
 * target, a "Komu" recipient set, a group name or a jingle re-runs UdalostClick, which applies the
 * Kam rule to the Komu radios and rebuilds the read-only preview in Edit1 from choice().
 * BtnOdosliClick reads the same choice, asks sending() for the packets and queues each one through
 * the context. Closing asks for confirmation unless the whole client is closing.
 */
#include "t_moderator.h"

#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvan {

using namespace moderation;

TModerator::TModerator(ClientContext& context, QWidget* parent) : TBasicChild(context, parent)
{
    setObjectName(QStringLiteral("TModerator"));
    setWindowTitle(QStringLiteral("Moderator"));

    auto* body = new QWidget(this);

    m_texty = new QTreeWidget(body);
    m_texty->setObjectName(QStringLiteral("ListTexty"));
    m_texty->setColumnCount(1);
    m_texty->setHeaderLabels({QStringLiteral("Texty")});
    m_texty->setRootIsDecorated(false);
    m_texty->setUniformRowHeights(true);
    // Both a click and a change of the current item re-run UdalostClick, so the preview also
    // follows arrow-key movement in the list.
    connect(m_texty, &QTreeWidget::itemClicked, this, [this] { UdalostClick(); });
    connect(m_texty, &QTreeWidget::currentItemChanged, this, [this] { UdalostClick(); });

    m_klienti = new QTreeView(body);
    m_klienti->setObjectName(QStringLiteral("ListKlienti"));
    // The view shows the context's members model, so its rows change whenever that model changes.
    m_klienti->setModel(&context.members());
    m_klienti->setRootIsDecorated(false);
    m_klienti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_klienti->setFixedWidth(150);
    connect(m_klienti, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { ListKlientiClick(index.data().toString()); });

    auto* label1 = new QLabel(QStringLiteral("Príprava textov :"), body);
    label1->setObjectName(QStringLiteral("Label1"));
    m_memo = new QPlainTextEdit(body);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setPlaceholderText(QStringLiteral("Jeden text na riadok"));
    auto* zarad = new QPushButton(QStringLiteral("Zaraď texty"), body);
    zarad->setObjectName(QStringLiteral("BtnZarad"));
    connect(zarad, &QPushButton::clicked, this, &TModerator::BtnZaradClick);
    auto* oprav = new QPushButton(QStringLiteral("Oprav texty"), body);
    oprav->setObjectName(QStringLiteral("BtnOprav"));
    connect(oprav, &QPushButton::clicked, this, &TModerator::BtnOpravClick);

    auto* komuBox = new QGroupBox(QStringLiteral(" Komu : "), body);
    komuBox->setObjectName(QStringLiteral("RadioKomu"));
    auto* komuColumn = new QVBoxLayout(komuBox);
    // Button ids are the indices into komuItems(); choice() and setKomu cast these ids to and from
    // Komu, so the item order must match the enum.
    m_komu = new QButtonGroup(this);
    const QStringList komu = komuItems();
    for (int i = 0; i < komu.size(); ++i) {
        auto* r = new QRadioButton(komu.at(i), komuBox);
        m_komu->addButton(r, i);
        komuColumn->addWidget(r);
    }
    // Checking button 0 at the start gives choice() and komuRule a valid id before the first
    // click.
    m_komu->button(0)->setChecked(true);
    connect(m_komu, &QButtonGroup::idClicked, this, [this] { RadioKomuClick(); });
    m_edit3 = new QLineEdit(body);
    m_edit3->setObjectName(QStringLiteral("Edit3"));
    m_edit3->setToolTip(QStringLiteral("Vybraní klienti: kliknutím na meno v zozname Klienti"));
    // textEdited fires only on typing, not on the setText in ListKlientiClick or the clear in
    // RadioKomuClick; those two call UdalostClick themselves.
    connect(m_edit3, &QLineEdit::textEdited, this, [this] { UdalostClick(); });
    komuColumn->addWidget(m_edit3);

    auto* kamBox = new QGroupBox(QStringLiteral(" Kam : "), body);
    kamBox->setObjectName(QStringLiteral("RadioKam"));
    auto* kamGrid = new QGridLayout(kamBox);
    m_kam = new QButtonGroup(this);
    const QStringList kam = kamItems();
    // Each button goes to row i % 3 and column i / 3, so i = 3 opens the second column at row 0;
    // row 3 stays free for Edit2 and the combo.
    for (int i = 0; i < kam.size(); ++i) {
        auto* r = new QRadioButton(kam.at(i), kamBox);
        m_kam->addButton(r, i);
        // Two columns, filled down first.
        kamGrid->addWidget(r, i % 3, i / 3);
    }
    m_kam->button(0)->setChecked(true);
    connect(m_kam, &QButtonGroup::idClicked, this, [this] { UdalostClick(); });
    m_edit2 = new QLineEdit(kamBox);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    m_edit2->setPlaceholderText(QStringLiteral("názov skupiny"));
    // textChanged, unlike Edit3's textEdited, also fires when the group name is set from code, so
    // the preview follows either way.
    connect(m_edit2, &QLineEdit::textChanged, this, [this] { UdalostClick(); });
    m_combo = new QComboBox(kamBox);
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_combo->addItems(jingleItems());
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { UdalostClick(); });
    kamGrid->addWidget(m_edit2, 3, 0);
    kamGrid->addWidget(m_combo, 3, 1);

    m_edit1 = new QLineEdit(body);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    // Edit1 only shows the preview that UdalostClick writes; it is cleared after a send.
    m_edit1->setReadOnly(true);
    m_odosli = new QPushButton(QStringLiteral("Odoslať"), body);
    m_odosli->setObjectName(QStringLiteral("BtnOdosli"));
    m_odosli->setDefault(true);
    connect(m_odosli, &QPushButton::clicked, this, &TModerator::BtnOdosliClick);
    auto* vyriesene = new QPushButton(QStringLiteral("Vyriešené"), body);
    vyriesene->setObjectName(QStringLiteral("Button2"));

    auto* prepare = new QVBoxLayout;
    prepare->addWidget(label1);
    prepare->addWidget(m_memo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(zarad);
    buttons->addWidget(oprav);
    prepare->addLayout(buttons);

    auto* choices = new QHBoxLayout;
    choices->addLayout(prepare, 3);
    choices->addWidget(komuBox, 2, Qt::AlignTop);
    choices->addWidget(kamBox, 3, Qt::AlignTop);

    auto* send = new QHBoxLayout;
    send->addWidget(m_edit1, 1);
    send->addWidget(m_odosli);
    send->addWidget(vyriesene);

    auto* left = new QVBoxLayout;
    left->addWidget(m_texty, 3);
    left->addLayout(choices, 2);
    left->addLayout(send);

    auto* all = new QHBoxLayout(body);
    all->setContentsMargins(6, 6, 6, 6);
    all->addLayout(left, 1);
    all->addSpacing(4);
    all->addWidget(m_klienti);
    setWidget(body);

    setMinimumSize(654, 464);
    resize(760, 520);
    // Applies the rule for the default Kam and fills the preview before the window is first shown.
    UdalostClick();
}

QString TModerator::closeQuestion()
{
    return QStringLiteral("Naozaj zavrieť Moderátora ?");
}

QStringList TModerator::texts() const
{
    QStringList out;
    for (int i = 0; i < m_texty->topLevelItemCount(); ++i)
        out.append(m_texty->topLevelItem(i)->text(0));
    return out;
}

QString TModerator::TextBezCisla(int index) const
{
    if (index < 0 || index >= m_texty->topLevelItemCount())
        return QString();
    return moderation::TextBezCisla(m_texty->topLevelItem(index)->text(0));
}

void TModerator::BtnZaradClick()
{
    // fileTexts returns the whole new list; only entries past the current count are added, so
    // existing items and the selection stay. With 3 items and 5 returned, items 3 and 4 are added.
    const QStringList all = fileTexts(texts(), m_memo->toPlainText());
    for (int i = m_texty->topLevelItemCount(); i < all.size(); ++i)
        new QTreeWidgetItem(m_texty, QStringList{all.at(i)});
    m_memo->clear();
}

void TModerator::BtnOpravClick()
{
    // editTexts puts the filed texts back into the memo for editing; the list is then emptied, so
    // BtnZaradClick must file them again.
    m_memo->setPlainText(editTexts(m_memo->toPlainText(), texts()));
    m_texty->clear();
    // With the list empty there is no current item, so the preview is rebuilt with no text.
    UdalostClick();
}

void TModerator::setKam(Kam kam)
{
    // An id with no button leaves the checked radio as it was, but the preview is still refreshed.
    if (QAbstractButton* b = m_kam->button(int(kam)))
        b->setChecked(true);
    UdalostClick();
}

void TModerator::setKomu(Komu komu)
{
    if (QAbstractButton* b = m_komu->button(int(komu)))
        b->setChecked(true);
    // Goes through RadioKomuClick so Edit3 is cleared exactly as on a user's click.
    RadioKomuClick();
}

QString TModerator::selectedMember() const
{
    const QModelIndex current = m_klienti->currentIndex();
    // A view can keep a current index after its selection is cleared, so only a current row that
    // is also selected counts as a chosen member.
    if (!current.isValid() || !m_klienti->selectionModel()->isSelected(current))
        return QString();
    return current.data().toString();
}

ConsoleChoice TModerator::choice() const
{
    ConsoleChoice c;
    // checkedId() is -1 when no button is checked; qMax turns that into the first item.
    c.kam = Kam(qMax(0, m_kam->checkedId()));
    c.komu = Komu(qMax(0, m_komu->checkedId()));
    c.edit3 = m_edit3->text();
    c.group = m_edit2->text();
    c.jingle = m_combo->currentText();
    c.member = selectedMember();
    // indexOfTopLevelItem gives -1 for no current item, which TextBezCisla maps to an empty
    // string.
    c.text = TextBezCisla(m_texty->indexOfTopLevelItem(m_texty->currentItem()));
    c.nick = context().nick();
    return c;
}

void TModerator::UdalostClick()
{
    // When the Kam forbids a free Komu choice, the forced button is checked before the preview is
    // built, so choice() already reads the forced value.
    const KomuRule rule = komuRule(Kam(qMax(0, m_kam->checkedId())));
    if (!rule.enabled)
        m_komu->button(int(rule.forced))->setChecked(true);
    for (QAbstractButton* b : m_komu->buttons())
        b->setEnabled(rule.enabled);
    m_edit1->setText(preview(choice()));
}

void TModerator::RadioKomuClick()
{
    m_edit3->clear();
    UdalostClick();
}

void TModerator::ListKlientiClick(const QString& member)
{
    if (member.isEmpty())
        return;
    // Each name is appended with QChar(5) after it; clicking the same member twice adds the name
    // twice.
    m_edit3->setText(m_edit3->text() + member + QChar(5));
    UdalostClick();
}

void TModerator::BtnOdosliClick()
{
    const ConsoleChoice c = choice();
    const QList<Outgoing> packets = sending(c);
    // An empty packet list means nothing to send; the preview in Edit1 stays as it was.
    if (packets.isEmpty())
        return;
    for (const Outgoing& o : packets)
        context().QueuePacket(o.type, PayloadWriter().WriteStr(o.line).take());
    m_edit1->clear();
}

void TModerator::closeEvent(QCloseEvent* event)
{
    // With ClosingAll set no question is asked, so a whole-client shutdown is not held up;
    // answering no keeps the console open but minimized.
    if (context().ClosingAll || context().prompts().question(closeQuestion())) {
        TBasicChild::closeEvent(event);
        return;
    }
    event->ignore();
    showMinimized();
}

} // namespace zorvan
