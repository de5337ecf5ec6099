/*
 * A mail window with four folder tabs. Each tab is a three-column list, and below the tabs are a
 * read-only pane for the chosen message and a row of new, reply and delete buttons. MailStore
 * holds the folders, the current folder, the selection and the sort order. The window only mirrors
 * the store: it rebuilds lists from it and reports tab changes, selections and header clicks back
 * to it. Server updates come in through PrijmiZmeny and UlozSukromnu, and letters leave through
 * send. Window activation, clicks, shows and resizes go through mailSeen to clear the new-mail
 * flag.
 */
#include "posta.h"

#include "face_icons.h"
#include "mail_outbox.h"
#include "new_prisp.h"
#include "prispevok.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "shell/client_context.h"
#include "shell/main_form.h"
#include "shell/prompts.h"
#include "common/zobraz_riadok.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvan {

namespace {

// Own mail belongs to the member logged in; logged out the window shows the public folders only.
QString privatePath(const ClientContext& c)
{
    // An empty nick directory also counts as no private folder, so the store gets an empty path
    // rather than a bare file name relative to the working directory.
    const QString dir = c.loggedIn() ? c.nickDir() : QString();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("postic.dat"));
}

std::unique_ptr<MailStore> makeStore(ClientContext& c)
{
    auto store = std::make_unique<MailStore>(c.nick(), privatePath(c),
                                             QDir(c.ProgramDir()).filePath(QStringLiteral("postc.dat")),
                                             QDir(c.ProgramDir()).filePath(QStringLiteral("temp.dat")));
    // The store keeps a pointer to the context's NewMail flag, so whatever the store writes there
    // is seen by the context without a call through this window.
    store->setNewMailFlag(&c.NewMail);
    return store;
}

} // namespace

QString TPosta::deleteFailedText()
{
    return QStringLiteral("Správu sa nepodarilo odstrániť. Tvoja pošta zostala bez zmeny.");
}

QString TPosta::saveFailedText()
{
    return QStringLiteral("Poštu sa nepodarilo uložiť na disk.");
}

TPosta::TPosta(ClientContext& context, QWidget* parent)
    : TZVN(context, parent), m_store(makeStore(context))
{
    setObjectName(QStringLiteral("TPosta"));
    setWindowTitle(QStringLiteral("Pošta ZorMail"));

    auto* body = new QWidget;
    // The body, every list viewport and the memo viewport are filtered so that a press anywhere in
    // them reaches eventFilter. Presses taken by child widgets would not reach event.
    body->installEventFilter(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* splitter = new QSplitter(Qt::Vertical, body);
    // The three arrays are indexed by folder number, so they must follow the store's folder order.
    // Tab i, list i and m_lists[i] all refer to the same folder.
    const char* tabNames[MailStore::kFolders] = {"Priania", "Staznosti", "Forum", "MojaPosta"};
    const char* listNames[MailStore::kFolders] = {"ListViewP", "ListViewS", "ListViewF", "ListViewI"};
    const QString captions[MailStore::kFolders] = {QStringLiteral("Kniha prianí"),
                                                   QStringLiteral("Sťažnosti"), QStringLiteral("Fórum"),
                                                   QStringLiteral("Moja pošta")};
    for (int i = 0; i < MailStore::kFolders; ++i) {
        auto* list = new QTreeWidget;
        list->setObjectName(QString::fromLatin1(listNames[i]));
        list->setProperty("tabName", QString::fromLatin1(tabNames[i]));
        list->setColumnCount(3);
        list->setHeaderLabels({QStringLiteral("Od koho :"), QStringLiteral("Predmet správy :"),
                               QStringLiteral("Čas odoslania :")});
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setIconSize(QSize(16, 16));
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Interactive);
        header->resizeSection(0, 70);
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        header->setSectionResizeMode(2, QHeaderView::Fixed);
        header->resizeSection(2, 120);
        header->setSectionsClickable(true);
        connect(header, &QHeaderView::sectionClicked, this, &TPosta::PostaColumnClick);
        // A selection change counts only for the visible folder and only when the member made it.
        // While fillList runs, m_filling is set, so clearing and refilling a list never moves the
        // store's selection. The store gets the row, or -1 when nothing is selected. The message
        // is then shown without rebuilding the list being clicked in.
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, i] {
            if (m_filling || i != m_store->current())
                return;
            const QList<QTreeWidgetItem*> chosen = m_lists[i]->selectedItems();
            m_store->select(i, chosen.isEmpty() ? -1 : m_lists[i]->indexOfTopLevelItem(chosen.first()));
            showMessage(false);
        });
        list->viewport()->installEventFilter(this);
        m_lists[i] = list;
        m_sanon->addTab(list, captions[i]);
    }
    m_sanon->setParent(splitter);
    splitter->addWidget(m_sanon);
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->viewport()->installEventFilter(this);
    splitter->addWidget(m_memo);
    splitter->setSizes({129, 200});
    layout->addWidget(splitter, 1);

    auto* bar = new QWidget(body);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(2, 2, 2, 2);
    auto makeButton = [bar, buttons](const char* name, const QString& text) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(b);
        return b;
    };
    m_new = makeButton("SpeedNew", QStringLiteral("Nová správa"));
    m_odp = makeButton("SpeedOdp", QStringLiteral("Odpovedať"));
    m_del = makeButton("SpeedDel", QStringLiteral("Odstrániť"));
    buttons->addStretch();
    layout->addWidget(bar);
    connect(m_new, &QToolButton::clicked, this, &TPosta::SpeedNewClick);
    connect(m_odp, &QToolButton::clicked, this, &TPosta::SpeedOdpClick);
    connect(m_del, &QToolButton::clicked, this, &TPosta::SpeedDelClick);
    setWidget(body);
    resize(520, 380);

    // FormCreate
    m_store->load();
    // Tab 2 is chosen before currentChanged is connected, so the switch does not reach
    // SanonChange. m_created is set only after the load, and SanonChange then runs once explicitly
    // to fill the lists and the pane.
    m_sanon->setCurrentIndex(2);
    connect(m_sanon, &QTabWidget::currentChanged, this, &TPosta::SanonChange);
    m_created = true;
    SanonChange();
    // The flag is cleared after the load, so an open window counts as the mail being seen,
    // whatever the load left in it.
    context.NewMail = false;
    // A window opened before the login gets the member's own mail once there is a member.
    connect(&context, &ClientContext::memberChanged, this, &TPosta::memberChanged);
}

