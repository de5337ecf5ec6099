/*
 * Keeps puzzle task text as ordered lines in puzzle_lines and first-solver prizes in
 * puzzle_prizes, sends the lines to clients in chunks, and credits the first correct solution of a
 * crossword ('K') or chess miniature ('S'). open() must run first: it stores the connection name
 * every other method uses and may seed sample tasks into an empty table. handle() takes three
 * message types: Naboj asks for the file from where the client's copy ends, while MalKriz and
 * SachMin claim a solution. Both claims end in claim(), which marks the prize row, appends
 * announcement lines and records a contest result in m_results.
 */
#include "puzzle_tasks.h"
#include "storage_engine.h"

#include "common/date_formats.h"
#include "common/miniature_judge.h"
#include "common/naboj_tasks.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "protocol/text_helpers.h"
#include "protocol/wire.h"
#include "results_store.h"
#include "server_connection.h"
#include "sql_time.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zorvan::server {

namespace {

// The stored lines and the messages sent are CP1250 bytes.
QByteArray slovak(const QString& text)
{
    return toCp1250(text);
}

// The task-set version a header "<n>V" sets; -1 for any other line.
int versionOf(const QByteArray& line)
{
    // "12V" gives 12 and "3v" gives 3; "V", "12", "12X" and seven digits give -1.
    qsizetype digits = 0;
    while (digits < line.size() && line.at(digits) >= '0' && line.at(digits) <= '9')
        ++digits;
    // OR-ing 0x20 lowercases an ASCII letter, so 'V' and 'v' both pass.
    if (digits == 0 || digits > 6 || digits >= line.size() || (line.at(digits) | 0x20) != 'v')
        return -1;
    // Kept to 8 bits to match the version byte of the request word: "300V" gives 44.
    return line.left(digits).toInt() & 0xFF;
}

// A fresh NabojTasks fed every line in order.
NabojTasks parsed(const QList<QByteArray>& lines)
{
    NabojTasks t;
    t.clear();
    for (const QByteArray& line : lines)
        t.processLine(line);
    return t;
}

QString whenText(const QDateTime& when)
{
    return when.toString(QLatin1String(kDateMinuteFormat));
}

} // namespace

// Each CREATE goes through Storage::table; the first failure fills error and returns false.
// Seeding runs only when asked and puzzle_lines is empty, so existing lines are never replaced.
bool PuzzleTasks::open(const QString& connection, bool seedSamples, QString* error)
{
    m_connection = connection;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    const char* schema[] = {
        "CREATE TABLE IF NOT EXISTS puzzle_lines (id INTEGER PRIMARY KEY AUTOINCREMENT, line BLOB NOT NULL)",
        "CREATE TABLE IF NOT EXISTS puzzle_prizes (kind TEXT NOT NULL, number INTEGER NOT NULL,"
        " points INTEGER NOT NULL, solver INTEGER, solver_nick BLOB, solved REAL, PRIMARY KEY (kind, number))",
    };
    for (const char* statement : schema) {
        if (!q.exec(Storage::table(m_connection, statement))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    if (!seedSamples)
        return true;
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM puzzle_lines")) || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    const bool seeded = q.value(0).toInt() > 0;
    q.finish(); // an open statement would keep the seed's transaction from committing
    return seeded || seed(error);
}

// Lines in insertion order by id; a failed query yields an empty list, the same as having no
// tasks.
QList<QByteArray> PuzzleTasks::lines() const
{
    QList<QByteArray> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT line FROM puzzle_lines ORDER BY id")))
        return out;
    while (q.next())
        out.append(q.value(0).toByteArray());
    return out;
}

// Keeps the first 255 bytes, so a 300-byte line loses its last 45; CR and LF become spaces so one
// row stays one line of the client's file.
bool PuzzleTasks::appendLine(const QByteArray& line)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO puzzle_lines (line) VALUES (?)"));
    // A task line travels as one length-prefixed string and is one line of the client's file.
    QByteArray clean = line.left(255);
    clean.replace('\r', ' ').replace('\n', ' ');
    // An empty line is a line too (SQL would take a null array for NULL).
    q.addBindValue(clean.isNull() ? QByteArray("") : clean);
    return q.exec();
}

// Upsert on (kind, number) that changes only the points, leaving any recorded solver in place;
// kind is stored as one-character text.
bool PuzzleTasks::setPoints(char kind, int number, int points)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO puzzle_prizes (kind, number, points) VALUES (?, ?, ?) "
                             "ON CONFLICT (kind, number) DO UPDATE SET points = excluded.points"));
    q.addBindValue(QString(QLatin1Char(kind)));
    q.addBindValue(number);
    q.addBindValue(points);
    return q.exec();
}

