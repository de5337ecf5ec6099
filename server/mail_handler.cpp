/*
 * Handles mail packets for logged-in members on top of a MailBox and the server context. A
 * contribution is parsed and checked against the sender's own nick. A private letter is stored and
 * pushed at once if its recipient is online; a public message is stored and everyone who asked for
 * mail this session gets NovaPosta. Private letters go out one per acknowledged packet.
 * m_mailInFlight maps each connection's sequence numbers to letter ids until acknowledged marks
 * them delivered or loggedOut forgets them.
 */
#include "mail_handler.h"

#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"

namespace zorvan::server {

void MailHandler::handleContribution(ServerConnection* c, const Packet& p)
{
    const std::optional<MailBox::Letter> letter = MailBox::parse(p.payload);
    // A letter speaks for its sender only.
    if (!letter || letter->sender != MailBox::field10(c->nick()))
        return;
    if (letter->folder == 'I') {
        const std::optional<qint32> to = m_context.members().memberByNick(letter->recipient);
        if (!to) {
            m_context.sendMessageBox(c, QStringLiteral("Správa nebola doručená: v Zorvane nie je nikto s nickom %1.")
                                            .arg(fromCp1250(letter->recipient)));
            return;
        }
        // A result of 0 means the letter was not stored.
        if (m_mail.addPrivate(*letter, c->member(), *to) == 0) {
            m_context.sendMessageBox(c, QStringLiteral("Správu sa teraz nepodarilo uložiť. Skús to, prosím, neskôr."));
            return;
        }
        if (ServerConnection* r = m_context.online(*to))
            deliverMail(r);
        return;
    }
    if (!m_mail.addPublic(*letter, c->member())) {
        m_context.sendMessageBox(c, QStringLiteral("Správu sa teraz nepodarilo uložiť. Skús to, prosím, neskôr."));
        return;
    }
    // Whoever reads mail in this login is told; their client asks for what it lacks.
    for (const qint32 reader : std::as_const(m_mailReaders))
        if (ServerConnection* r = m_context.online(reader))
            r->send(Msg::NovaPosta, reader);
}

void MailHandler::handleMailRequest(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    qint32 sizeWord = 0;
    qint32 checksum = 0;
    // A payload lacking either int32 is ignored.
    if (!r.ReadInt32(sizeWord) || !r.ReadInt32(checksum))
        return;
    // The reader is registered before the answer goes out, so later public posts reach it.
    m_mailReaders.insert(c->member());
    for (const QByteArray& payload : m_mail.answer(sizeWord, checksum))
        c->send(Msg::Posta, c->member(), payload);
}

void MailHandler::deliverMail(ServerConnection* c)
{
    // A negative member means the connection has no logged-in member.
    if (c->member() < 0)
        return;
    // Letters already sent and awaiting an Ack are skipped, so calling this again, for example
    // when a new letter arrives, does not send them twice.
    QSet<qint64> flying;
    auto& sent = m_mailInFlight[c];
    for (const QList<qint64>& ids : std::as_const(sent))
        for (const qint64 id : ids)
            flying.insert(id);
    // One packet per letter, each asking for an Ack: a letter is delivered once its Ack is back,
    // and sent again at the next login otherwise.
    for (const MailBox::PrivateLetter& letter : m_mail.undelivered(c->member())) {
        if (flying.contains(letter.id))
            continue;
        for (const QByteArray& payload : MailBox::privatePayloads({letter})) {
            const qint16 sequence = c->sendAskingAck(Msg::PostaSukr, c->member(), payload);
            sent[sequence].append(letter.id);
        }
    }
    // The lookup above creates an entry, which is dropped again when nothing is in flight.
    if (sent.isEmpty())
        m_mailInFlight.remove(c);
}

void MailHandler::acknowledged(ServerConnection* c, qint16 sequence)
{
    if (auto it = m_mailInFlight.find(c); it != m_mailInFlight.end()) {
        // take removes the sequence, so a repeated Ack marks nothing a second time.
        if (const auto letters = it->take(sequence); !letters.isEmpty())
            m_mail.markDelivered(letters);
    }
}

void MailHandler::loggedOut(ServerConnection* c, qint32 member)
{
    m_mailReaders.remove(member);
    // Letters still awaiting an Ack stay undelivered in the table and go out again at the next
    // delivery.
    m_mailInFlight.remove(c);
}

} // namespace zorvan::server
