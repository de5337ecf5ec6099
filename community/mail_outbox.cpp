#include "mail_outbox.h"

#include "mail_store.h"
#include "posta.h"
#include "prispevok.h"
#include "protocol/messages.h"
#include "protocol/text_helpers.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zorvan {

namespace {

constexpr char kObjectName[] = "MailOutbox";

QString outboxPath(const ClientContext& c)
{
    const QString dir = c.loggedIn() ? c.nickDir() : QString();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("odoslat.dat"));
}

} // namespace

MailOutbox::MailOutbox(ClientContext& context) : QObject(&context), m_context(context)
{
    setObjectName(QString::fromLatin1(kObjectName));
    TSession& session = context.session();
    connect(&session, &TSession::packetDelivered, this, &MailOutbox::onDelivered);
    connect(&session, &TSession::packetLost, this, &MailOutbox::onLost);
    connect(&context, &ClientContext::memberChanged, this, &MailOutbox::memberChanged);
}

MailOutbox* MailOutbox::of(ClientContext& context)
{
    return context.findChild<MailOutbox*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
}

QString MailOutbox::waitingText()
{
    return QStringLiteral("Zorvan nie je pripojený, správa sa zatiaľ neodoslala. Počká v pošte na odoslanie "
                          "a odíde sama, keď budeš znova prihlásený.");
}

QString MailOutbox::lostText()
{
    return QStringLiteral("Spojenie so serverom sa prerušilo skôr, ako správa odišla. Počká v pošte na "
                          "odoslanie a odíde sama, keď budeš znova prihlásený.");
}

QString MailOutbox::saveFailedText()
{
    return QStringLiteral("Správu čakajúcu na odoslanie sa nepodarilo uložiť na disk. Ak teraz Zorvan "
                          "zatvoríš, stratí sa.");
}

int MailOutbox::inFlight() const
{
    int n = 0;
    for (const Letter& l : m_letters)
        n += l.ticket ? 1 : 0;
    return n;
}

bool MailOutbox::canSend() const
{
    return m_context.loggedIn() && m_context.session().isConnected();
}

void MailOutbox::send(const QList<QByteArray>& lines, bool ownCopy)
{
    Letter letter;
    letter.lines = lines;
    letter.ownCopy = ownCopy;
    m_letters.append(letter);
    if (!save())
        tell(saveFailedText());
    if (!canSend()) {
        tell(waitingText());
        return;
    }
    trySend(m_letters.last());
}

void MailOutbox::trySend(Letter& letter)
{
    letter.ticket = m_context.session().QueueTracked(Msg::SetOdkaz, m_context.MemberNumber, m_context.NextSequence(),
                                                     Prispevok::payload(letter.lines));
}

void MailOutbox::sendWaiting()
{
    if (!canSend())
        return;
    for (Letter& letter : m_letters)
        if (!letter.ticket)
            trySend(letter);
}

void MailOutbox::onDelivered(quint64 ticket)
{
    for (qsizetype i = 0; i < m_letters.size(); ++i) {
        if (m_letters.at(i).ticket != ticket)
            continue;
        const Letter letter = m_letters.takeAt(i);
        save();
        if (letter.ownCopy)
            fileOwnCopy(letter.lines);
        return;
    }
}

void MailOutbox::onLost(quint64 ticket)
{
    for (Letter& letter : m_letters) {
        if (letter.ticket != ticket)
            continue;
        letter.ticket = 0;
        // One loss takes every letter on the way at once: one message says it for all of them.
        if (!m_lostTold) {
            m_lostTold = true;
            tell(lostText());
        }
        return;
    }
}

void MailOutbox::memberChanged()
{
    const QString path = outboxPath(m_context);
    if (path.isEmpty())
        return; // logged out: the letters wait for the next login
    if (path != m_path) {
        // Letters written while nobody was logged in go with the member who logs in now.
        QList<Letter> unowned;
        if (m_path.isEmpty())
            unowned = m_letters;
        m_path = path;
        load();
        for (const Letter& l : std::as_const(unowned))
            m_letters.append({l.lines, l.ownCopy, 0});
        if (!unowned.isEmpty())
            save();
    }
    sendWaiting();
}

// One line per letter start ("#", 1 for an own copy or 0, the number of lines), then the
// letter's lines; every line scrambled like the mail files.
bool MailOutbox::save()
{
    if (m_path.isEmpty())
        return true; // kept in memory until someone logs in
    if (m_letters.isEmpty()) {
        QFile::remove(m_path);
        return !QFile::exists(m_path);
    }
    QByteArray data;
    for (const Letter& l : std::as_const(m_letters)) {
        data += ScrambleText("#" + QByteArray(l.ownCopy ? "1" : "0") + QByteArray::number(l.lines.size())) + "\r\n";
        for (QByteArray line : l.lines)
            data += ScrambleText(line.replace('\r', ' ').replace('\n', ' ')) + "\r\n";
    }
    QSaveFile file(m_path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

void MailOutbox::load()
{
    m_letters.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> raw = file.readAll().split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // the line end of the last line
    QList<QByteArray> lines;
    for (QByteArray& r : raw) {
        if (r.endsWith('\r'))
            r.chop(1);
        lines.append(ScrambleText(r)); // body lines may be empty
    }
    for (qsizetype i = 0; i < lines.size();) {
        const QByteArray& head = lines.at(i);
        bool ok = false;
        const int count = head.size() >= 3 && head.at(0) == '#' ? head.mid(2).toInt(&ok) : 0;
        if (!ok || count <= 0 || i + 1 + count > lines.size())
            break; // a damaged tail: what came before it stays
        Letter l;
        l.ownCopy = head.at(1) == '1';
        l.lines = lines.mid(i + 1, count);
        m_letters.append(l);
        i += 1 + count;
    }
}

void MailOutbox::tell(const QString& text)
{
    // Told from the event queue: a loss is noticed inside the socket's or the tick's work.
    QMetaObject::invokeMethod(this, [this, text] {
        m_lostTold = false;
        m_context.prompts().message(text);
    }, Qt::QueuedConnection);
}

void MailOutbox::fileOwnCopy(const QList<QByteArray>& lines)
{
    if (auto* window = m_context.activities().windowAs<TPosta>(ActivityId::Mail); window && !window->isClosing()) {
        window->UlozSukromnu(lines, false);
        return;
    }
    // The window is closed: the copy goes straight into the member's file, as the window would
    // write it, and shows the next time the window opens.
    const QString dir = QFileInfo(m_path).absolutePath();
    MailStore store(m_context.nick(), QDir(dir).filePath(QStringLiteral("postic.dat")),
                    QDir(m_context.ProgramDir()).filePath(QStringLiteral("postc.dat")),
                    QDir(m_context.ProgramDir()).filePath(QStringLiteral("temp.dat")));
    bool newMail = m_context.NewMail;
    store.setNewMailFlag(&newMail);
    store.load();
    if (!store.UlozSukromnu(lines, false))
        m_context.prompts().message(TPosta::saveFailedText());
}

} // namespace zorvan
