/*
 * Maps message type numbers to their status-line names, and maps the eight board-game kinds to
 * their Sel and Ini message numbers. Forward lookups index the tables directly after a range
 * check. Reverse lookups scan the eight entries and return -1 when nothing matches.
 */
#include "messages.h"

#include <array>

namespace zorvan {

namespace {
// Indexed by the type number, so the order must follow the enum exactly: kNames[43] must be
// "SachSel", or the status line shows the wrong name.
constexpr std::array<const char*, Msg::Count> kNames = {
    "Regist", "Prihlas", "PrihlasOk", "PrihlasFail", "RegistFailNick", "RegistFailName", "RegistOK",
    "Chat", "Message", "Matboj", "PiskvorIni", "MatbojStazuj", "PiskvorSel", "GetOdkaz", "Odkaz",
    "SetOdkaz", "MaxOdkaz", "KoniecMatboj", "ZorBoj", "Odhlas", "Klienti", "Mind", "MyslimSi",
    "ReMyslimSi", "MyslimSiIni", "MyslimSiStart", "Ack", "Datel", "TraxIni", "TraxSel", "KlobasIni",
    "Tabul", "Naboj", "MalKriz", "ICQ", "ZVN", "Posta", "PostaSukr", "NovaPosta", "Papkacik",
    "GrandPrixI", "GrandPrix", "SachIni", "SachSel", "KlobasSel", "Remiza", "SachMin", "HistPrihlas",
    "Suboje", "PentSel", "PentIni", "FormulBil", "Sibenica", "SibenicaIni", "DownLoad", "DownLoadIni",
    "ICQChannel", "Moderator", "ModerOdpoved", "Milionar", "MilionRun", "MilionUlohy", "MilionIni",
    "Hlasuj", "FormulSel", "FormulIni", "ReversSel", "ReversIni", "Remote", "Web", "Creator", "Obrazok",
    "Zvuk", "Files", "DownLoadF", "HexamSel", "HexamIni",
};

// The same position in kSel and kIni is one game kind, so kind 2 pairs SachSel (43) with SachIni
// (42).
constexpr std::array<qint16, kGameKinds> kSel = {Msg::PiskvorSel, Msg::TraxSel, Msg::SachSel, Msg::PentSel,
                                                 Msg::FormulSel,  Msg::ReversSel, Msg::KlobasSel,
                                                 Msg::HexamSel};
constexpr std::array<qint16, kGameKinds> kIni = {Msg::PiskvorIni, Msg::TraxIni, Msg::SachIni, Msg::PentIni,
                                                 Msg::FormulIni,  Msg::ReversIni, Msg::KlobasIni,
                                                 Msg::HexamIni};
} // namespace

QByteArray MessageName(int type)
{
    // A type outside 0..76, such as 77 or -1, gives an empty name rather than an out-of-range
    // read.
    return isKnownMessage(type) ? QByteArray(kNames[size_t(type)]) : QByteArray();
}

qint16 gameSelMessage(int kind)
{
    return kind >= 0 && kind < kGameKinds ? kSel[size_t(kind)] : qint16(-1);
}

qint16 gameIniMessage(int kind)
{
    return kind >= 0 && kind < kGameKinds ? kIni[size_t(kind)] : qint16(-1);
}

// Linear search: gameKindOfSel(49) finds PentSel at index 3 and returns 3, while any type that is
// not a Sel message returns -1.
int gameKindOfSel(int type)
{
    for (int k = 0; k < kGameKinds; ++k)
        if (kSel[size_t(k)] == type)
            return k;
    return -1;
}

int gameKindOfIni(int type)
{
    for (int k = 0; k < kGameKinds; ++k)
        if (kIni[size_t(k)] == type)
            return k;
    return -1;
}

} // namespace zorvan
