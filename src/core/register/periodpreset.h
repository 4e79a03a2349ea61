#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace vh {

// The periods the filter offers ready-made, each reckoned from today.
enum class PeriodPreset { ThisMonth, LastMonth, ThisQuarter, ThisYear, Last12Months };

// The first and last day of the period that holds (or, last month, precedes)
// today; the last 12 months are this month and the eleven whole ones before it.
std::pair<QDate, QDate> presetPeriod(PeriodPreset preset, const QDate& today);
QString presetCaption(PeriodPreset preset);

} // namespace vh
