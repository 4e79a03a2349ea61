#pragma once

#include "core/analytics/analyticsrepository.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

namespace vh {

// The columns of the analytics table, as the window and the spreadsheet title them.
QStringList analyticsColumnTitles();

// The groups a chart shows: every month in order, otherwise the ten with the
// largest margin.
QList<AnalyticsRow> chartedRows(Grouping grouping, const QList<AnalyticsRow>& rows);
inline constexpr int kChartedGroups = 10;

// The analytics table as it is exported, with the lines shown under it.
struct AnalyticsSheet final {
  Grouping grouping = Grouping::Month;
  Period period;
  QList<AnalyticsRow> rows;
  QStringList notes;
};

// "Аналитика_{yyyy-MM-dd_HH-mm-ss}.xlsx".
QString analyticsSheetFileName(const QDateTime& at);

// The table as a spreadsheet (.xlsx bytes): title, column titles with a
// filter, one row per group, the total line and the notes, and beside them
// the charts of the window as the spreadsheet's own: revenue and margin by
// month with the margin's percent, or the margin of the first groups.
Result<QByteArray> writeAnalyticsSheet(const AnalyticsSheet& content);

} // namespace vh