// The request word holds the client's file size in its low 24 bits and its version in the high 8.
// Lines are walked counting size + 2 each (for CRLF) and the AddTextBytes sum, tracking the last
// version header. With lines "1V" and "abc", bytes are 4 then 9: a client reporting 9, a matching
// sum and version 1 gets offset 9 and lines from index 2 on.
QList<QByteArray> PuzzleTasks::answer(qint32 requestWord, qint32 checksum) const
{
    const QList<QByteArray> all = lines();
    const qint64 size = quint32(requestWord) & 0xFFFFFFu;
    const int version = int(quint32(requestWord) >> 24);

    // Find the beginning of the file that the client holds: same size, sum and version.
    qsizetype from = 0;
    qint64 offset = 0;
    if (size > 0) {
        qint64 bytes = 0;
        qint32 sum = 0;
        int v = 0;
        bool found = false;
        // Bytes grow by at least 2 per line, so at most one line can end exactly at the client's
        // size.
        for (qsizetype i = 0; i < all.size() && bytes < size; ++i) {
            bytes += all.at(i).size() + 2;
            AddTextBytes(all.at(i), sum);
            if (const int nv = versionOf(all.at(i)); nv >= 0)
                v = nv;
            if (bytes == size && sum == checksum && v == version) {
                from = i + 1;
                found = true;
            }
        }
        // No match: the whole file is sent from offset 0.
        offset = found ? size : 0;
    }

    // Each payload starts with the Int32 offset where its first line goes in the client's file; a
    // new one begins when the next line plus one byte in front of it would pass kMaxPayload. Even
    // with no lines to send, one payload holding only the offset is returned.
    QList<QByteArray> payloads;
    PayloadWriter w;
    w.WriteInt32(qint32(offset));
    qint64 at = offset;
    for (qsizetype i = from; i < all.size(); ++i) {
        const QByteArray& line = all.at(i);
        if (w.cursor() + 1 + line.size() > kMaxPayload) {
            payloads.append(w.take());
            w = PayloadWriter();
            w.WriteInt32(qint32(at));
        }
        w.WriteStr(line);
        at += line.size() + 2;
    }
    payloads.append(w.take());
    return payloads;
}

// A prize already recorded gives AlreadySolved with the stored nick. A number with no row gets 10
// points for 'K' and 5 otherwise, and a row is created. The UPDATE only touches a row whose solver
// is still null, so just one claimant wins it; the announcement lines are added in the same
// transaction, and the contest result after commit.
PuzzleTasks::Claim PuzzleTasks::claim(char kind, int number, qint32 member, const QByteArray& nick,
                                      const QDateTime& when)
{
    Claim out;
    out.number = number;
    out.verdict = Verdict::Credited;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT points, solver_nick FROM puzzle_prizes WHERE kind = ? AND number = ?"));
    q.addBindValue(QString(QLatin1Char(kind)));
    q.addBindValue(number);
    const bool known = q.exec() && q.next();
    if (known) {
        out.points = q.value(0).toInt();
        if (!q.value(1).isNull()) {
            out.verdict = Verdict::AlreadySolved;
            out.solver = q.value(1).toByteArray();
            return out;
        }
    }
    // Releases the SELECT before the transaction begins.
    q.finish();
    if (!known) {
        out.points = kind == 'K' ? 10 : 5;
        setPoints(kind, number, out.points);
    }

    db.transaction();
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE puzzle_prizes SET solver = ?, solver_nick = ?, solved = ? "
                             "WHERE kind = ? AND number = ? AND solver IS NULL"));
    u.addBindValue(member);
    u.addBindValue(nick);
    u.addBindValue(toJulianDay(when));
    u.addBindValue(QString(QLatin1Char(kind)));
    u.addBindValue(number);
    // No row changed means another solver was recorded first; the verdict then carries no solver
    // name.
    if (!u.exec() || u.numRowsAffected() != 1) {
        db.rollback();
        out.verdict = Verdict::AlreadySolved;
        return out;
    }
    out.solver = nick;
    // The clients learn of the solver from a repeated header and a new remark (points line).
    const QString name = fromCp1250(nick);
    // The header repeated (e.g. "2K" for crossword 2), then a remark line beginning with a space.
    appendLine(QByteArray::number(number) + kind);
    if (kind == 'K')
        appendLine(slovak(QStringLiteral(" Najrýchlejší riešiteľ: %1 (%2), získal %3 bodov")
                              .arg(name, whenText(when))
                              .arg(out.points)));
    else
        appendLine(slovak(QStringLiteral(" Body už získal najrýchlejší riešiteľ %1 (%2).").arg(name, whenText(when))));
    db.commit();

    // Variant 1 for crosswords, 2 for miniatures; the value is the points credited.
    ResultsStore::ContestResult r;
    r.kind = kResultKind;
    r.variant = kind == 'K' ? 1 : 2;
    r.member = member;
    r.nick = nick;
    r.value = out.points;
    r.made = when;
    m_results.addContest(r);
    return out;
}

