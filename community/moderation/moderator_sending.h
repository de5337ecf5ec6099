#pragma once
// The moderator console without widgets: filing prepared texts, the preview line and the packets
// one click on "Odoslať" sends for each destination and recipients.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvan::moderation {

// RadioKam, in item order.
enum class Kam
{
    VerejneKlabosy,
    SukromnyKanal,
    Skupina,
    DolezitaSprava,
    Jingl
};
// RadioKomu, in item order.
enum class Komu
{
    Vsetkym,
    Vybranym
};

QStringList kamItems();
QStringList komuItems();
QStringList jingleItems();

// Filing: each line of the memo becomes "k text", k counted from 1 on every filing.
QStringList fileTexts(const QStringList& entries, const QString& memo);
// The text of an entry without its number: everything after the first blank.
QString TextBezCisla(const QString& entry);
// Editing: the texts without their numbers, one per line, after what the memo holds.
QString editTexts(const QString& memo, const QStringList& entries);

// How a destination sets the recipients: forced to one choice (and the choice disabled) or free.
struct KomuRule
{
    bool enabled = true;
    Komu forced = Komu::Vsetkym;
};
KomuRule komuRule(Kam kam);

// The names in Edit3: each ends at the next character 5; a last name without it is taken too.
QStringList selectedNames(const QString& edit3);

struct ConsoleChoice
{
    Kam kam = Kam::Jingl;
    Komu komu = Komu::Vsetkym;
    QString edit3;   // the selected members, each followed by the character 5
    QString group;   // Edit2
    QString jingle;  // ComboBox1
    QString member;  // the member selected in ListKlienti, empty for none
    QString text;    // the selected prepared text without its number
    QByteArray nick; // the moderator's own nickname
};

// Edit1: recipients, destination and text.
QString preview(const ConsoleChoice& c);

struct Outgoing
{
    qint16 type = 0;
    QByteArray line; // sent as one string
};
// The packets to send, in order; empty when nothing is to be sent (a private channel to all, or
// a member missing where one is needed).
QList<Outgoing> sending(const ConsoleChoice& c);

} // namespace zorvan::moderation
