/*
 * Runs the chat window. Tab 0 is the main room; later tabs are groups and private talks the server
 * opened. Each tab is a ChatModel with its own tree view, and all share one descending flag. Typed
 * lines go through ChatInput and leave as Chat or ICQ packets; nothing is shown until DoChatu gets
 * the line back and routes it to the tab named by its caption. ICQChannel answers add and close
 * tabs, and m_tabs and the tab widget's pages stay at matching indexes.
 */
#include "chat_window.h"

#include "channel.h"
#include "chat_input.h"
#include "face_icons.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "shell/client_context.h"
#include "shell/main_form.h"
#include "shell/prompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorvan {

TChatD::TChatD(ClientContext& context, QWidget* parent) : TBasicChild(context, parent)
{
    setObjectName(QStringLiteral("TChatD"));
    setWindowTitle(QStringLiteral("Klábosy"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pages = new QTabWidget(body);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_pages, 1);

    auto* panel = new QWidget(body);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(29);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(2, 2, 2, 2);
    m_autoPosun = new QToolButton(panel);
    m_autoPosun->setObjectName(QStringLiteral("AutoPosun"));
    m_autoPosun->setCheckable(true);
    // Auto-scroll to new lines starts on; DoChatu reads this button for each received line.
    m_autoPosun->setChecked(true);
    m_autoPosun->setArrowType(Qt::DownArrow);
    m_autoPosun->setToolTip(
        QStringLiteral("Tlačidlom sa zapína/vypína automatické zobrazenie čerstvo prijatého príspevku"));
    m_edit = new QLineEdit(panel);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setText(invitationText());
    // The filter catches Enter and the F2..F9 smiley keys before the line edit gets them.
    m_edit->installEventFilter(this);
    bar->addWidget(m_autoPosun);
    bar->addWidget(m_edit, 1);
    layout->addWidget(panel);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("MenuKec"));
    m_menu->addAction(QStringLiteral("Nová &Verejná skupina"), this, &TChatD::AllSkupClick);
    m_menu->addAction(QStringLiteral("Nová &Utajená skupina"), this, &TChatD::Utajenskupina1Click);
    m_menu->addAction(QStringLiteral("Nový &Súkromný pokec"), this, &TChatD::Skromnpokec1Click);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("&Vypni kanál"), this, &TChatD::VypniKanalClick);
    connect(m_pages, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_pages->mapToGlobal(at)); });

    // Tab 0 has kind 0 and is never removed; every loop over groups starts at index 1.
    addTab(QStringLiteral("Verejné"));
    setWidget(body);
    resize(300, 200);
}