// The client's index counts from 0 while prize numbers count from 1: index 0 claims crossword 1.
// An index the parsed tasks do not report as complete gives Unknown.
PuzzleTasks::Claim PuzzleTasks::claimCrossword(int index, qint32 member, const QByteArray& nick, const QDateTime& when)
{
    const NabojTasks tasks = parsed(lines());
    if (!tasks.isComplete(index))
        return Claim{Verdict::Unknown, index + 1, 0, {}};
    return claim('K', index + 1, member, nick, when);
}

// The solution reads "<number>:<moves>", with one to four digits before the colon; "2:..." judges
// the rest against miniature 2. A missing or leading colon gives number 0 and Unknown.
PuzzleTasks::Claim PuzzleTasks::claimMiniature(const QByteArray& solution, qint32 member, const QByteArray& nick,
                                               const QDateTime& when)
{
    const qsizetype colon = solution.indexOf(':');
    bool ok = false;
    const int number = colon > 0 && colon <= 4 ? solution.left(colon).toInt(&ok) : 0;
    const NabojTasks tasks = parsed(lines());
    if (!ok || number < 1 || number > tasks.miniatures().size())
        return Claim{Verdict::Unknown, number, 0, {}};
    if (!JudgeMiniature(tasks.miniatures().at(number - 1), QByteArrayView(solution).sliced(colon + 1)))
        return Claim{Verdict::Wrong, number, 0, {}};
    return claim('S', number, member, nick, when);
}

// A payload that cannot be read is dropped silently; answers go to the sender as Message packets.
// Unknown produces no message, and only miniatures can be Wrong.
void PuzzleTasks::handle(ServerConnection* c, const Packet& p)
{
    PayloadReader r(p.payload);
    const QDateTime now = QDateTime::currentDateTime();
    auto tell = [c](const QString& text) {
        c->send(Msg::Message, c->member(), PayloadWriter().WriteStr(slovak(text)).take());
    };
    switch (p.type()) {
    case Msg::Naboj: {
        qint32 word = 0;
        qint32 sum = 0;
        if (!r.ReadInt32(word) || !r.ReadInt32(sum))
            return;
        // Each chunk goes out as its own Naboj packet, in order.
        for (const QByteArray& payload : answer(word, sum))
            c->send(Msg::Naboj, c->member(), payload);
        break;
    }
    case Msg::MalKriz: {
        qint16 index = 0;
        if (!r.ReadInt16(index))
            return;
        const Claim claim = claimCrossword(index, c->member(), c->nick(), now);
        if (claim.verdict == Verdict::Credited)
            tell(QStringLiteral("Gratulujeme! Krížovku č. %1 si vyriešil ako prvý a získavaš %2 bodov do Zorboja.")
                     .arg(claim.number)
                     .arg(claim.points));
        else if (claim.verdict == Verdict::AlreadySolved)
            tell(QStringLiteral("Krížovku č. %1 už pred tebou vyriešil %2. Body získava len najrýchlejší riešiteľ.")
                     .arg(claim.number)
                     .arg(fromCp1250(claim.solver)));
        break;
    }
    case Msg::SachMin: {
        QByteArray text;
        if (!r.ReadStr(text))
            return;
        const Claim claim = claimMiniature(text, c->member(), c->nick(), now);
        switch (claim.verdict) {
        case Verdict::Credited:
            tell(QStringLiteral("Gratulujeme! Šachovú miniatúru č. %1 si vyriešil ako prvý a získavaš %2 bodov do "
                                "Zorboja.")
                     .arg(claim.number)
                     .arg(claim.points));
            break;
        case Verdict::AlreadySolved:
            tell(QStringLiteral("Šachovú miniatúru č. %1 už pred tebou vyriešil %2. Body získava len najrýchlejší "
                                "riešiteľ.")
                     .arg(claim.number)
                     .arg(fromCp1250(claim.solver)));
            break;
        case Verdict::Wrong:
            tell(QStringLiteral("Riešenie šachovej miniatúry č. %1 nie je správne.").arg(claim.number));
            break;
        case Verdict::Unknown:
            break;
        }
        break;
    }
    default:
        break;
    }
}