void TPosta::memberChanged()
{
    // A member change that keeps the private path, such as one between two logged-out states,
    // leaves the store and the lists untouched.
    if (privatePath(context()) == m_store->privatePath())
        return;
    // The new store gets the same NewMail pointer, so the flag is saved around its load and put
    // back. Switching member alone neither raises nor clears the indicator.
    const bool newMail = context().NewMail;
    m_store = makeStore(context());
    m_store->load();
    context().NewMail = newMail;
    SanonChange();
}

void TPosta::PrijmiZmeny(PayloadReader& reader)
{
    // The refresh runs whether or not saving succeeded, and any failure is reported only after the
    // lists are up to date.
    const bool stored = m_store->PrijmiZmeny(reader);
    m_store->UzavriSpravu();
    SanonChange();
    if (!stored)
        context().prompts().message(saveFailedText());
}

void TPosta::UlozSukromnu(const QList<QByteArray>& lines, bool fromServer)
{
    // Both the server's private copies and the member's own copies of sent letters take this path.
    const bool ok = m_store->UlozSukromnu(lines, fromServer);
    SanonChange();
    if (!ok)
        context().prompts().message(saveFailedText());
}

void TPosta::fillList(int folder)
{
    const MailStore::Folder& f = m_store->folder(folder);
    QTreeWidget* list = m_lists[folder];
    // m_filling keeps the selection handler quiet while the list is cleared, refilled and given
    // its current item. The store's selection is the source here and must not be overwritten by
    // these steps.
    m_filling = true;
    list->clear();
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* selected = nullptr;
    // The selected entry is found by the store's serial number, not by its row, so it is found
    // again after the store re-sorts. Items are gathered first and added in a single call.
    for (const MailItem& mail : f.items) {
        auto* item =
            new QTreeWidgetItem({fromCp1250(mail.sender), fromCp1250(mail.subject), fromCp1250(mail.time)});
        // A negative face number means the row gets no icon.
        if (mail.face >= 0)
            item->setIcon(0, Ksichtiky::icon(mail.face));
        if (mail.serial == f.selected)
            selected = item;
        items.append(item);
    }
    list->addTopLevelItems(items);
    if (selected) {
        list->setCurrentItem(selected);
        list->scrollToItem(selected);
    }
    m_filling = false;
}

void TPosta::fillLists()
{
    for (int i = 0; i < MailStore::kFolders; ++i)
        fillList(i);
}

void TPosta::SanonChange()
{
    if (!m_created)
        return;
    m_store->setCurrent(m_sanon->currentIndex());
    const int folder = m_store->current();
    // Delete is offered only in the own folder and only when it holds mail. showMessage, reached
    // through PostaSelectItem, may set the button again.
    m_del->setEnabled(folder == MailStore::kOwnFolder && !m_store->folder(folder).items.isEmpty());
    PostaSelectItem();
}