void TChatD::addTab(const QString& caption, int kind)
{
    Tab tab;
    tab.caption = caption;
    tab.kind = kind;
    // Every model gets the window's m_order, which is how one header click reverses all tabs.
    tab.model = new ChatModel(m_order, this);
    tab.model->setRoleProvider([](const ChatLine& line, int column, int role) -> QVariant {
        if (role == Qt::DecorationRole && column == ChatModel::ColumnText)
            return Ksichtiky::icon(line.face);
        if (role == Qt::ForegroundRole && line.isPrivate)
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    });
    tab.view = new QTreeView;
    tab.view->setObjectName(m_tabs.isEmpty() ? QStringLiteral("Chatik")
                                             : QStringLiteral("Chatik%1").arg(m_tabs.size()));
    tab.view->setModel(tab.model);
    tab.view->setRootIsDecorated(false);
    tab.view->setUniformRowHeights(true);
    tab.view->setItemsExpandable(false);
    tab.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tab.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab.view->setSelectionMode(QAbstractItemView::SingleSelection);
    tab.view->setIconSize(QSize(16, 16));
    tab.view->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = tab.view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ChatModel::ColumnText, QHeaderView::Stretch);
    header->setSectionResizeMode(ChatModel::ColumnTime, QHeaderView::Fixed);
    header->resizeSection(ChatModel::ColumnTime, 120);
    header->setSectionsClickable(true);
    // A new tab copies the main room's column; its direction already comes from the shared flag.
    if (!m_tabs.isEmpty())
        tab.model->setSortType(m_tabs.first().model->sortType());
    ChatModel* model = tab.model;
    connect(header, &QHeaderView::sectionClicked, model,
            [model](int column) { model->ChatikColumnClick(column); });
    QTreeView* view = tab.view;
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { popupLineMenu(view, at); });
    m_tabs.append(tab);
    // A single '&' would be taken as a mnemonic marker and vanish from the caption, so each one is
    // doubled.
    m_pages->addTab(tab.view, QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QMenu* TChatD::lineMenu(QTreeView* view, const QPoint& at)
{
    // Only the latest line menu is kept; the previous one is freed on the next right-click.
    delete m_lineMenu;
    m_lineMenu = nullptr;
    const QModelIndex index = view->indexAt(at);
    const auto* model = qobject_cast<const ChatModel*>(view->model());
    const QByteArray sender =
        index.isValid() && model ? MuteList::senderOf(toCp1250(model->line(index.row()).text)) : QByteArray();
    // A click off any line, a line with no readable sender, the member's own line, or a mute list
    // with no file path gets the plain channel menu.
    if (sender.isEmpty() || sender == context().nick() || context().muteList().path().isEmpty())
        return m_menu;
    // The channel menu with one more item for the member who wrote the line.
    m_lineMenu = new QMenu(this);
    m_lineMenu->setObjectName(QStringLiteral("MenuRiadok"));
    // The actions stay owned by MenuKec, so deleting m_lineMenu later leaves them in place.
    m_lineMenu->addActions(m_menu->actions());
    m_lineMenu->addSeparator();
    QAction* ignore = m_lineMenu->addAction(QStringLiteral("&Ignorovať ") + fromCp1250(sender));
    ignore->setObjectName(QStringLiteral("Ignorovat"));
    connect(ignore, &QAction::triggered, this, [this, sender] { Ignorovat(sender); });
    return m_lineMenu;
}

void TChatD::popupLineMenu(QTreeView* view, const QPoint& at)
{
    lineMenu(view, at)->popup(view->viewport()->mapToGlobal(at));
}

bool TChatD::Ignorovat(const QByteArray& nick)
{
    MuteList& mute = context().muteList();
    if (!mute.add(nick))
        return false;
    if (!mute.save()) {
        // The add is undone, so the nick is not muted when the choice could not be kept.
        mute.remove(nick);
        context().prompts().message(QStringLiteral("Zoznam ignorovaných členov sa nepodarilo uložiť"));
        return false;
    }
    // What was already shown from this member goes too.
    for (const Tab& tab : std::as_const(m_tabs))
        tab.model->removeLinesIf(
            [&](const ChatLine& line) { return mute.contains(MuteList::senderOf(toCp1250(line.text))); });
    return true;
}

void TChatD::DoChatu(PayloadReader& reader, bool isPrivate)
{
    QByteArray raw;
    QString time;
    qint16 face = -1;
    if (!reader.ReadStr(raw))
        return;
    const ChatInput::Received line = ChatInput::split(raw);
    // A line with no caption goes to the main room. A captioned line is matched only against tabs
    // from 1 on, so it never lands in tab 0.
    int target = 0;
    if (line.forTab) {
        target = -1;
        const QString caption = fromCp1250(line.caption);
        for (int i = 1; i < m_tabs.size() && target < 0; ++i)
            if (m_tabs.at(i).caption == caption)
                target = i;
    }
    // || evaluates left to right, so the time and face are read before target is tested.
    if (!reader.ReadDateTime(time) || !reader.ReadInt16(face) || target < 0)
        return; // a line for a tab this member does not have is consumed and dropped
    if (context().muteList().contains(MuteList::senderOf(line.text)))
        return; // the member chose not to see this sender's lines
    const Tab& tab = m_tabs.at(target);
    const int row = tab.model->addLine(fromCp1250(line.text), time, face, isPrivate);
    const QModelIndex index = tab.model->index(row, 0);
    if (m_autoPosun->isChecked()) {
        tab.view->setCurrentIndex(index);
        tab.view->scrollTo(index);
        return;
    }
    // The new line is selected, but the list stays where the member is reading.
    QScrollBar* bar = tab.view->verticalScrollBar();
    const int keep = bar->value();
    const bool autoScroll = tab.view->hasAutoScroll();
    // With autoScroll on, setCurrentIndex would scroll to the new row. So it is switched off
    // around the call, and the scroll bar is put back in case the inserted row shifted the
    // contents.
    tab.view->setAutoScroll(false);
    tab.view->setCurrentIndex(index);
    tab.view->setAutoScroll(autoScroll);
    bar->setValue(keep);
}

QString TChatD::invitationText()
{
    return QStringLiteral("Sem napíš, čo máš na srdci a stlač ENTER");
}

void TChatD::ICQChannel(int code, const QString& name)
{
    if (code >= 1 && code <= 3) {
        // The answer to a rejoin: the tab is there already, with its lines.
        if (m_rejoining.removeOne(name)) {
            for (int i = 1; i < m_tabs.size(); ++i)
                if (m_tabs.at(i).caption == name)
                    return;
        }
        // The code is kept as the tab's kind, which connectionResumed later sends back.
        addTab(name, code);
    } else if (code == 4)
        ZavriKanal(name);
}

QByteArray TChatD::partnerOf(const QString& caption) const
{
    const QByteArray raw = toCp1250(caption);
    const QByteArray own = context().nick();
    // Nicks are tried in the order asked. The first one other than the member's own that appears
    // anywhere in the caption bytes wins.
    for (const QByteArray& nick : m_partners)
        if (nick != own && raw.contains(nick))
            return nick;
    return {};
}

void TChatD::connectionResumed()
{
    // Names still pending from an earlier return are dropped; only this round's requests count.
    m_rejoining.clear();
    for (int i = 1; i < m_tabs.size(); ++i) {
        const Tab& tab = m_tabs.at(i);
        QByteArray request;
        // A group is asked for by its kind byte and caption. A private talk needs code 3 and the
        // partner's nick instead, and with no known partner it is skipped.
        if (tab.kind == 1 || tab.kind == 2)
            request = QByteArray(1, char(tab.kind)) + toCp1250(tab.caption);
        else if (const QByteArray partner = partnerOf(tab.caption); tab.kind == 3 && !partner.isEmpty())
            request = QByteArray(1, char(3)) + partner;
        if (request.isEmpty())
            continue;
        // The caption is recorded before the request is queued, so ICQChannel treats the answer as
        // a rejoin.
        m_rejoining.append(tab.caption);
        PayloadWriter w;
        w.WriteStr(request);
        context().QueuePacket(Msg::ICQChannel, w.take());
    }
}

void TChatD::ZavriKanal(const QString& caption)
{
    // Starting at 1 leaves the main room open whatever caption is asked for; only the first
    // matching tab goes.
    for (int i = 1; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).caption == caption) {
            const Tab tab = m_tabs.takeAt(i);
            // This is the same index as in m_tabs, since addTab appends to both together.
            m_pages->removeTab(i);
            delete tab.view;
            delete tab.model;
            return;
        }
    }
}

