#pragma once
// What the solo contests keep beside their results: every turn of a typing test (the word or the
// sentence's title and its time, as Datel carries them) and the records the contests' rules
// promise per variant: the best typing total, the fastest word or sentence, the fewest Mind
// attempts and the best Zezurudo time. The results themselves are ResultsStore's.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zorvan::server {

class SoloContests
{
public:
    struct Turn
    {
        QByteArray item;
        qint32 ms = 0;
    };

    bool open(const QString& connection, QString* error = nullptr);

    // The five turns of a finished run in a Datel (27) payload; false for a run given up or a
    // payload whose turns do not read as item and time ("2,345").
    static bool parseTurns(QByteArrayView payload, QList<Turn>& turns);
    // Stores the turns of a Datel payload; nothing for a run given up or one that does not read.
    bool addTyping(qint32 member, const QByteArray& nick, QByteArrayView payload, const QDateTime& made = {});

    // Rows of the records table (Disciplína, Držiteľ, Dátum, Rekord, Jednotka). holder names the
    // holder of a record, or answers an empty text for a member outside the table's group; the
    // best result of someone inside it then holds the record.
    QList<QStringList> records(const std::function<QString(qint32, const QByteArray&)>& holder) const;

    // A few turns of the sample members, matching their sample typing results.
    void seedSamples(qint32 first, const QByteArray& firstNick, qint32 second, const QByteArray& secondNick,
                     const QDateTime& now);

private:
    QString m_connection;
};

} // namespace zorvan::server
