#pragma once
// A finished match is in the member's record, and the record replayed on the game's own window
// ends on the board the match ended on.

#include "games/framework/games_feature.h"
#include "games/framework/match_record.h"
#include "games/framework/t_piskvor.h"
#include "shell/client_context.h"

#include <QtTest>
#include <memory>

namespace zorvan::test {

inline void checkRecordReplays(ClientContext& context, TPiskvor* live, MatchRecord::Result result)
{
    const QList<MatchRecord> records = MatchRecordFile::read(context.nickDir());
    QVERIFY(!records.isEmpty());
    const MatchRecord& r = records.first();
    QCOMPARE(r.number, live->GameNumber());
    QCOMPARE(int(r.kind), int(live->GameKind()));
    QCOMPARE(r.variant, live->Variant());
    QCOMPARE(r.opponentNick, live->match().OpponentNick);
    QCOMPARE(r.result, result);
    QCOMPARE(r.moves.size(), live->moveLog().size());
    std::unique_ptr<TPiskvor> shown(GamesFeature::install(context).OpenRecord(r, int(r.moves.size())));
    QVERIFY(shown);
    QVERIFY(shown->viewOnly());
    for (int p = 0; p < TPiskvor::kPlanes; ++p) {
        const CellGrid* replayed = shown->plane(p);
        const CellGrid* played = live->plane(p);
        QCOMPARE(replayed != nullptr, played != nullptr);
        if (played)
            QVERIFY2(replayed->sameCells(*played), qPrintable(QStringLiteral("plane %1").arg(p)));
    }
}

} // namespace zorvan::test