void TChatD::Edit1KeyDown()
{
    const int tab = m_pages->currentIndex();
    // With no current page, -1 and an empty caption are passed on.
    const auto out = ChatInput::Enter(m_edit->text(), tab, tab >= 0 ? m_tabs.at(tab).caption : QString(),
                                      context().nick());
    if (!out)
        return;
    if (out->type == Msg::ICQ) {
        PayloadWriter w;
        w.WriteStr(out->text);
        context().QueuePacket(Msg::ICQ, w.take());
    } else {
        PosliKlabos(out->text);
    }
    // The input is cleared once the line is queued, not when the server echoes it back.
    m_edit->clear();
    context().ChatBeepDue = false;
    if (TMainForm* form = context().mainForm())
        form->restartTimer3();
}

void TChatD::PosliKlabos(const QByteArray& line)
{
    PayloadWriter w;
    w.WriteStr(line);
    context().QueuePacket(Msg::Chat, w.take()); // the window's tag: ordinary lines go as Chat
}

bool TChatD::eventFilter(QObject* watched, QEvent* event)
{
    // A posted selectAll runs after the press has placed the caret, which would otherwise clear
    // the selection.
    if (watched == m_edit && event->type() == QEvent::FocusIn && m_edit->text() == invitationText()) {
        // The invitation goes as soon as the member types; after the click that gave the focus.
        QTimer::singleShot(0, m_edit, &QLineEdit::selectAll);
    }
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Edit1KeyDown();
            return true; // the Enter character is never inserted
        }
        const QString smiley = ChatInput::smiley(key->key());
        if (!smiley.isEmpty()) {
            QString text = m_edit->text();
            int caret = m_edit->cursorPosition();
            // Without a selection, the smiley goes in at the caret with length 0.
            const int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : caret;
            const int length = m_edit->hasSelectedText() ? int(m_edit->selectedText().size()) : 0;
            ChatInput::insertSmiley(text, caret, start, length, smiley);
            m_edit->setText(text);
            // setText moves the cursor to the end, so the caret from insertSmiley is set
            // afterwards.
            m_edit->setCursorPosition(caret);
            return true;
        }
    }
    return TBasicChild::eventFilter(watched, event);
}

