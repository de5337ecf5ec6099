#pragma once
// The items of the main menu, in menu order. Navigation builds the menu from them; a feature says
// what an item does by registering a handler under it (ShellRegistry), without linking navigation.

namespace zorvan {

struct MenuItems
{
    enum Item
    {
        // "&Zorvan"
        Prihlasenie,
        Registracia,
        Posta,
        Creator,
        RoreZizaz,
        HlasovaciPanel,
        NedokonceneSuboje,
        Abalone,
        Bridz,
        Formule,
        Hexamina,
        Klobasky,
        Pentamino,
        Piskvorky,
        Reversi,
        Sach,
        Trax,
        MojeSuboje,
        Naboj,
        Datlotest,
        Zezurudo,
        Plasmuska,
        Miny,
        MatPoker,
        Mind,
        Mafia,
        HadajNaCoMyslim,
        Sibenicka,
        GrandPrix,
        Milionar,
        Moderator,
        DerawirazNaWebe,
        // "&Zobraziť"
        ZorbojOLetnyTabor,
        TabulkyVysledkyRekordy,
        PortalHome,
        ZeVeeNNoviny,
        // "&Edit" (hidden)
        Undo,
        Cut,
        Copy,
        Paste,
        // "&Okná"
        Rozlozit,
        Kaskadovo,
        MinimalizujVsetko,
        // "&Pomocník"
        Prirucka,
        OPrograme,
        Prezentacia,
        // "&Servis"
        PripojitZnova,
        Nastavenia,
        Tlac,
        Koniec,
        ItemCount
    };
};

} // namespace zorvan
