/*
 * Runs the board games of one client context. It keeps a table of the game kinds that have
 * windows, routes the server's match messages to the open window of each match number, and creates
 * its three dialogs on first use. A match start is given to a waiting window found by kind name,
 * variant and a zero match number. A start for a match already shown, or one heard right after a
 * login, is resumed in a new window instead. forcedVariant and manualClocks are set briefly around
 * window creation because the window constructors read them, and resignations made while offline
 * are held until the next login.
 */
#include "games_feature.h"

#include "board_list.h"
#include "complaint.h"
#include "common/kinds.h"
#include "match_record.h"
#include "games_install.h"
#include "protocol/cp1250.h"
#include "protocol/messages.h"
#include "protocol/payload.h"
#include "common/activity_names.h"
#include "shell/activity_registry.h"
#include "shell/client_context.h"
#include "shell/dispatcher.h"
#include "shell/main_form.h"
#include "shell/prompts.h"
#include "shell/remote_command.h"
#include "t_piskvor.h"
#include "t_pravidla.h"
#include "t_stazuj_f.h"
#include "t_vyber_hraca.h"
#include "variant_choice.h"

#include <QAction>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QRegularExpression>
#include <QSettings>

namespace zorvan {

namespace {

// The match number as both the Ini and the Matboj carry it: a signed 16-bit number, so bytes
// 40 9C are -25536, the same value KoniecMatboj carries in its int32.
qint32 matchNumberAt(const QByteArray& text, int at)
{
    // Callers check that the text is long enough for both bytes: size 2 at offset 0 for Matboj,
    // size 3 at offset 1 for Ini.
    return qint16(quint16(quint8(text[at]) | (quint8(text[at + 1]) << 8)));
}

// Settings key that keeps the announced resume wait across restarts. The constructor reads it, and
// the ICQ route writes it when a new value is announced.
const QString kGraceKey = QStringLiteral("matches/graceSeconds");

} // namespace

GamesFeature::GamesFeature(ClientContext& context) : QObject(&context), m_context(context)
{
    setObjectName(QStringLiteral("GamesFeature"));
    const QSettings file(m_context.settings().settingsFile(), QSettings::IniFormat);
    bool ok = false;
    // A missing key yields the default. A value that is not a number or lies outside 1..3600 is
    // ignored, and the 60 s default stays.
    const int seconds = file.value(kGraceKey, kDefaultResumeWait).toInt(&ok);
    if (ok && seconds > 0 && seconds <= kMaxResumeWait)
        resumeWaitSeconds = seconds;
}

std::optional<int> GamesFeature::AnnouncedWait(const QString& line)
{
    // Static, so the pattern is compiled once. \d{1,4} allows at most four digits, and the range
    // check below caps the value at 3600.
    static const QRegularExpression announced(
        QStringLiteral("^Zorvan->[^:]*: Súper stratil spojenie, čakám naň (\\d{1,4}) s$"));
    const QRegularExpressionMatch m = announced.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const int seconds = m.captured(1).toInt();
    // Zero is refused here, so an announced 0 never reaches resumeWaitSeconds through this path.
    if (seconds <= 0 || seconds > kMaxResumeWait)
        return std::nullopt;
    return seconds;
}

void GamesFeature::keepResignation(qint32 number, const QByteArray& endPayload, int seconds)
{
    // Number 0 means no match. A second resignation of the same match is dropped, so the first
    // deadline is kept.
    if (number == 0 || resigned(number))
        return;
    // The deadline is in epoch milliseconds: 60 seconds gives now + 60000. Negative seconds count
    // as 0, so such an entry is already past its deadline when sendResignations runs.
    m_resignations.append({number, endPayload, QDateTime::currentMSecsSinceEpoch() + qint64(qMax(0, seconds)) * 1000});
}

bool GamesFeature::resigned(qint32 number) const
{
    for (const Resignation& r : m_resignations)
        if (r.number == number)
            return true;
    return false;
}

void GamesFeature::sendResignations()
{
    // A loss the server can no longer hold the match for would only end a later match of the
    // same number.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Entries stay in the list after sending; the first match list after the login clears them.
    for (const Resignation& r : std::as_const(m_resignations))
        if (r.untilMs > now)
            m_context.QueuePacket(Msg::KoniecMatboj, r.payload);
}

GamesFeature::~GamesFeature() = default;

GamesFeature& GamesFeature::install(ClientContext& context)
{
    // The feature is found by object name among the context's direct children, so a second install
    // returns the first feature and never adds the routes twice.
    if (GamesFeature* existing = of(context))
        return *existing;
    // Parented to the context, which owns it.
    auto* feature = new GamesFeature(context);
    feature->installRoutes();
    return *feature;
}

GamesFeature* GamesFeature::of(const ClientContext& context)
{
    // Depends on the object name set in the constructor.
    return context.findChild<GamesFeature*>(QStringLiteral("GamesFeature"), Qt::FindDirectChildrenOnly);
}

void GamesFeature::registerKind(int kind, GameKindEntry entry)
{
    // Registering a kind again replaces its entry in place.
    for (auto& [k, e] : m_kinds)
        if (k == kind) {
            e = std::move(entry);
            return;
        }
    m_kinds.append({kind, std::move(entry)});
}

const GameKindEntry* GamesFeature::kind(int kind) const
{
    for (const auto& [k, e] : m_kinds)
        if (k == kind && e.create)
            return &e;
    return nullptr;
}

void GamesFeature::unfinished()
{
    m_context.prompts().message(ActivityRegistry::unfinishedText());
}

TVyberHraca& GamesFeature::vyberHraca()
{
    // Created on first use with the main form as parent, then reused for every later call.
    if (!m_vyberHraca)
        m_vyberHraca = std::make_unique<TVyberHraca>(m_context.mainForm());
    return *m_vyberHraca;
}

TPravidla& GamesFeature::pravidla()
{
    if (!m_pravidla)
        m_pravidla = std::make_unique<TPravidla>(m_context.mainForm());
    return *m_pravidla;
}

TStazujF& GamesFeature::stazujF()
{
    if (!m_stazujF)
        m_stazujF = std::make_unique<TStazujF>(m_context.mainForm());
    return *m_stazujF;
}

void GamesFeature::requestBoardList(int k)
{
    // Formule is refused even when a kind is registered for it.
    if (k == GameKind::Formule || !kind(k)) {
        unfinished();
        return;
    }
    PayloadWriter w;
    // The request payload is only the member's nick.
    w.WriteStr(m_context.nick());
    m_context.QueuePacketAs(gameIniMessage(k), kBoardListRequest, w.take());
}

bool GamesFeature::ChooseBoard(int k, QByteArrayView boardList, int& board)
{
    const GameKindEntry* entry = kind(k);
    if (!entry)
        return false;
    const BoardList list = BoardList::parse(boardList);
    TVyberHraca& dialog = vyberHraca();
    dialog.setup(ActivityName(k), list.items(entry->rules));
    const QByteArray own = m_context.nick();
    // The loop shows the dialog again after the one-board message, so the member can pick again.
    // Cancel or Ignore ends with false.
    for (;;) {
        if (m_context.prompts().exec(dialog) != QDialog::Accepted)
            return false;
        qint8 forced = 0;
        switch (list.choose(dialog.selectedIndex(), own, board, forced)) {
        case BoardList::Choice::Ignore:
            return false;
        case BoardList::Choice::OnlyOneBoard:
            m_context.prompts().message(QStringLiteral("Môžeš čakať na súpera len pri jednom hracom pláne"));
            continue;
        case BoardList::Choice::Take:
            // The board's variant is read when the window created next chooses its variant.
            forcedVariant = forced;
            return true;
        }
    }
}

int GamesFeature::ChooseVariant(const QString& startText, const RulesTable& rules)
{
    const VariantChoice choice(rules, forcedVariant, rememberedVariant);
    // When the variant is settled without the dialog, forcedVariant is left unchanged.
    if (const std::optional<int> v = choice.immediate())
        return *v;
    // Cleared once the dialog is needed, so the restriction covers this one dialog only.
    forcedVariant = 0;
    TPravidla& dialog = pravidla();
    dialog.setup(rules, choice, startText);
    int selected = choice.preselected();
    // A variant button closes the dialog with kVariantPicked, and the loop shows it again with
    // that variant. Any other result ends the loop with the last selection. Picks of hidden
    // buttons are ignored.
    for (;;) {
        dialog.showVariant(rules, selected);
        if (m_context.prompts().exec(dialog) != TPravidla::kVariantPicked)
            break;
        if (choice.buttonVisible(dialog.picked()))
            selected = dialog.picked();
    }
    // Passed to the next VariantChoice as the remembered choice.
    rememberedVariant = quint8(selected);
    return selected;
}

bool GamesFeature::SendComplaint(qint32 gameNumber, const QByteArray& header, const QList<QByteArray>& body)
{
    TStazujF& form = stazujF();
    form.setup(Complaint::ShownLines(body));
    if (m_context.prompts().exec(form) != QDialog::Accepted)
        return false;
    // The comment is converted to CP1250 bytes; Payload then cuts it to kCommentLength.
    const QByteArray comment = toCp1250(form.Edit1()->text());
    m_context.QueuePacket(Msg::MatbojStazuj, Complaint::Payload(gameNumber, header, body, comment));
    return true;
}

TPiskvor* GamesFeature::CreateGameWindow(int k, qint32 memberField)
{
    const GameKindEntry* entry = kind(k);
    if (!entry) {
        unfinished();
        return nullptr;
    }
    // Dead pointers are pruned before the new window is added.
    m_context.pruneGameWindows();
    TPiskvor* window = entry->create(m_context);
    if (!window)
        return nullptr;
    m_context.GameWindows.append(window);
    UpdateLoginItems();
    // The title starts with the kind name, which the Ini route uses as a prefix to find a waiting
    // window.
    window->setWindowTitle(ActivityName(k) + QStringLiteral(" - ") + fromCp1250(m_context.nick()) +
                           QStringLiteral(" čaká na súpera"));
    if (QMdiArea* area = m_context.activities().area())
        area->addSubWindow(window);
    window->show();
    // The Ini payload is one byte, the window's variant; the Ini route later pairs a start with
    // this window by that variant.
    m_context.QueuePacketAs(gameIniMessage(k), memberField, QByteArray(1, char(window->Variant())));
    return window;
}

TPiskvor* GamesFeature::ResumeMatch(int k, qint32 number, const QByteArray& iniText, TPiskvor* held)
{
    const GameKindEntry* entry = kind(k);
    // The Ini text is the variant byte, two match-number bytes, then the start text, so anything
    // shorter than three bytes is refused.
    if (!entry || iniText.size() < 3)
        return nullptr;
    // The new window plays the match's variant without asking.
    const qint8 forced = forcedVariant;
    // A negative value plays that variant without the dialog: variant byte 3 gives -3. It is
    // restored right after create, so it affects only this window.
    forcedVariant = -qint8(quint8(iniText[0]));
    TPiskvor* window = entry->create(m_context);
    forcedVariant = forced;
    if (!window)
        return nullptr;
    m_context.pruneGameWindows();
    m_context.GameWindows.append(window);
    UpdateLoginItems();
    if (QMdiArea* area = m_context.activities().area())
        area->addSubWindow(window);
    // The new window takes the held window's place on screen.
    if (held)
        window->move(held->pos());
    window->show();
    window->setGameNumber(number);
    window->setStartKind(k);
    // The held window is passed before StartMatch, and only afterwards removed from GameWindows
    // and closed.
    window->beginReplay(held);
    // mid(3) skips the variant byte and the two match-number bytes.
    window->StartMatch(iniText.mid(3));
    if (held) {
        RemoveGameWindow(held);
        held->closeQuietly();
    }
    return window;
}

TPiskvor* GamesFeature::OpenRecord(const MatchRecord& record, int moves)
{
    const GameKindEntry* entry = kind(record.kind);
    if (!entry)
        return nullptr;
    const qint8 forced = forcedVariant;
    const bool manual = manualClocks;
    // Both fields are saved and restored around create. The negative variant skips the dialog, and
    // manual clocks keep the viewer's timer stopped.
    forcedVariant = -qint8(record.variant);
    manualClocks = true;
    TPiskvor* window = entry->create(m_context);
    forcedVariant = forced;
    manualClocks = manual;
    if (!window)
        return nullptr;
    window->setViewOnly();
    // A record without a number gets -1, so the window never reads as one waiting for a start
    // (number 0).
    window->setGameNumber(record.number != 0 ? record.number : -1);
    window->StartMatch(record.startText());
    // The count is clamped to 0..moves.size(), and the replay stops early once the game is over.
    const int count = qBound(0, moves, int(record.moves.size()));
    for (int i = 0; i < count && !window->match().GameOver; ++i)
        window->ReplayMove(record.moves[i].side, record.moves[i].text);
    window->refreshBoards();
    return window;
}

bool GamesFeature::RemoveGameWindow(TBasicChild* window)
{
    QList<QPointer<TBasicChild>>& list = m_context.GameWindows;
    bool found = false;
    // i advances only when the slot is kept, because the entry swapped in from the end must be
    // checked too. Null pointers are removed on the way.
    for (qsizetype i = 0; i < list.size();) {
        if (list[i] == window || list[i].isNull()) {
            found = found || list[i] == window;
            // The last entry takes the freed slot; the order is not kept.
            list[i] = list.last();
            list.removeLast();
            continue;
        }
        ++i;
    }
    UpdateLoginItems();
    return found;
}

void GamesFeature::UpdateLoginItems()
{
    TMainForm* form = m_context.mainForm();
    if (!form)
        return;
    bool none = true;
    // Null pointers count as closed, so a deleted window that is not yet pruned does not keep the
    // items disabled.
    for (const QPointer<TBasicChild>& w : std::as_const(m_context.GameWindows))
        none = none && w.isNull();
    for (const char* name : {kActionRegistracia, kActionPrihlasenie})
        if (QAction* action = form->namedAction(QString::fromLatin1(name)))
            action->setEnabled(none);
}

TPiskvor* GamesFeature::windowOfMatch(qint32 number) const
{
    // 0 is the number of a window still waiting for a start, never a match to look up.
    if (number == 0)
        return nullptr;
    for (const QPointer<TBasicChild>& w : std::as_const(m_context.GameWindows)) {
        auto* game = qobject_cast<TPiskvor*>(w.data());
        // Closing windows are skipped, so a number resolves to the live window even while an older
        // one with the same number closes.
        if (game && !game->isClosing() && game->GameNumber() == number)
            return game;
    }
    return nullptr;
}

void GamesFeature::RefreshResultWindows()
{
    // A set hook replaces the default refresh entirely.
    if (refreshResultWindows) {
        refreshResultWindows();
        return;
    }
    ActivityRegistry& activities = m_context.activities();
    for (int id : {int(ActivityId::Zorboj), int(ActivityId::Results)}) {
        TBasicChild* window = activities.window(id);
        const ActivityEntry* entry = activities.entry(id);
        // opened with created false is the refresh of an already open window.
        if (window && entry && entry->opened)
            entry->opened(window, false);
    }
}

void GamesFeature::installRoutes()
{
    Dispatcher& d = m_context.dispatcher();

    // The Matboj text is two match-number bytes followed by the move.
    d.route(Msg::Matboj, [this](const Packet&, PayloadReader& r) {
        QByteArray text;
        if (!r.ReadStr(text) || text.size() < 2)
            return;
        if (TPiskvor* w = windowOfMatch(matchNumberAt(text, 0)))
            w->OpponentMove(text.mid(2));
    });

    for (int k = 0; k < kGameKindCount; ++k) {
        d.route(gameIniMessage(k), [this, k](const Packet&, PayloadReader& r) {
            QByteArray text;
            if (!r.ReadStr(text) || text.size() < 3)
                return;
            const quint8 variant = quint8(text[0]);
            const qint32 number = matchNumberAt(text, 1);
            // A start for a match this member resigned while offline is refused here.
            if (number == 0 || resigned(number))
                return;
            // The start of a match this client already plays (or played before it was restarted):
            // the server resumes it after a lost connection.
            if (TPiskvor* playing = windowOfMatch(number); playing && !playing->match().GameOver) {
                // A start with another kind or variant for the same number is ignored.
                if (playing->startKind() == k && playing->Variant() == variant)
                    ResumeMatch(k, number, text, playing);
                return;
            }
            const QString prefix = ActivityName(k);
            for (const QPointer<TBasicChild>& entry : std::as_const(m_context.GameWindows)) {
                auto* w = qobject_cast<TPiskvor*>(entry.data());
                // A waiting window is one that is not closing, has number 0, is not over, has the
                // same variant and has a title starting with the kind name. The first such window
                // in GameWindows takes the match.
                if (!w || w->isClosing() || w->GameNumber() != 0 || w->match().GameOver ||
                    w->Variant() != variant || !w->windowTitle().startsWith(prefix))
                    continue;
                w->setGameNumber(number);
                w->setStartKind(k);
                w->StartMatch(text.mid(3));
                return;
            }
            // Right after a login no window waits: the program was started again while the
            // server held the match.
            if (m_loginFresh && kind(k))
                ResumeMatch(k, number, text, nullptr);
        });
        d.route(gameSelMessage(k), [this, k](const Packet& packet, PayloadReader&) {
            if (!kind(k)) {
                unfinished();
                return;
            }
            int board = 0;
            // The Sel payload is the board list; the chosen board becomes the member field of the
            // Ini.
            if (ChooseBoard(k, packet.payload, board))
                CreateGameWindow(k, board);
        });
        d.routeRemote(gameSelMessage(k),
                      [this, k](const Packet&, const RemoteCommand& command, PayloadReader& r) {
                          // A command with zero seconds is ignored. Otherwise its low byte becomes
                          // the forced variant: 0x103 gives 3.
                          if (command.seconds == 0)
                              return;
                          forcedVariant = qint8(command.seconds & 0xFF);
                          CreateGameWindow(k, r.cursor());
                      });
    }

    // The server sends the matches it resumes right after the login, before the match list.
    for (const qint16 type : {Msg::PrihlasOk, Msg::RegistOK})
        d.after(type, [this](const Packet&, PayloadReader&) {
            // Set after both a login and a registration; the next Suboje clears it.
            m_loginFresh = true;
            // Held resignations go out right after the login.
            sendResignations();
        });

    // The server's line to the opponent of a member who went away names the period it holds
    // the match: this client waits as long when its own connection is lost.
    d.after(Msg::ICQ, [this](const Packet&, PayloadReader& r) {
        QByteArray line;
        if (!r.ReadStr(line))
            return;
        const std::optional<int> seconds = AnnouncedWait(fromCp1250(line));
        if (!seconds)
            return;
        // Kept even when unchanged, for announcedAwaySeconds.
        m_announcedAway = *seconds;
        // The settings file is written only when the value changes.
        if (resumeWaitSeconds == *seconds)
            return;
        resumeWaitSeconds = *seconds;
        QSettings file(m_context.settings().settingsFile(), QSettings::IniFormat);
        file.setValue(kGraceKey, *seconds);
    });
    d.after(Msg::Suboje, [this](const Packet&, PayloadReader&) {
        // Only the first match list after a login ends the resumption period; later ones do
        // nothing here.
        if (!m_loginFresh)
            return;
        m_loginFresh = false;
        // The resignations went out with the login; the server ended those matches.
        m_resignations.clear();
        // The windows to end are collected first and held by QPointer, so the second loop skips
        // any window deleted in the meantime.
        QList<QPointer<TPiskvor>> due;
        for (const QPointer<TBasicChild>& w : std::as_const(m_context.GameWindows))
            if (auto* game = qobject_cast<TPiskvor*>(w.data()); game && game->resumeDue())
                due.append(game);
        // Logged in again and not resumed: the server ended the match meanwhile.
        for (const QPointer<TPiskvor>& game : due)
            if (game)
                game->endInterrupted();
    });

    d.route(Msg::MatbojStazuj, [this](const Packet&, PayloadReader& r) {
        qint32 number = 0;
        if (!r.ReadInt32(number))
            return;
        if (TPiskvor* w = windowOfMatch(number))
            w->EndMatch(QByteArray(), QStringLiteral("bol ukončený sťažnosťou"), 0);
    });

    d.route(Msg::KoniecMatboj, [this](const Packet&, PayloadReader& r) {
        qint32 number = 0;
        quint8 kindByte = 0;
        quint8 draw = 0;
        if (!r.ReadInt32(number) || !r.ReadByte(kindByte) || !r.ReadByte(draw))
            return;
        TPiskvor* w = windowOfMatch(number);
        if (!w)
            return;
        // Draw byte 1 ends the match in a draw; any other value makes this member the winner.
        if (draw == 1)
            w->EndMatch(QByteArray(), QStringLiteral("skončil remízou"), 0);
        else
            w->EndMatch(w->ownNick(), QStringLiteral("si vyhral"), w->ownPicture());
    });

    d.route(Msg::Remiza, [this](const Packet&, PayloadReader& r) {
        // Remiza carries the match number as int16, unlike the int32 of KoniecMatboj and
        // MatbojStazuj.
        qint16 number = 0;
        if (!r.ReadInt16(number))
            return;
        if (TPiskvor* w = windowOfMatch(number)) {
            // Set before DrawOffered, so the window already sees the offer state when it reacts.
            w->match().DrawOffer = 2;
            w->DrawOffered();
        }
    });
}

} // namespace zorvan
