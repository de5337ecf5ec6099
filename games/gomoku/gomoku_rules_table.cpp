/*
 * Holds the rules texts of two games as tables of numbered lines. Each table is built once, on
 * first use, and is then shared by reference. Every entry is a triple of two numbers and a line of
 * text, handed to RulesTable::fromLines. The first number groups the lines, and the second orders
 * them within a group, skipping values in places (group 1 has no 4, 10 or 13). The gomoku window's
 * constructor passes the gomoku table to the feature's variant choice.
 */
#include "gomoku_rules_table.h"

namespace zorvan {

// The table is a function-local static, so it is built on the first call only. C++ runs that
// initialisation exactly once, even when several threads make the first call together. The
// returned reference stays valid until the program ends. Groups 1 to 3 each open with a title line
// at position 1 and end with the same closing line.
const RulesTable& GomokuRulesTable()
{
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "Klasik Klasické Piškvorky"},
        {1, 2, "Snaž sa umiestniť 5 svojich značiek (x alebo o) do radu"},
        {1, 3, "(vodorovne, zvisle alebo uhlopriečne)."},
        {1, 5, "O to isté sa usiluje tvoj protihráč v Zorvanskej sieti, preto :"},
        {1, 6, "Nedovoľ mu spraviť päticu!"},
        {1, 7, "Buď prefíkaný, lebo súper Ti v snažení bude tiež brániť!"},
        {1, 8, "Buď pozorný, lebo Ťa bude chcieť predbehnúť!"},
        {1, 9, "Potom vyhráš!"},
        {1, 11, "Značky ukladáte striedavo, začína krížik (x)."},
        {1, 12, "Časové obmedzenie je 5 minút na jeden ťah."},
        {1, 14, "ZorZdar!!!"},
        {2, 1, "Blesk Bleskové Piškvorky"},
        {2, 3, "Pravidlá sú rovnaké ako u klasických Piškvoriek."},
        {2, 4, "Navyše ale musíš byť rýchly !!!"},
        {2, 5, "Na všetky svoje ťahy máš spolu len dve minúty"},
        {2, 6, "Ak sa nikomu nepodarí urobiť 5 svojich značiek v rade,"},
        {2, 7, "prehráva ten, komu skôr vyprší časový limit 2 minút na hru."},
        {2, 9, "ZorZdar!!!"},
        {3, 1, "3D Priestorové Piškvorky"},
        {3, 2, "Aj v tejto variante hry sa usiluješ urobiť rad svojich značiek."},
        {3, 3, "Tentokrát ale len štvoricu. Celá hra prebieha v kocke 4x4x4 políčka."},
        {3, 4, "Hrací plán znázorňuje štyri roviny - poschodia tejto kocky."},
        {3, 5, "Platné sú vodorovné, zvislé aj uhlopriečne štvorice v ktorejkoľvek"},
        {3, 6, "zobrazenej rovine, ale aj v rovinách na ne kolmých."},
        {3, 7, "Taktiež platia priestorové uhlopriečky."},
        {3, 8, "Celá hra je trocha náročnejšia na predstavivosť, ale veríme,"},
        {3, 9, "že ako správnemu Zorvanďákovi sa ti rýchlo zapáči."},
        {3, 11, "ZorZdar!!!"},
    });
    return table;
}

// Built the same way as the gomoku table. Only group 1 has a full text; groups 2 to 5 hold just
// their title line at position 1.
const RulesTable& FormuleRulesTable()
{
    static const RulesTable table = RulesTable::fromLines({
        {1, 1, "Klasik Klasické Formule"},
        {1, 2, "Tvojou úlohou je obsadiť väčšiu časť hracieho plánu 8x8 polí ako súper."},
        {1, 3, "Každý z vás má kamene inej farby."},
        {1, 4, "Ťah je položenie vlastného kameňa tak, že medzi ním a ďalším vlastným kameňom"},
        {1, 5, "v riadku, stĺpci alebo v niektorej z uhlopriečok sú len políčka so súperovými kameňmi."},
        {1, 6, "Takto obkľúčené kamene súpera menia farbu na opačnú a stávajú sa kameňmi ťahajúceho hráča."},
        {1, 7, "Ak ťahom vznikne viacero obkľúčení, všetky obkľúčené kamene menia farbu a majiteľa."},
        {1, 8, "Hráči ťahajú striedavo, začína modrý zo štandardnej štartovej pozície."},
        {1, 9, "Hra končí, ak hráč, ktorý je na rade už nemôže urobiť ťah."},
        {1, 11, "ZorZdar!!!"},
        {2, 1, "Blesk Bleskové Formule"},
        {3, 1, "Easy Dokonalé Formule"},
        {4, 1, "Multi Formule pre viac hráčov"},
        {5, 1, "MultiBlesk Bleskové Formule-viac hráčov"},
    });
    return table;
}

} // namespace zorvan
