#pragma once

#include <QtGlobal>

namespace vh {

// Rounds an amount to whole kopecks (cents) as its decimal text reads, half
// away from zero: 1.995 is 200 kopecks, although the nearest double is a
// little below 1.995. Documents add and print money in kopecks, so that
// lines, totals and words agree.
qint64 toKopecks(double amount);
// The amount of whole kopecks as a number.
double fromKopecks(qint64 kopecks);

} // namespace vh