void TPosta::PostaSelectItem()
{
    showMessage(true);
}

void TPosta::showMessage(bool refill)
{
    if (!m_created)
        return;
    const int folder = m_store->current();
    // Empty folder, or a click that leaves nothing selected: the pane is cleared and reply and
    // delete are disabled. The lists are still rebuilt when a refill was asked for.
    if (m_store->folder(folder).items.isEmpty() || (!refill && !m_store->selectedItem())) {
        if (refill)
            fillLists();
        m_memo->clear();
        m_odp->setEnabled(false);
        m_del->setEnabled(false);
        return;
    }
    const QList<QByteArray> body = m_store->RozsahSpravy();
    if (refill)
        fillLists();
    m_memo->clear();
    // The version is handed to ZobrazRiadok for each line. The value left after the last line goes
    // back to the store.
    int version = m_store->version();
    for (const QByteArray& line : body)
        if (const auto text = ZobrazRiadok(line, version))
            m_memo->appendPlainText(*text);
    m_store->setVersion(version);
    // The pane opens at the top of the message rather than where the last append left the cursor.
    m_memo->moveCursor(QTextCursor::Start);
    m_odp->setEnabled(true);
    m_del->setEnabled(folder == MailStore::kOwnFolder);
}

void TPosta::PostaColumnClick(int column)
{
    // Only the current folder is re-sorted and rebuilt. The clicked header is on the visible tab,
    // which SanonChange made the store's current folder.
    m_store->PostaColumnClick(column);
    fillList(m_store->current());
}

void TPosta::send(const QList<QByteArray>& lines)
{
    // A copy for the own folder is kept only for letters written while that folder is open.
    const bool ownCopy = m_store->current() == MailStore::kOwnFolder;
    // The copy in "Moja pošta" is written once the letter is out, not when it is handed over.
    if (MailOutbox* outbox = MailOutbox::of(context())) {
        // With an outbox, the copy flag travels with the letter. Without one, the letter is queued
        // directly and the copy is stored at once, marked as not from the server.
        outbox->send(lines, ownCopy);
        return;
    }
    context().QueuePacket(Msg::SetOdkaz, Prispevok::payload(lines));
    if (ownCopy)
        UlozSukromnu(lines, false);
}

void TPosta::connectionResumed()
{
    // The server forgot what this window holds: the news since then, in the public folders.
    context().QueueIntPair(Msg::Posta, sizeWord(), checksum());
}

void TPosta::SpeedNewClick()
{
    QList<QByteArray> buffer;
    // The dialog starts with no recipient or subject and with the current folder's letter. Nothing
    // is sent when it returns false.
    if (TNewPrisp::NapisPrispevok(context(), this, {}, {}, buffer, MailStore::kLetters[m_store->current()]))
        send(buffer);
}

void TPosta::SpeedOdpClick()
{
    // Nothing is answered without a selected message. The store builds the prefilled recipient,
    // subject, body and letter from that message.
    if (!m_store->selectedItem())
        return;
    MailStore::Reply reply = m_store->SpeedOdpClick();
    if (TNewPrisp::NapisPrispevok(context(), this, reply.recipient, reply.subject, reply.body, reply.letter))
        send(reply.body);
}

void TPosta::SpeedDelClick()
{
    switch (m_store->SpeedDelClick()) {
    case MailStore::DeleteResult::Deleted:
        // A deletion refreshes the folder, the pane and the button states. A failure only reports
        // and leaves the folders as they were.
        SanonChange();
        break;
    case MailStore::DeleteResult::Failed:
        context().prompts().message(deleteFailedText());
        break;
    case MailStore::DeleteResult::Nothing:
        break;
    }
}

void TPosta::mailSeen()
{
    // Returns at once when there is no new mail, so frequent events such as resizes cost almost
    // nothing.
    if (!context().NewMail)
        return;
    // With a main form, the indicator is hidden through it. Without one, the flag is cleared
    // directly so it does not stay set.
    if (TMainForm* form = context().mainForm())
        form->hideMailIndicator();
    else
        context().NewMail = false;
}

bool TPosta::event(QEvent* event)
{
    // Activation, presses on the window, showing and resizing all count as the member having seen
    // the mail. The event then continues to the base class.
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::MouseButtonPress:
    case QEvent::Show:
    case QEvent::Resize:
        mailSeen();
        break;
    default:
        break;
    }
    return TZVN::event(event);
}

bool TPosta::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on the filtered children count the same way. Whether the event is stopped is left to
    // the base class.
    if (event->type() == QEvent::MouseButtonPress)
        mailSeen();
    return TZVN::eventFilter(watched, event);
}

} // namespace zorvan
