/*
 * QuizBank keeps quiz categories and four-answer questions in two SQL tables on a named
 * connection, checks the cp1250 category and question lines that come in, and draws
 * fifteen-question games from what is stored. open must run first so the tables exist; seedSamples
 * fills them only while the category table is empty. A question line goes through parseNewQuestion
 * and then addQuestion; questions filters stored rows by who may see them and by category;
 * drawGame picks one question per rung, shuffles its answers, and encodes it with record. Output
 * lines use cp1250 with byte kSep between fields and are cut to 255 bytes.
 */
#include "quiz_bank.h"
#include "storage_engine.h"

#include "member_store.h"
#include "protocol/cp1250.h"
#include "protocol/text_helpers.h"
#include "sql_time.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace zorvan::server {

namespace {

// Field separator byte written between the question, the answers and the correct number in record
// and listLine.
constexpr char kSep = 5;

// Rejects text that is blank after trimming, longer than maxLength (counted on the untrimmed
// string in UTF-16 units), or holding any control character below 32 or DEL, so tabs and newlines
// are refused too.
bool cleanText(const QString& s, int maxLength)
{
    if (s.trimmed().isEmpty() || s.size() > maxLength)
        return false;
    return std::none_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
}

// Accepts only decimal text that converts fully and lies in 0..65535; empty text fails the
// conversion and gives nullopt.
std::optional<int> number(QByteArrayView text)
{
    bool ok = false;
    const int n = QByteArray(text.data(), text.size()).toInt(&ok);
    if (!ok || n < 0 || n > 0xFFFF)
        return std::nullopt;
    return n;
}

// Paths go to the database as text; the root's empty path must stay '' there, not NULL.
QString sqlPath(const QByteArray& path)
{
    const QString text = QString::fromLatin1(path);
    return text.isNull() ? QStringLiteral("") : text;
}

// A path is one or more dot-separated unsigned numbers: "3" and "3.2" pass, while "", "3.", "3..2"
// (an empty part fails number) and "+1" fail; the sign is checked apart because toInt accepts a
// leading '+' or '-', as in "-0".
bool validPath(const QByteArray& path)
{
    if (path.isEmpty())
        return false;
    for (const QByteArray& part : path.split('.'))
        if (!number(part) || part.startsWith('+') || part.startsWith('-'))
            return false;
    return true;
}

} // namespace

