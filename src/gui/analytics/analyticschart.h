#pragma once

#include "core/analytics/analyticsrepository.h"

class QChart;

namespace vh {

// The chart of the analytics table: revenue and margin by month as columns
// with the margin's percent as a line; for any other grouping the margin of
// the ten groups that earned most, as bars. Losses are red. The caller owns it.
QChart* makeAnalyticsChart(Grouping grouping, const QList<AnalyticsRow>& rows);

} // namespace vh
