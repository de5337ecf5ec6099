#pragma once
// The server's side of a miniature: whether a solution as the client writes it ("1.Va1a8 mat")
// is a real one. The moves are played again with the same rules and must be legal, write the very
// same notation and reach the task's goal in its number of moves. Where the side that starts is
// the side with the goal and the goal is at most kForcedDepth moves away, the first move must also
// force it against every defence: a line where the other side merely helps is no solution.

#include "common/miniature.h"

#include <QByteArrayView>

namespace zorvan {

inline constexpr int kForcedDepth = 2;

bool JudgeMiniature(const Miniature& task, QByteArrayView notation);

} // namespace zorvan