// Stores the connection name for every later query and stops at the first statement that fails,
// putting the driver's error text into error when one is given.
bool QuizBank::open(const QString& connection, QString* error)
{
    m_connection = connection;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // A category row keeps its full path as the key, plus its parent path and its last number
    // (cid) apart; a question keeps one ladder rung per level in beginners, students and experts,
    // answers a1..a4, a 1-based correct index and its creation time as a real number.
    const char* const tables[] = {
        "CREATE TABLE IF NOT EXISTS quiz_categories (path TEXT PRIMARY KEY, parent TEXT NOT NULL,"
        " cid INTEGER NOT NULL, name TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS quiz_questions (id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " category TEXT NOT NULL, author INTEGER NOT NULL, author_nick TEXT NOT NULL,"
        " private INTEGER NOT NULL, verified INTEGER NOT NULL,"
        " beginners INTEGER NOT NULL, students INTEGER NOT NULL, experts INTEGER NOT NULL,"
        " question TEXT NOT NULL, a1 TEXT NOT NULL, a2 TEXT NOT NULL, a3 TEXT NOT NULL, a4 TEXT NOT NULL,"
        " correct INTEGER NOT NULL, made REAL NOT NULL)",
    };
    for (const char* sql : tables) {
        if (!q.exec(Storage::table(m_connection, sql))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// Rebuilds each category in the same "path name" form addCategory reads: parent "1", cid 2, name
// "Európa" gives "1.2 Európa", and a root row with parent '' gives "1 Zemepis". A failed query
// yields an empty list.
QList<QByteArray> QuizBank::categoryLines() const
{
    QList<QByteArray> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Shorter paths first: a parent always comes before its children.
    if (!q.exec(QStringLiteral("SELECT parent, cid, name FROM quiz_categories ORDER BY length(path), path")))
        return out;
    while (q.next()) {
        const QByteArray parent = q.value(0).toString().toLatin1();
        QByteArray line = parent.isEmpty() ? QByteArray() : parent + '.';
        line += QByteArray::number(q.value(1).toInt()) + ' ' + toCp1250(q.value(2).toString());
        out.append(line);
    }
    return out;
}

// True only when the query runs and finds the exact path; "1" does not match "1.1".
bool QuizBank::hasCategory(const QByteArray& path) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT 1 FROM quiz_categories WHERE path = ?"));
    q.addBindValue(sqlPath(path));
    return q.exec() && q.next();
}

// Reads "path name", splits the path at its last dot into parent and cid, and inserts the category
// only when the parent already exists and no sibling shares the cid or the name. A missing space,
// or a space in the first place, is refused.
bool QuizBank::addCategory(QByteArrayView line)
{
    const qsizetype blank = line.indexOf(' ');
    if (blank <= 0)
        return false;
    const QByteArray head(line.data(), blank);
    const QString name = fromCp1250(line.sliced(blank + 1)).trimmed();
    // A name with "." could not be told from the path in front of it.
    if (!validPath(head) || !cleanText(name, kMaxCategoryName) || name.contains(QLatin1Char('.')))
        return false;
    const qsizetype dot = head.lastIndexOf('.');
    const QByteArray parent = dot < 0 ? QByteArray() : head.left(dot);
    // validPath has already accepted every part of head, so number yields a value here; for "4",
    // dot is -1 and mid(0) gives the whole "4" with an empty parent.
    const int id = *number(head.mid(dot + 1));
    // Children must be added after their parent; root categories skip this check.
    if (!parent.isEmpty() && !hasCategory(parent))
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT cid, name FROM quiz_categories WHERE parent = ?"));
    // An empty parent is bound as '', so root categories are compared with each other too.
    q.addBindValue(sqlPath(parent));
    if (!q.exec())
        return false;
    // Names are compared after upperCp1250 of both cp1250 forms, so two siblings whose names
    // differ only by letter case collide.
    const QByteArray upper = upperCp1250(toCp1250(name));
    while (q.next())
        if (q.value(0).toInt() == id || upperCp1250(toCp1250(q.value(1).toString())) == upper)
            return false;
    // For parent "3" and id 2 the new path is "3.2"; a root category's path is just its number.
    const QByteArray path = parent.isEmpty() ? QByteArray::number(id) : parent + '.' + QByteArray::number(id);
    q.prepare(QStringLiteral("INSERT INTO quiz_categories (path, parent, cid, name) VALUES (?, ?, ?, ?)"));
    q.addBindValue(sqlPath(path));
    q.addBindValue(sqlPath(parent));
    q.addBindValue(id);
    q.addBindValue(name);
    // Returns the INSERT's own result, so a path already present as the primary key also gives
    // false.
    return q.exec();
}

// Reads, in order, the category token, three ladder characters with no separator, the author nick,
// a field made of two 0/1 flags followed by the question text, four answer tokens, and finally the
// correct answer number from whatever is left. The member id (author) is not taken from the line.
std::optional<QuizBank::Question> QuizBank::parseNewQuestion(QByteArrayView line)
{
    QByteArray rest(line.data(), line.size());
    QByteArray field;
    Question q;
    NextToken(rest, q.category);
    // The size check makes sure all three ladder characters exist before they are indexed.
    if (!validPath(q.category) || rest.size() < 3)
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        // Each HexDigitValue result must lie in 1..15, one rung for each of the three levels.
        q.ladder[i] = HexDigitValue(rest[i]);
        if (q.ladder[i] < 1 || q.ladder[i] > 15)
            return std::nullopt;
    }
    rest.remove(0, 3);
    NextToken(rest, q.authorNick);
    NextToken(rest, field);
    // In "01Koľko..." the first flag 0 makes the question public, the second flag 1 marks it
    // verified, and "Koľko..." becomes the text.
    if (field.size() < 2 || (field[0] != '0' && field[0] != '1') || (field[1] != '0' && field[1] != '1'))
        return std::nullopt;
    q.isPrivate = field[0] == '1';
    q.verified = field[1] == '1';
    q.text = fromCp1250(field.mid(2)).trimmed();
    for (QString& a : q.answers) {
        NextToken(rest, field);
        a = fromCp1250(field).trimmed();
        if (!cleanText(a, kMaxAnswer))
            return std::nullopt;
    }
    bool ok = false;
    // The remainder must convert to 1..4; the question text is checked only after all four answers
    // have passed.
    q.correct = rest.toInt(&ok);
    if (!ok || q.correct < 1 || q.correct > 4 || !cleanText(q.text, kMaxQuestion))
        return std::nullopt;
    return q;
}

// Binds the values in the column order of the INSERT; the three ladder values fill beginners,
// students and experts. The result of Storage::insertReturningId is passed on, and seedSamples
// treats a negative value as failure.
qint64 QuizBank::addQuestion(const Question& question)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO quiz_questions (category, author, author_nick, private, verified,"
                             " beginners, students, experts, question, a1, a2, a3, a4, correct, made)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
    q.addBindValue(sqlPath(question.category));
    q.addBindValue(question.author);
    q.addBindValue(fromCp1250(question.authorNick));
    q.addBindValue(int(question.isPrivate));
    q.addBindValue(int(question.verified));
    for (int n : question.ladder)
        q.addBindValue(n);
    q.addBindValue(question.text);
    for (const QString& a : question.answers)
        q.addBindValue(a);
    q.addBindValue(question.correct);
    q.addBindValue(toJulianDay(QDateTime::currentDateTime()));
    return Storage::insertReturningId(q);
}

int QuizBank::questionCount() const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Yields 0 when the query fails as well as when the table is empty.
    return q.exec(QStringLiteral("SELECT count(*) FROM quiz_questions")) && q.next() ? q.value(0).toInt() : 0;
}

