#pragma once
// The 77 message types. Remote commands reuse these numbers for the activity they open.

#include <QByteArray>
#include <QtGlobal>

namespace zorvan {

namespace Msg {
enum Type : qint16 {
    Regist = 0, Prihlas = 1, PrihlasOk = 2, PrihlasFail = 3, RegistFailNick = 4, RegistFailName = 5,
    RegistOK = 6, Chat = 7, Message = 8, Matboj = 9, PiskvorIni = 10, MatbojStazuj = 11, PiskvorSel = 12,
    GetOdkaz = 13, Odkaz = 14, SetOdkaz = 15, MaxOdkaz = 16, KoniecMatboj = 17, ZorBoj = 18, Odhlas = 19,
    Klienti = 20, Mind = 21, MyslimSi = 22, ReMyslimSi = 23, MyslimSiIni = 24, MyslimSiStart = 25,
    Ack = 26, Datel = 27, TraxIni = 28, TraxSel = 29, KlobasIni = 30, Tabul = 31, Naboj = 32,
    MalKriz = 33, ICQ = 34, ZVN = 35, Posta = 36, PostaSukr = 37, NovaPosta = 38, Papkacik = 39,
    GrandPrixI = 40, GrandPrix = 41, SachIni = 42, SachSel = 43, KlobasSel = 44, Remiza = 45,
    SachMin = 46, HistPrihlas = 47, Suboje = 48, PentSel = 49, PentIni = 50, FormulBil = 51,
    Sibenica = 52, SibenicaIni = 53, DownLoad = 54, DownLoadIni = 55, ICQChannel = 56, Moderator = 57,
    ModerOdpoved = 58, Milionar = 59, MilionRun = 60, MilionUlohy = 61, MilionIni = 62, Hlasuj = 63,
    FormulSel = 64, FormulIni = 65, ReversSel = 66, ReversIni = 67, Remote = 68, Web = 69,
    Creator = 70, Obrazok = 71, Zvuk = 72, Files = 73, DownLoadF = 74, HexamSel = 75, HexamIni = 76,
};
inline constexpr int Count = 77;
} // namespace Msg

// Name shown in the status line; empty for a type outside 0..76.
QByteArray MessageName(int type);
inline bool isKnownMessage(int type) { return type >= 0 && type < Msg::Count; }

// Board-game kinds 0..7 and their (board list, Ini) message pairs.
inline constexpr int kGameKinds = 8;
qint16 gameSelMessage(int kind);
qint16 gameIniMessage(int kind);
// The kind a Sel or Ini message belongs to, or -1.
int gameKindOfSel(int type);
int gameKindOfIni(int type);

} // namespace zorvan
