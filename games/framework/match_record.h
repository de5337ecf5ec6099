#pragma once
// The member's own record of finished matches: both sides, the variant, when it ended, how, and
// every move as it travelled (the bytes after the mover's nick, the mover's clock at the end).
// One line per match in a file of the member's nick folder, appended and never rewritten; each
// line carries its own checksum, so a line torn by a crash or changed by hand is skipped and the
// others stay readable.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zorvan {

struct MatchRecord
{
    enum class Result : char
    {
        Won = 'W',
        Lost = 'L',
        Draw = 'D',
        Complaint = 'C',
        Interrupted = 'I'
    };
    struct Move
    {
        quint8 side = 0;  // 1 = first side, 0 = second side
        QByteArray text;  // what follows the mover's nick in Matboj
        friend bool operator==(const Move&, const Move&) = default;
    };

    static constexpr int kMaxMoves = 4096;

    int kind = 0;
    quint8 variant = 0;
    qint32 number = 0;
    bool ownFirst = true;
    QByteArray ownNick; // cp1250, as on the wire
    qint16 ownPicture = 0;
    QByteArray opponentNick;
    qint16 opponentPicture = 0;
    QDateTime ended;
    Result result = Result::Interrupted;
    QList<Move> moves;

    QByteArray firstNick() const { return ownFirst ? ownNick : opponentNick; }
    QByteArray secondNick() const { return ownFirst ? opponentNick : ownNick; }
    // The Ini start text after the variant and the number: as the member's window received it.
    QByteArray startText() const;
    // The clock the move's mover had left, when the move carried one.
    static std::optional<qint32> clockOf(const Move& move);
    // "výhra", "prehra", "remíza", "sťažnosť", "prerušený".
    static QString resultText(Result result);

    QByteArray encode() const;
    // Nothing for a line that does not hold a whole, unchanged record.
    static std::optional<MatchRecord> decode(QByteArrayView line);
    friend bool operator==(const MatchRecord&, const MatchRecord&) = default;
};

class MatchRecordFile
{
public:
    static QString fileName() { return QStringLiteral("suboje.dat"); }
    // Lines read at most; a file grown beyond it shows its newest matches.
    static constexpr int kMaxRecords = 5000;
    static constexpr qint64 kMaxLine = 256 * 1024;

    // Appends one record to the file in the folder (created when missing). False when it could
    // not be written whole.
    static bool append(const QString& folder, const MatchRecord& record);
    // Every readable record, newest first.
    static QList<MatchRecord> read(const QString& folder);
};

} // namespace zorvan
