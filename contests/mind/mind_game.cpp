/*
 * Carries the Mind rules with no widgets: the parameters of each variant, drawing a hidden number,
 * scoring an attempt, and the texts and payload the window needs. NewHiddenNumber relies on
 * variantInfo and hasRepeats, which rejects a draw with a repeated digit. evaluate does not depend
 * on the variant and scores whatever two strings it is given.
 */
#include "mind_game.h"

#include <QRandomGenerator>

namespace zorvan::mind {

VariantInfo variantInfo(int variant)
{
    // Any variant other than 2 or 3, including 1 and out-of-range values, gets the classic rules:
    // four different digits drawn from ten.
    switch (variant) {
    case 2:
        return {4, 6, false};
    case 3:
        return {5, 8, false};
    default:
        return {4, 10, true};
    }
}

bool hasRepeats(const QString& number)
{
    // indexOf returns the first occurrence, so a character found earlier than its own position is
    // a repeat. For "1231", p=3 finds '1' at 0 and returns true. Strings shorter than two
    // characters give false.
    for (int p = int(number.size()) - 1; p >= 1; --p)
        if (number.indexOf(number.at(p)) != p)
            return true;
    return false;
}

QString NewHiddenNumber(int variant, const Random& random)
{
    const VariantInfo info = variantInfo(variant);
    // With no injected source, the global generator's bounded(n) supplies values from 0 to n-1.
    auto draw = random ? random : [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
    QString number;
    // Ten digits always hold four different ones, so the loop ends; the bound only guards a
    // random source that misbehaves.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        number.clear();
        for (int i = 0; i < info.digits; ++i)
            number.append(QChar(u'0' + qBound(0, draw(info.range), info.range - 1)));
        // Only the distinct variant draws again. If all attempts fail, the last draw is returned
        // even though it has repeats.
        if (!info.distinct || !hasRepeats(number))
            break;
    }
    return number;
}

Score evaluate(const QString& hidden, const QString& attempt)
{
    Score s;
    QString g = attempt;
    QString h = hidden;
    // Walking down from the end lets remove(p) leave the earlier, still unvisited indices in
    // place. In an attempt longer than the number, the extra tail gets no place match but still
    // takes part in the b count.
    for (int p = int(qMin(g.size(), h.size())) - 1; p >= 0; --p) {
        if (g.at(p) == h.at(p)) {
            ++s.a;
            g.remove(p, 1);
            h.remove(p, 1);
        }
    }
    // Example: hidden "1123", attempt "1312". Only p=0 matches, so a=1, g="312" and h="123". Then
    // '3', '1' and '2' each find a remaining digit, so b=3 and the result is 1a 3b.
    while (!g.isEmpty()) {
        const int at = int(h.indexOf(g.at(0)));
        if (at >= 0) {
            ++s.b;
            // The matched hidden digit is removed, so it cannot count for a second equal digit of
            // the attempt.
            h.remove(at, 1);
        }
        g.remove(0, 1);
    }
    return s;
}

QString scoreLine(const QString& attempt, Score score)
{
    return attempt + QStringLiteral("    ") + QString::number(score.a) + QStringLiteral("a ") +
           QString::number(score.b) + QStringLiteral("b");
}

QString repeatedDigitsText(const QString& attempt)
{
    return QStringLiteral("Číslo ") + attempt + QStringLiteral(" je nekorektné. Obsahuje rovnaké číslice");
}

QByteArray payload(int tries, int variant)
{
    // Each value is cut to a single byte.
    QByteArray b(2, '\0');
    b[0] = char(tries);
    b[1] = char(variant);
    return b;
}

RulesTable Rules()
{
    RulesTable t;
    // Converts each (line, text) pair from UTF-8 and stores it under variant v.
    auto set = [&t](int v, std::initializer_list<std::pair<int, const char*>> lines) {
        for (const auto& [line, text] : lines)
            t.setLine(v, line, QString::fromUtf8(text));
    };
    set(1, {{1, "Klasik Ahoj Minďák!"},
            {3, "Uhádni počítačom vymyslené 4-ciferné číslo na čo najmenej pokusov."},
            {4, "Každý tvoj 4-ciferný tip Zorkovia vyhodnotia a zakódujú takto :"},
            {5, "Počet a-čok je počet uhádnutých číslic na správnom mieste."},
            {6, "Počet b-čok je počet uhádnutých číslic na nesprávnom mieste."},
            {7, "Takže, pokým nemáš 4 áčka, rozmýšľaj a hádaj znova!"},
            {9, "ZorZdar!!!"}});
    set(2, {{1, "Logik Ahoj Minďák!"},
            {3, "Táto varianta ti môže pripomínať hru LOGIK, predávanú v obchodoch."},
            {4, "Opäť hádaš štvoricu, tentokrát zo šiestich možných symbolov."},
            {5, "Symboly vo štvorici sa ale môžu opakovať"},
            {7, "Pokým nemáš 4 áčka, rozmýšľaj a hádaj znova!"},
            {9, "ZorZdar!!!"}});
    set(3, {{1, "Špeci Ahoj Minďák!"},
            {3, "Aj v tejto variante hry sa symboly môžu opakovať. Je to ale o niečo"},
            {4, "ťažšie. Hádaš totiž päticu symbolov z osem rôznych druhov."},
            {6, "Pokým nemáš 5 áčok, rozmýšľaj a hádaj znova!"},
            {8, "ZorZdar!!!"}});
    return t;
}

} // namespace zorvan::mind
