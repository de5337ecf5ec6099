#pragma once
// Whether a solo result could have come from a real game: the typing test's items must come
// from its own tables and its turn times add up to the total, each turn long enough to type its
// item; a give-up carries no time; a Zezurudo score must be a whole number of the variant's steps
// plus its wormy apples, and at least the steps it takes to eat all the food. What the server
// cannot know (Mind's secret, a crossword's cells) is not judged here.

#include <QByteArrayView>
#include <QString>

namespace zorvan::server::ResultChecks {

// Empty when plausible; otherwise a short reason for the security log.
QString typing(QByteArrayView payload);
QString zezurudo(qint32 ms, int variant);

// The least a Zezurudo game that eats all its food can take, in ms, without apples.
qint32 zezurudoMinimumMs(int variant);

} // namespace zorvan::server::ResultChecks