void TChatD::askGroup(int kind)
{
    QString name;
    const QString title = kind == 1 ? QStringLiteral("Vytvoriť verejnú skupinu ...")
                                    : QStringLiteral("Vytvoriť utajenú skupinu ...");
    // A cancelled prompt sends nothing.
    if (!context().prompts().textInput(title, QStringLiteral("Názov skupiny :"), name))
        return;
    VytvorSkupinu(name, kind);
}

void TChatD::AllSkupClick()
{
    askGroup(1);
}
void TChatD::Utajenskupina1Click()
{
    askGroup(2);
}

void TChatD::VytvorSkupinu(const QString& name, int kind)
{
    QList<QString> captions;
    // Tab 0's caption is included, so a group named like the main room clashes.
    for (const Tab& tab : m_tabs)
        captions.append(tab.caption);
    switch (ChatInput::VytvorSkupinu(name, captions)) {
    case ChatInput::GroupCheck::Clash:
        context().prompts().message(ChatInput::clashText(name));
        return;
    case ChatInput::GroupCheck::Empty:
        context().prompts().message(ChatInput::emptyNameText());
        return;
    case ChatInput::GroupCheck::Ok:
        break;
    }
    PayloadWriter w;
    // This only sends the request; the tab appears when the server answers with ICQChannel.
    w.WriteStr(QByteArray(1, char(kind)) + toCp1250(name));
    context().QueuePacket(Msg::ICQChannel, w.take());
}

void TChatD::Skromnpokec1Click()
{
    QStringList names;
    const QString own = fromCp1250(context().nick());
    // The member's own nick is left out of the choices.
    for (const QString& nick : context().members().lines())
        if (nick != own)
            names.append(nick);
    if (names.isEmpty()) {
        context().prompts().message(QStringLiteral("Ľutujem, ale niet s kým pokecať"));
        return;
    }
    QString chosen;
    // VyberKanal has already queued the request. The nick is stored once so connectionResumed can
    // ask for this talk again.
    if (TChannel::VyberKanal(context(), this, 3, names, &chosen) && !m_partners.contains(toCp1250(chosen)))
        m_partners.append(toCp1250(chosen));
}

void TChatD::VypniKanalClick()
{
    QStringList captions;
    for (int i = 1; i < m_tabs.size(); ++i)
        captions.append(m_tabs.at(i).caption);
    if (captions.isEmpty()) {
        context().prompts().message(QStringLiteral("Ľutujem, ale hlavnú klábosiareň nie je možné vypnúť"));
        return;
    }
    QString chosen;
    if (TChannel::VyberKanal(context(), this, 4, captions, &chosen))
        ZavriKanal(chosen);
}

void TChatD::closeEvent(QCloseEvent* event)
{
    // The chat stays for the whole run; only the program's shutdown frees it.
    if (!context().ClosingAll) {
        // Ignoring the event keeps the window and its tabs alive; it is only minimized.
        event->ignore();
        showMinimized();
        return;
    }
    TBasicChild::closeEvent(event);
}

} // namespace zorvan
