#pragma once
// What each Zezurudo variant sets: the guards, the wormy apples and the pace. The game plays by
// it and the server checks a sent score against it.

namespace zorvan::zezurudo {

constexpr int kWormyApples = 10;
// Milliseconds added to the score for each wormy apple eaten.
constexpr int kApplePenalty = 5000;

struct VariantInfo
{
    int guards;
    int apples;
    int stepMs;
    int guardPeriod; // 0: no guard moves
    int playerPeriod;
};
// Variants 1..3; any other number plays as variant 1.
VariantInfo variantInfo(int variant);

} // namespace zorvan::zezurudo