// Rows of '#' (filled) and '.' (empty) for pictures 1 to 3; any other number gives an empty list.
QList<QByteArray> PuzzleTasks::samplePicture(int number)
{
    switch (number) {
    case 1:
        return {".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."};
    case 2:
        return {"....##....", "...####...", "..######..", ".########.", "##########",
                ".########.", ".#..##..#.", ".#..##..#.", ".#####..#.", ".#####..#."};
    case 3:
        return {"..####..", ".######.", "########", "#.#..#.#", "...##...", "...##...", "..####.."};
    default:
        return {};
    }
}

// Lengths of runs of '#': one 'S' line per column, then one 'R' line per row. Row ".##.##." gives
// "R2 2"; a row without '#' gives just "R". The width comes from the first row.
QList<QByteArray> PuzzleTasks::clueLines(const QList<QByteArray>& picture)
{
    auto runs = [](const QByteArray& line) {
        QList<int> out;
        int run = 0;
        // The appended '.' closes a run that reaches the end of the line.
        for (const char ch : line + '.') {
            if (ch == '#') {
                ++run;
            } else if (run > 0) {
                out.append(run);
                run = 0;
            }
        }
        return out;
    };
    auto clueLine = [](char letter, const QList<int>& numbers) {
        QByteArray l(1, letter);
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            if (i)
                l += ' ';
            l += QByteArray::number(numbers.at(i));
        }
        return l;
    };
    QList<QByteArray> out;
    const int width = picture.isEmpty() ? 0 : int(picture.first().size());
    for (int c = 0; c < width; ++c) {
        QByteArray column;
        for (const QByteArray& row : picture)
            column.append(row.at(c));
        out.append(clueLine('S', runs(column)));
    }
    for (const QByteArray& row : picture)
        out.append(clueLine('R', runs(row)));
    return out;
}