// Scans all questions in id order. A non-empty categories set keeps only exact path matches, so
// choosing "1" leaves out "1.1". Each kept row is given one source bit that must be set in the
// sources mask.
QList<QuizBank::Question> QuizBank::questions(qint32 member, int sources, const QSet<QByteArray>& categories) const
{
    QList<Question> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    Storage::forwardOnly(q, m_connection);
    if (!q.exec(QStringLiteral("SELECT category, author, author_nick, private, verified, beginners, students,"
                               " experts, question, a1, a2, a3, a4, correct FROM quiz_questions ORDER BY id")))
        return out;
    while (q.next()) {
        Question x;
        x.category = q.value(0).toString().toLatin1();
        if (!categories.isEmpty() && !categories.contains(x.category))
            continue;
        x.author = q.value(1).toInt();
        x.isPrivate = q.value(3).toInt() != 0;
        x.verified = q.value(4).toInt() != 0;
        // A negative member owns nothing, and seeded questions carry author -1, so they are never
        // counted as anyone's own.
        const bool mine = member >= 0 && x.author == member;
        int source = 0;
        // Another member's private question gets source 0 and can never pass the mask.
        if (mine)
            source = x.isPrivate ? MyPrivate : MyPublic;
        else if (!x.isPrivate)
            source = x.verified ? OthersVerified : OthersNew;
        if (!(source & sources))
            continue;
        // The remaining columns are read only for rows that have passed both filters.
        x.authorNick = toCp1250(q.value(2).toString());
        for (int i = 0; i < 3; ++i)
            x.ladder[i] = q.value(5 + i).toInt();
        x.text = q.value(8).toString();
        for (int i = 0; i < 4; ++i)
            x.answers[i] = q.value(9 + i).toString();
        x.correct = q.value(13).toInt();
        out.append(x);
    }
    return out;
}

