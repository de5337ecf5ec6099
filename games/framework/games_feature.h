#pragma once
// The board games inside one client: the kinds that have a window, the match messages and the
// game offers of remote commands, the three shared dialogs (board list, rules, complaint), the
// forced variant and GameWindows' bookkeeping. One per ClientContext.

#include "common/rules_table.h"

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

class ClientContext;
class TBasicChild;
class TPiskvor;
class TPravidla;
class TStazujF;
class TVyberHraca;
struct MatchRecord;

struct GameKindEntry
{
    // The kind's rules: captions of the board list and the rules window of its window class.
    RulesTable rules;
    // Creates the window of the kind. Its constructor chooses the variant (ChooseVariant).
    std::function<TPiskvor*(ClientContext&)> create;
};

class GamesFeature : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kBoardListRequest = 4;

    // Installs the routes on context the first time; later calls return the same feature.
    static GamesFeature& install(ClientContext& context);
    static GamesFeature* of(const ClientContext& context);
    ~GamesFeature() override;

    ClientContext& context() const { return m_context; }

    void registerKind(int kind, GameKindEntry entry);
    const GameKindEntry* kind(int kind) const;

    // The menu item of a game: asks the server for the board list. Kinds without a window (and
    // "Formule", which only the server offers) show the unfinished-feature message instead.
    void requestBoardList(int kind);

    // The board dialog; true when a board was taken (then board is 1..3 and the forced variant
    // set to the board's variant).
    bool ChooseBoard(int kind, QByteArrayView boardList, int& board);
    // The rules dialog; the variant to play (1..5).
    int ChooseVariant(const QString& startText, const RulesTable& rules);
    // The complaint form; true when the member sent it.
    bool SendComplaint(qint32 gameNumber, const QByteArray& header, const QList<QByteArray>& body);

    // Creates the window of a kind, adds it to GameWindows and queues the kind's Ini with
    // memberField (the board, or 280 on a remote command). Null when the kind has no window.
    TPiskvor* CreateGameWindow(int kind, qint32 memberField);

    // Swap-removes the window from GameWindows and updates the login menu items; false when it
    // was not there.
    bool RemoveGameWindow(TBasicChild* window);
    // "Registrácia" and "Prihlásenie" are usable only while no board game is open.
    void UpdateLoginItems();
    // The open window playing match number, or null.
    TPiskvor* windowOfMatch(qint32 number) const;

    // Re-requests the Zorboj and results tables when their windows are open. Uses the hook when
    // one is set, otherwise the registered follow-up request of activities 18 and 31.
    void RefreshResultWindows();
    std::function<void()> refreshResultWindows;

    // Signed: positive allows only that variant in the next rules dialog, negative plays it
    // without asking, 0 leaves the choice free.
    qint8 forcedVariant = 0;
    // The rules dialog's last choice.
    quint8 rememberedVariant = 0;
    // Tests drive the one-second ticks by hand: windows then keep Timer1 stopped.
    bool manualClocks = false;
    // How long a match whose connection was lost waits for the server to resume it: the period
    // the server last announced ("Súper stratil spojenie, čakám naň 60 s"), kept in the settings
    // file; 60 s (the local server's default) until one was heard. 0: it ends at once.
    int resumeWaitSeconds = kDefaultResumeWait;
    static constexpr int kDefaultResumeWait = 60;
    static constexpr int kMaxResumeWait = 3600;
    // The period the server's line announces, nothing for any other line.
    static std::optional<int> AnnouncedWait(const QString& line);
    // The seconds the server announced when the opponent of a match last went away; 0 unknown.
    int announcedAwaySeconds() const { return m_announcedAway; }
    // The member gave up a match while the connection was lost: the loss goes to the server right
    // after the next login (within seconds), and the server's resumption of that match is refused.
    void keepResignation(qint32 number, const QByteArray& endPayload, int seconds);
    bool resigned(qint32 number) const;

    // The server resumes match number of kind with this Ini text: a new window of the kind
    // takes it over (the held one closes), and the moves that follow rebuild its board.
    TPiskvor* ResumeMatch(int kind, qint32 number, const QByteArray& iniText, TPiskvor* held);
    // A window of the record's game that shows its first `moves` moves and takes no part in any
    // match (not in GameWindows, sends nothing). Null when the kind has no window. The caller
    // owns it and places it.
    TPiskvor* OpenRecord(const MatchRecord& record, int moves);

    TVyberHraca& vyberHraca();
    TPravidla& pravidla();
    TStazujF& stazujF();

private:
    struct Resignation
    {
        qint32 number = 0;
        QByteArray payload;
        qint64 untilMs = 0;
    };
    void sendResignations();
    QList<Resignation> m_resignations;
    int m_announcedAway = 0;

    explicit GamesFeature(ClientContext& context);
    void installRoutes();
    void unfinished();

    ClientContext& m_context;
    // From a login until its match list: an Ini of a match no window shows is a resumed one.
    bool m_loginFresh = false;
    QList<std::pair<int, GameKindEntry>> m_kinds;
    std::unique_ptr<TVyberHraca> m_vyberHraca;
    std::unique_ptr<TPravidla> m_pravidla;
    std::unique_ptr<TStazujF> m_stazujF;
};

} // namespace zorvan
