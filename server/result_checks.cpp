#include "result_checks.h"

#include "solo_contests.h"

#include "common/typing_texts.h"
#include "common/zezurudo_variants.h"
#include "protocol/cp1250.h"
#include "protocol/payload.h"

#include <QSet>

namespace zorvan::server::ResultChecks {

namespace {

// Faster than any hand: 30 ms a character (2000 a minute).
constexpr qint32 kMinMsPerCharacter = 30;
// The clipboard variant lets a sentence be pasted whole: selecting, copying and pasting still
// takes a moment.
constexpr qint32 kMinPasteMs = 200;
// Each turn's time is written with three decimals, the total rounded to the millisecond.
constexpr qint32 kRoundingMs = 5;

// Player moves needed to eat all good food at the least: the pieces lie at least a sprite apart
// (their sprite-sized squares do not overlap), and every move uncovers at most two sprites' and
// one piece's width of new ground for the creature to eat from.
constexpr int kMinPlayerMoves = 80;

} // namespace

QString typing(QByteArrayView payload)
{
    PayloadReader r(payload);
    qint32 total = 0;
    quint8 variant = 0;
    if (!r.ReadInt32(total) || !r.ReadByte(variant) || variant < 1 || variant > 5)
        return QStringLiteral("typing-unreadable");
    if (payload.size() == 5)
        return total == 0 ? QString() : QStringLiteral("typing-give-up-with-time");
    QList<SoloContests::Turn> turns;
    if (!SoloContests::parseTurns(payload, turns) || turns.size() != typing::kTurns)
        return QStringLiteral("typing-turns-unreadable");
    qint64 sum = 0;
    QSet<QString> titles;
    for (int t = 0; t < typing::kTurns; ++t) {
        const QString item = fromCp1250(turns.at(t).item);
        qsizetype length = 0;
        if (typing::usesWords(variant)) {
            for (int column = 0; column < typing::kWordsPerRow && !length; ++column)
                if (typing::word(variant, t + 1, column) == item)
                    length = item.size();
        } else {
            for (int index = typing::kFirstSentence; index <= typing::kLastSentence && !length; ++index) {
                const typing::Sentence s = typing::sentence(variant, index);
                if (s.title == item && !titles.contains(item))
                    length = s.text.size();
            }
            titles.insert(item);
        }
        if (!length)
            return QStringLiteral("typing-item-not-in-texts");
        const qint32 least = variant == 4 ? kMinPasteMs : qint32(length) * kMinMsPerCharacter;
        if (turns.at(t).ms < least)
            return QStringLiteral("typing-turn-too-fast");
        sum += turns.at(t).ms;
    }
    if (qAbs(sum - total) > kRoundingMs)
        return QStringLiteral("typing-turns-do-not-add-up");
    return {};
}

qint32 zezurudoMinimumMs(int variant)
{
    const zezurudo::VariantInfo info = zezurudo::variantInfo(variant);
    return qint32(kMinPlayerMoves) * info.playerPeriod * info.stepMs;
}

QString zezurudo(qint32 ms, int variant)
{
    if (ms == 0)
        return {}; // caught, or given up
    const zezurudo::VariantInfo info = zezurudo::variantInfo(variant);
    for (int apples = 0; apples <= info.apples; ++apples) {
        const qint64 steps = qint64(ms) - qint64(apples) * zezurudo::kApplePenalty;
        if (steps >= zezurudoMinimumMs(variant) && steps % info.stepMs == 0)
            return {};
    }
    return QStringLiteral("zezurudo-unreachable-score");
}

} // namespace zorvan::server::ResultChecks