// Needs at least 15 candidates, else nullopt. level is clamped to 0..2 and chooses which ladder
// value is used. For each rung 1..15 the questions whose ladder value lies nearest the rung are
// gathered; for rung 4 with values 3, 5, 5 and 9 the best distance is 1 and the first three tie.
std::optional<QList<QByteArray>> QuizBank::drawGame(qint32 member, int sources, int level,
                                                    const QSet<QByteArray>& categories,
                                                    const std::function<int(int)>& random) const
{
    QList<Question> pool = questions(member, sources, categories);
    if (pool.size() < 15)
        return std::nullopt;
    level = qBound(0, level, 2);
    QList<QByteArray> out;
    for (int rung = 1; rung <= 15; ++rung) {
        int best = INT_MAX;
        QList<int> fits;
        for (int i = 0; i < pool.size(); ++i) {
            const int distance = qAbs(pool.at(i).ladder[level] - rung);
            // A strictly closer question clears the earlier ties before it is added by the check
            // below.
            if (distance < best) {
                best = distance;
                fits.clear();
            }
            if (distance == best)
                fits.append(i);
        }
        // random(n) picks among the ties, clamped into range; without random the first tie is
        // taken. takeAt removes the pick, so no question appears twice in a game.
        const int pick = fits.at(qBound(0, random ? random(int(fits.size())) : 0, int(fits.size()) - 1));
        Question q = pool.takeAt(pick);
        // The stored order says nothing: a player who learnt where the right answer sits would win.
        if (random) {
            // Fisher–Yates from the last place down, with correct following the answer it points
            // to: with correct 2, i 3 and j 1, answers[3] and answers[1] swap and correct becomes
            // 4; i equal to j changes nothing.
            for (int i = 3; i > 0; --i) {
                const int j = qBound(0, random(i + 1), i);
                std::swap(q.answers[i], q.answers[j]);
                if (q.correct == i + 1)
                    q.correct = j + 1;
                else if (q.correct == j + 1)
                    q.correct = i + 1;
            }
        }
        // The games' lines come out in rung order, easiest first.
        out.append(record(q));
    }
    return out;
}

// Question text, then each answer preceded by kSep, then kSep and the correct digit, all in cp1250
// and cut to the first 255 bytes.
QByteArray QuizBank::record(const Question& q)
{
    QByteArray out = toCp1250(q.text);
    for (const QString& a : q.answers)
        out += kSep + toCp1250(a);
    out += kSep + QByteArray::number(q.correct);
    return out.left(255);
}

// Three HexDigitChar ladder characters, the nick, kSep, the private and verified flags, the text,
// then the answers and correct number after kSep each; this is parseNewQuestion's field order
// without the category, cut to 255 bytes.
QByteArray QuizBank::listLine(const Question& q)
{
    QByteArray out;
    for (int n : q.ladder)
        out += HexDigitChar(n);
    out += q.authorNick + kSep;
    out += q.isPrivate ? '1' : '0';
    out += q.verified ? '1' : '0';
    out += toCp1250(q.text);
    for (const QString& a : q.answers)
        out += kSep + toCp1250(a);
    out += kSep + QByteArray::number(q.correct);
    return out.left(255);
}

// --- the land's own encyclopaedia ------------------------------------------------------------