// Builds the whole sample text first, then stores every line and its prize points in one
// transaction; any failed append rolls all of it back.
bool PuzzleTasks::seed(QString* error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.transaction();
    QList<QByteArray> text;
    auto add = [&text](const QString& line) { text.append(slovak(line)); };
    const QString send = QStringLiteral("Riešenie pošli poštou Zorvanovi (nick Zorvan)");

    add(QStringLiteral("1V"));
    add(QStringLiteral("1B Baltík 1: Farebný plot"));
    add(QStringLiteral("Naprogramuj Baltíka, aby okolo záhrady postavil plot zo striedajúcich sa červených a modrých latiek."));
    add(QStringLiteral("Záhrada má 8 x 6 políčok a brána je v strede hornej strany."));
    add(QStringLiteral("Program nech funguje aj pre záhradu inej veľkosti, ktorú zadáš na začiatku."));
    add(QStringLiteral("Termín: do 31.1. | %1 | Najviac 10 bodov").arg(send));
    add(QString());
    add(QStringLiteral("2B Baltík 2: Čarovné schody"));
    add(QStringLiteral("Baltík stojí pod schodmi. Každý schod je o jedno políčko vyšší a širší ako ten pred ním."));
    add(QStringLiteral("Nauč Baltíka vyčarovať schody, ktoré majú toľko stupňov, koľko mu povieš."));
    add(QStringLiteral("Termín: do 15.2. | %1 | Najviac 15 bodov").arg(send));
    add(QString());

    add(QStringLiteral("1F Šifra 1: Posunutá abeceda"));
    add(QStringLiteral("Julo poslal Maji správu, v ktorej posunul každé písmeno o tri miesta ďalej v abecede:"));
    add(QStringLiteral("DKRM PDMD, VWUHWQHPH VD Y SDUNX SUL IRQWDQH"));
    add(QStringLiteral("Čo jej napísal? Pomôcka: z A sa stalo D, z B sa stalo E."));
    add(QStringLiteral("Termín: do 31.1. | %1 | Len najrýchlejší získa 10 bodov").arg(send));
    add(QString());
    add(QStringLiteral("2F Šifra 2: Odzadu"));
    add(QStringLiteral("Pirát zakopal poklad a zanechal odkaz. Prečítaš ho?"));
    add(QStringLiteral("DALKOP EJ ÝTYRKU DOP UORATS UOPIL"));
    add(QStringLiteral("Termín: do 15.2. | %1 | Len najrýchlejší získa 10 bodov").arg(send));
    add(QString());

    add(QStringLiteral("1I Imagine 1: Korytnačka kreslí kvet"));
    add(QStringLiteral("Nauč korytnačku nakresliť kvet s ôsmimi lupeňmi, každý lupeň inej farby."));
    add(QStringLiteral("Stred kvetu vyfarbi na žlto. Kto pridá aj stonku a listy, získa body navyše."));
    add(QStringLiteral("Termín: do 31.1. | %1 | Najviac 10 bodov").arg(send));
    add(QString());
    add(QStringLiteral("2I Imagine 2: Mačka a myš"));
    add(QStringLiteral("Naprogramuj hru, v ktorej myš uteká pred mačkou. Myš ovládaš šípkami, mačka ju naháňa sama."));
    add(QStringLiteral("Keď mačka myš chytí, hra vypíše, koľko sekúnd si vydržal."));
    add(QStringLiteral("Termín: do 28.2. | %1 | Najviac 20 bodov").arg(send));
    add(QString());

    add(QStringLiteral("1M Hlavolam 1: Kurčatá a králiky"));
    add(QStringLiteral("Na dvore pobehujú kurčatá a králiky. Spolu majú 35 hláv a 94 nôh."));
    add(QStringLiteral("Koľko je na dvore kurčiat a koľko králikov?"));
    add(QStringLiteral("Termín: do 31.1. | %1 | Najviac 5 bodov").arg(send));
    add(QString());
    add(QStringLiteral("2M Hlavolam 2: Mama a Zuzka"));
    add(QStringLiteral("Mama je o 26 rokov staršia ako Zuzka. O tri roky bude mama trikrát staršia ako Zuzka."));
    add(QStringLiteral("Koľko rokov má Zuzka teraz?"));
    add(QStringLiteral("Termín: do 15.2. | %1 | Najviac 5 bodov").arg(send));
    add(QString());
    add(QStringLiteral("3M Hlavolam 3: Tajné číslo"));
    add(QStringLiteral("Myslím si trojmiestne číslo. Jeho ciferný súčet je 13, prvá cifra je o jednu väčšia ako druhá"));
    add(QStringLiteral("a tretia cifra je dvojnásobkom druhej. Aké číslo si myslím?"));
    add(QStringLiteral("Termín: do 28.2. | %1 | Najviac 8 bodov").arg(send));
    add(QString());

    // Each crossword is its header "kK", "X" and the width, "Y" and the height, then its clue
    // lines; picture 1 gives X7 and Y6. Points are 10 + 2k: 12, 14 and 16.
    for (int k = 1; k <= 3; ++k) {
        const QList<QByteArray> picture = samplePicture(k);
        text.append(QByteArray::number(k) + 'K');
        text.append("X" + QByteArray::number(picture.first().size()));
        text.append("Y" + QByteArray::number(picture.size()));
        text += clueLines(picture);
        setPoints('K', k, 10 + 2 * k);
    }

    // Miniature blocks follow the NabojTasks line format; their points are 5, 8 and 6.
    add(QStringLiteral("1S"));
    add(QStringLiteral("XCC1M"));
    add(QStringLiteral("CKg8, Va8, f7, g7, h7"));
    add(QStringLiteral("BKg1, f2, g2, h2"));
    add(QStringLiteral(" Najrýchlejší správny riešiteľ získa 5 bodov."));
    add(QStringLiteral("ZČierna veža číha na svoju príležitosť."));
    add(QStringLiteral("ZBiely kráľ sa schoval za pešiakov. Nájdi mat jedným ťahom."));
    setPoints('S', 1, 5);

    add(QStringLiteral("2S"));
    add(QStringLiteral("XBB2M"));
    add(QStringLiteral("BKa1, Va6, Vb5"));
    add(QStringLiteral("CKh8"));
    add(QStringLiteral(" Najrýchlejší správny riešiteľ získa 8 bodov."));
    add(QStringLiteral("ZDve veže proti osamelému kráľovi."));
    add(QStringLiteral("ZZatlač ho na okraj šachovnice a daj mu mat druhým ťahom."));
    setPoints('S', 2, 8);

    add(QStringLiteral("3S"));
    add(QStringLiteral("XBB1M"));
    add(QStringLiteral("BKf7, e7"));
    add(QStringLiteral("CKh8, h7"));
    add(QStringLiteral(" Najrýchlejší správny riešiteľ získa 6 bodov."));
    add(QStringLiteral("ZPešiak na e7 by sa rád stal dámou."));
    add(QStringLiteral("ZPomôž mu a daj mat jedným ťahom."));
    setPoints('S', 3, 6);

    // Appended in text order, so the ids keep the file's order.
    for (const QByteArray& line : std::as_const(text)) {
        if (!appendLine(line)) {
            if (error)
                *error = QStringLiteral("the sample puzzles could not be stored");
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace zorvan::server
