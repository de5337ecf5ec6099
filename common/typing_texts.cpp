/*
 * Serves the typing test's texts from fixed tables. The lookups turn variant, row and sentence
 * numbers into array indexes and give empty results outside the tables. Rules fills a RulesTable
 * for all five variants, and line numbers not set stay empty.
 */
#include "typing_texts.h"

namespace zorvan::typing {

namespace {

// Indexed by variant 1–3, row 1–5 and column 0–9, all minus one where 1-based. Word length grows
// from three letters in row 1.
const char* const kWords[3][kTurns][kWordsPerRow] = {
    {{"PES", "OSA", "VLK", "DLH", "NIE", "ZUB", "RAJ", "UFO", "TIK", "RUM"},
     {"VODA", "UCHO", "RYBA", "DRAK", "PIVO", "SENO", "TABU", "HUBA", "CHLP", "GUMA"},
     {"BLESK", "MYDLO", "KRAVA", "DINGO", "SRDCE", "LITER", "GOFRY", "DREVO", "SLIVA", "PASTA"},
     {"OGRGEL", "OPILEC", "BUCHTA", "REZIVO", "TUNDRA", "PIESOK", "GALIBA", "PLACKA", "DETAIL", "KVAPKA"},
     {"KRKAVEC", "BLEKOTA", "TRAKTOR", "VIANOCE", "FILIPES", "SLIEPKA", "DIAMANT", "KRAJINA", "DISKETA",
      "BLAJVAS"}},
    {{"BIT", "VAR", "NIL", "SET", "INC", "EXE", "COM", "WIN", "FOR", "END"},
     {"BYTE", "FONT", "NEXT", "CASE", "FILE", "MOVE", "REAL", "LOAD", "SELF", "UNIT"},
     {"IMAGE", "STYLE", "ARRAY", "RESET", "WHILE", "VALUE", "FALSE", "CLOSE", "BREAK", "BEGIN"},
     {"SEARCH", "RESULT", "ACTION", "PUBLIC", "CREATE", "OBJECT", "SIZEOF", "RECORD", "FORMAT", "STRING"},
     {"SESSION", "REWRITE", "ENABLED", "OPTIONS", "DEFAULT", "DISPOSE", "VISIBLE", "CAPTION", "BOOLEAN",
      "INTEGER"}},
    {{"PEC", "ONA", "VAK", "BOD", "HOP", "NOC", "KAZ", "RAK", "TYP", "SEN"},
     {"VETA", "LANO", "RUKA", "SPEV", "HLAD", "KOPA", "LIST", "MISA", "ZRAK", "KINO"},
     {"MASLO", "PRASA", "SUMEC", "ZRADA", "TREST", "VIERA", "PILOT", "KOPEC", "SLOVO", "RENTA"},
     {"ZVIERA", "MEJDAN", "PLAVEC", "MLIEKO", "CHLIEB", "POKRIK", "SYMBOL", "KOMORA", "NOVINY", "SVETLO"},
     {"FISTULA", "KLIETKA", "KONCERT", "GRIMASA", "KABELKA", "PRAVICA", "VRESKOT", "ZORVAN", "OBRAZEC",
      "PANCIER"}}};

// Indexed by variant 4–5 and sentence 3–7; each entry is a sentence and its title.
const char* const kSentences[2][kTurns][2] = {
    {{"Jeleňovi pivo nelej.", "O jeleňovi"},
     {"Kto druhému jamu kope, tomu sa nelení.", "O jame"},
     {"Vyletel sokol. Pršalo. Zmokol. Prechladol. Zdochol.", "O sokolovi"},
     {"A tie vrabce z toho tŕnia štrng-brnk do druhého tŕnia.", "O vrabcoch"},
     {"Je to možné, že som také drevo?", "O dreve"}},
    {{"333 striekačiek prestriekalo cez 333 striech.", "O strechách"},
     {"Kobyla má malý bok.", "O kobyle"},
     {"Píšem ako blesk. Sem-tam udriem.", "O blesku"},
     {"Aká matka, taká šrubka.", "O skrutke"},
     {"Vypnite mi už niekto ten počítač!", "O vôli"}}};

} // namespace

bool usesWords(int variant)
{
    // Variants 1–3 use words; variants 4 and 5 use sentences.
    return variant >= 1 && variant <= 3;
}

QString word(int variant, int row, int column)
{
    if (!usesWords(variant) || row < 1 || row > kTurns || column < 0 || column >= kWordsPerRow)
        return {};
    // Example: word(2, 3, 0) reads kWords[1][2][0], which is "IMAGE".
    return QString::fromUtf8(kWords[variant - 1][row - 1][column]);
}

Sentence sentence(int variant, int index)
{
    // Example: sentence(5, 4) reads kSentences[1][1], which is "Kobyla má malý bok." titled "O
    // kobyle".
    if ((variant != 4 && variant != 5) || index < kFirstSentence || index > kLastSentence)
        return {};
    const auto& s = kSentences[variant - 4][index - kFirstSentence];
    return {QString::fromUtf8(s[0]), QString::fromUtf8(s[1])};
}

RulesTable Rules()
{
    RulesTable t;
    auto set = [&t](int v, std::initializer_list<std::pair<int, const char*>> lines) {
        for (const auto& [line, text] : lines)
            t.setLine(v, line, QString::fromUtf8(text));
    };
    set(1, {{1, "Blesk Ahoj Ďateľ!"},
            {3, "Ukáž sa, aký si dobrý pisár."},
            {4, "Tvojou úlohou je čo najrýchlejšie napísať 5 náhodne vybraných slov."},
            {5, "Ak spravíš preklep, nevadí, píš ďalej, akoby sa nič nestalo."},
            {6, "Plne sa sústreď, slová sa totiž objavujú po náhodne dlhej dobe."},
            {7, "Pozor, do súťaže sa ráta len tvoj posledný výkon."},
            {8, "Do Guinessovky sa ale píšu rekordy za celkový čas aj za každé slovo."},
            {10, "ZorZdar!!!"}});
    set(2, {{1, "Stabil Ahoj Ďateľ!"},
            {3, "Táto varianta ďatľovania je menej adrenalínová."},
            {4, "Každé z 5 slov sa objaví až po stlačení klávesy ENTER."},
            {5, "Zato ale sú to slová programátorské, anglické alebo skratky."},
            {6, "Do súťaže sa ráta priemerný celkový čas zo všetkých tvojich pokusov,"},
            {7, "preto sa plne sústreď na každé slovo."},
            {8, "Do Guinessovky sa zapisujú rekordy za celkový čas aj za každé slovo."},
            {10, "ZorZdar!!!"}});
    set(3, {{1, "Clean Ahoj Ďateľ!"},
            {3, "CLEAN znamená čistý. V tomto prípade je dôležité nerobiť preklepy."},
            {4, "Ak sa zmýliš, píšeš slovo odznova, no čas beží ďalej. "},
            {5, "Do súťaže sa ráta priemerný celkový čas zo všetkých tvojich pokusov,"},
            {6, "preto sa plne sústreď na každé slovo."},
            {7, "Do Guinessovky sa zapisujú rekordy za celkový čas aj za každé slovo."},
            {9, "ZorZdar!!!"}});
    set(4, {{1, "Schránka Ahoj Ďateľ!"},
            {3, "Schránka v systéme Windows je výborná pomôcka."},
            {4, "Prišli na to aj niektorí Zorvanďáci pri ďatľovaní fráz."},
            {5, "Preto sme urobili dve rôzne verzie pre frázy."},
            {6, "Táto verzia ti umožňuje využívať schránku systému Windows."},
            {7, "Tak skús namiesto písania využiť túto schránku aj ty."},
            {8, "Do súťaže sa ráta len tvoj posledný výkon,"},
            {9, "do Guinessovky sa zapisujú rekordy za celkový čas aj za každú vetu."},
            {11, "ZorZdar!!!"}});
    set(5, {{1, "Frázy Ahoj Ďateľ!"},
            {3, "Tu sa prejaví tvoja schopnosť písať rýchlo súvislejší text."},
            {4, "Pripravených je 5 zábavných prísloví a viet."},
            {5, "Dávaj pozor na veľkosť písmen, čiarky, bodky aj medzery."},
            {6, "Chybu si musíš vždy sám opraviť."},
            {7, "Do súťaže sa ráta len tvoj posledný výkon,"},
            {8, "preto sa plne sústreď na každé slovo."},
            {9, "Do Guinessovky sa zapisujú rekordy za celkový čas aj za každú vetu."},
            {11, "ZorZdar!!!"}});
    return t;
}

} // namespace zorvan::typing