bool QuizBank::seedSamples(QString* error)
{
    {
        // Any category at all means the samples are already there, and the call succeeds without
        // writing anything. The inner block ends this query before the inserts below.
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        if (q.exec(QStringLiteral("SELECT count(*) FROM quiz_categories")) && q.next() && q.value(0).toInt() > 0)
            return true;
    }
    // Listed parent first, because addCategory refuses a child whose parent is missing; each entry
    // is UTF-8 here and is converted to cp1250 before it is passed in.
    const char* const categories[] = {
        "1 Zemepis",        "1.1 Slovensko",    "1.2 Európa",       "1.3 Svet",
        "2 Príroda",        "2.1 Zvieratá",     "2.2 Rastliny",     "2.3 Ľudské telo",
        "3 Dejiny",         "3.1 Starovek",     "3.2 Slovenské dejiny", "3.3 Novovek",
        "4 Jazyk",          "4.1 Slovenčina",   "4.2 Literatúra",   "4.3 Cudzie jazyky",
        "5 Matematika",     "5.1 Počty",        "5.2 Geometria",
    };
    for (const char* c : categories) {
        if (!addCategory(toCp1250(QString::fromUtf8(c)))) {
            if (error)
                *error = QStringLiteral("quiz category %1").arg(QString::fromUtf8(c));
            return false;
        }
    }

    // Category, difficulty 1..15, question, the right answer, three wrong ones.
    struct Sample
    {
        const char* category;
        int rank;
        const char* text;
        const char* right;
        const char* wrong[3];
    };
    static const Sample samples[] = {
        // Zemepis
        {"1.1", 1, "Ktoré mesto je hlavným mestom Slovenska?", "Bratislava", {"Košice", "Žilina", "Nitra"}},
        {"1.1", 2, "Ktorý je najvyšší vrch Slovenska?", "Gerlachovský štít", {"Kriváň", "Lomnický štít", "Rysy"}},
        {"1.2", 3, "Ktoré mesto je hlavným mestom Česka?", "Praha", {"Brno", "Ostrava", "Plzeň"}},
        {"1.3", 4, "Na ktorom svetadiele leží Egypt?", "Afrika", {"Ázia", "Európa", "Austrália"}},
        {"1.2", 5, "Ktoré mesto je hlavným mestom Francúzska?", "Paríž", {"Lyon", "Marseille", "Nice"}},
        {"1.3", 6, "Ktorý oceán je najväčší?", "Tichý oceán", {"Atlantický oceán", "Indický oceán", "Severný ľadový oceán"}},
        {"1.1", 7, "Koľko samosprávnych krajov má Slovensko?", "8", {"6", "10", "12"}},
        {"1.1", 8, "V ktorom pohorí sa týči Kriváň?", "Vo Vysokých Tatrách", {"V Nízkych Tatrách", "V Malej Fatre", "V Pieninách"}},
        {"1.3", 9, "Ktorý vrch je najvyšší na svete?", "Mount Everest", {"K2", "Mont Blanc", "Kilimandžáro"}},
        {"1.1", 10, "Ktorá je najdlhšia rieka, ktorá tečie len po území Slovenska?", "Váh", {"Hron", "Ipeľ", "Nitra"}},
        {"1.2", 11, "Ktorá krajina nesusedí so Slovenskom?", "Nemecko", {"Rakúsko", "Poľsko", "Ukrajina"}},
        {"1.3", 12, "Ako sa volá najväčšia púšť Afriky?", "Sahara", {"Kalahari", "Namib", "Gobi"}},
        {"1.2", 13, "Ktorá rieka preteká Parížom?", "Seina", {"Loira", "Rýn", "Temža"}},
        {"1.3", 14, "Ktoré mesto je hlavným mestom Austrálie?", "Canberra", {"Sydney", "Melbourne", "Perth"}},
        {"1.1", 15, "Pri ktorej obci je najnižšie položené miesto Slovenska?", "Klin nad Bodrogom", {"Štúrovo", "Komárno", "Čierna nad Tisou"}},
        // Príroda
        {"2.1", 1, "Koľko nôh má pavúk?", "8", {"6", "10", "4"}},
        {"2.3", 2, "Ktorý orgán pumpuje krv po celom tele?", "Srdce", {"Pečeň", "Pľúca", "Obličky"}},
        {"2.1", 3, "Ako sa volá mláďa žaby?", "Žubrienka", {"Húsenica", "Kuriatko", "Šteniatko"}},
        {"2.2", 4, "Ktorý z týchto stromov je ihličnatý?", "Smrek", {"Buk", "Dub", "Lipa"}},
        {"2.2", 5, "Čo potrebujú zelené rastliny na fotosyntézu?", "Svetlo", {"Tmu", "Sneh", "Piesok"}},
        {"2.1", 6, "Ktorý z týchto cicavcov vie naozaj lietať?", "Netopier", {"Krt", "Jež", "Bobor"}},
        {"2.2", 7, "Ktorý strom je národným stromom Slovákov?", "Lipa", {"Dub", "Buk", "Breza"}},
        {"2.1", 8, "Ktorý vták od nás na zimu odlieta do Afriky?", "Bocian biely", {"Vrabec domový", "Sýkorka veľká", "Straka obyčajná"}},
        {"2.3", 9, "Koľko kostí má dospelý človek?", "206", {"106", "306", "156"}},
        {"2.3", 10, "Ktorý orgán je najväčším orgánom ľudského tela?", "Koža", {"Pečeň", "Mozog", "Pľúca"}},
        {"2.3", 11, "Ktorý plyn vydychujeme viac, než ho vdychujeme?", "Oxid uhličitý", {"Kyslík", "Dusík", "Hélium"}},
        {"2.1", 12, "Ktorý živočích je najväčší na Zemi?", "Vráskavec obrovský", {"Slon africký", "Žirafa", "Žralok biely"}},
        {"2.2", 13, "Z ktorej časti jablone sa vyvíja plod jablko?", "Z kvetu", {"Z listu", "Z koreňa", "Z kôry"}},
        {"2.3", 14, "Koľko zubov má dospelý človek vrátane zubov múdrosti?", "32", {"28", "36", "24"}},
        {"2.1", 15, "Ktorý vták je najmenší na Slovensku?", "Králiček zlatohlavý", {"Vrabec poľný", "Sýkorka belasá", "Stehlík pestrý"}},
        // Dejiny
        {"3.2", 1, "Ako sa volal slávny slovenský zbojník?", "Juraj Jánošík", {"Ľudovít Štúr", "Anton Bernolák", "Ján Kollár"}},
        {"3.2", 2, "Kedy vznikla samostatná Slovenská republika?", "1. januára 1993", {"1. mája 2004", "28. októbra 1918", "17. novembra 1989"}},
        {"3.1", 3, "V ktorej krajine stoja pyramídy v Gíze?", "V Egypte", {"V Grécku", "V Mexiku", "V Iraku"}},
        {"3.1", 4, "Ktoré mesto bolo hlavným mestom Rímskej ríše?", "Rím", {"Atény", "Kartágo", "Alexandria"}},
        {"3.3", 5, "Kto doplával v roku 1492 k Amerike?", "Krištof Kolumbus", {"Vasco da Gama", "Ferdinand Magellan", "Marco Polo"}},
        {"3.2", 6, "Ktorí bratia priniesli na Veľkú Moravu písmo?", "Konštantín a Metod", {"Gorazd a Kliment", "Pribina a Koceľ", "Rastislav a Svätopluk"}},
        {"3.2", 7, "V ktorom roku vstúpilo Slovensko do Európskej únie?", "2004", {"1993", "2009", "2000"}},
        {"3.3", 8, "V ktorom roku sa začala prvá svetová vojna?", "1914", {"1918", "1939", "1905"}},
        {"3.2", 9, "Kto uzákonil spisovnú slovenčinu v roku 1843?", "Ľudovít Štúr", {"Anton Bernolák", "Ján Kollár", "Pavol Jozef Šafárik"}},
        {"3.2", 10, "V ktorom roku začalo Slovensko platiť eurom?", "2009", {"2004", "2007", "2011"}},
        {"3.1", 11, "Ktorý starogrécky básnik zložil Iliadu?", "Homér", {"Sofokles", "Platón", "Sokrates"}},
        {"3.3", 12, "V ktorom roku padol Berlínsky múr?", "1989", {"1991", "1985", "1968"}},
        {"3.3", 13, "Kto v Európe zaviedol tlač pohyblivými literami?", "Johannes Gutenberg", {"Leonardo da Vinci", "Isaac Newton", "Galileo Galilei"}},
        {"3.2", 14, "Za ktorého panovníka mala Veľká Morava najväčšie územie?", "Za Svätopluka", {"Za Pribinu", "Za Mojmíra I.", "Za Rastislava"}},
        {"3.1", 15, "Ktorý rímsky cisár písal pri Hrone svoje Hovory k sebe?", "Marcus Aurelius", {"Július Caesar", "Nero", "Augustus"}},
        // Jazyk
        {"4.1", 1, "Ktoré z týchto slov je podstatné meno?", "Stôl", {"Behať", "Pekný", "Rýchlo"}},
        {"4.1", 2, "Ktoré slovo je opakom slova „veselý“?", "Smutný", {"Hlasný", "Rýchly", "Malý"}},
        {"4.3", 3, "Ako sa po anglicky povie pes?", "dog", {"cat", "house", "tree"}},
        {"4.1", 4, "Ktoré z týchto slov je sloveso?", "Spievať", {"Spev", "Spevák", "Spevavý"}},
        {"4.1", 5, "Ktoré slovo je napísané správne?", "bicykel", {"bycikel", "bicikel", "bycykel"}},
        {"4.2", 6, "Kto zozbieral a vydal Slovenské povesti a rozprávky?", "Pavol Dobšinský", {"Ľudovít Štúr", "Janko Kráľ", "Martin Kukučín"}},
        {"4.1", 7, "Koľko pádov má slovenčina?", "6", {"5", "7", "4"}},
        {"4.1", 8, "Ako sa volá znamienko nad písmenom ô?", "Vokáň", {"Mäkčeň", "Dĺžeň", "Dve bodky"}},
        {"4.3", 9, "Ktorým jazykom sa hovorí v Brazílii?", "Portugalčinou", {"Španielčinou", "Brazílčinou", "Taliančinou"}},
        {"4.2", 10, "Ako sa začína slovenská hymna?", "Nad Tatrou sa blýska", {"Hej, Slováci", "Kto za pravdu horí", "Tichá noc"}},
        {"4.1", 11, "Ktoré z týchto slov patrí medzi vybrané slová po b?", "byť", {"bič", "biely", "bitka"}},
        {"4.2", 12, "Kto napísal báseň Hájnikova žena?", "P. O. Hviezdoslav", {"Ján Botto", "Andrej Sládkovič", "Samo Chalupka"}},
        {"4.2", 13, "Kto napísal báseň Detvan?", "Andrej Sládkovič", {"Ján Botto", "Janko Kráľ", "P. O. Hviezdoslav"}},
        {"4.2", 14, "Kto napísal báseň Smrť Jánošíkova?", "Ján Botto", {"Janko Kráľ", "Samo Chalupka", "Ján Hollý"}},
        {"4.2", 15, "Kto napísal román Dom v stráni?", "Martin Kukučín", {"Jozef Cíger Hronský", "Margita Figuli", "Dobroslav Chrobák"}},
        // Matematika
        {"5.1", 1, "Koľko je 7 + 8?", "15", {"14", "16", "13"}},
        {"5.2", 2, "Koľko strán má trojuholník?", "3", {"4", "5", "6"}},
        {"5.1", 3, "Koľko je 6 · 7?", "42", {"36", "48", "49"}},
        {"5.1", 4, "Koľko je polovica zo 120?", "60", {"50", "70", "40"}},
        {"5.2", 5, "Koľko stupňov má pravý uhol?", "90°", {"180°", "45°", "60°"}},
        {"5.1", 6, "Koľko je 100 - 37?", "63", {"73", "67", "53"}},
        {"5.2", 7, "Koľko vrcholov má kocka?", "8", {"6", "12", "4"}},
        {"5.1", 8, "Koľko minút má jeden deň?", "1 440", {"1 200", "720", "2 400"}},
        {"5.1", 9, "Koľko je 12 · 12?", "144", {"124", "132", "156"}},
        {"5.2", 10, "Aký je súčet vnútorných uhlov trojuholníka?", "180°", {"360°", "90°", "270°"}},
        {"5.1", 11, "Ktoré rímske číslo znamená 14?", "XIV", {"XVI", "IXV", "XIIII"}},
        {"5.1", 12, "Ktoré z týchto čísel je prvočíslo?", "17", {"21", "27", "33"}},
        {"5.2", 13, "Koľko štvorcových centimetrov má štvorec so stranou 9 cm?", "81", {"36", "18", "72"}},
        {"5.1", 14, "Koľko je 15 % z 200?", "30", {"15", "20", "35"}},
        {"5.1", 15, "Koľko je 2 na desiatu?", "1 024", {"1 000", "2 048", "512"}},
    };

    // The transaction covers only the question inserts; the categories have already been written
    // above.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.transaction();
    int n = 0;
    for (const Sample& s : samples) {
        Question q;
        q.category = s.category;
        // Author -1 matches no member, so for every member these are others' public, verified
        // questions.
        q.author = -1;
        q.authorNick = MemberStore::serverNick();
        q.verified = true;
        // Beginners meet it where its difficulty puts it; students and experts earlier.
        q.ladder = {s.rank, qMax(1, s.rank - 2), qMax(1, s.rank - 4)};
        q.text = QString::fromUtf8(s.text);
        // The right answer moves around the four places.
        q.correct = (n * 3 + s.rank) % 4 + 1;
        int wrong = 0;
        for (int i = 0; i < 4; ++i)
            q.answers[i] = QString::fromUtf8(i + 1 == q.correct ? s.right : s.wrong[wrong++]);
        // A negative id stops the seeding and rolls back every question inserted by this call.
        if (addQuestion(q) < 0) {
            db.rollback();
            if (error)
                *error = QStringLiteral("quiz question %1").arg(q.text);
            return false;
        }
        ++n;
    }
    // The result of the commit is the result of the seeding.
    return db.commit();
}

} // namespace zorvan::server
