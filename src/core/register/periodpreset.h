#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace vh {

// The periods the filter offers ready-made, each reckoned from today.
enum class PeriodPreset { ThisMonth, LastMonth, ThisQuarter, ThisYear };

// The first and last day of the period that holds (or, last month, precedes) today.
std::pair<QDate, QDate> presetPeriod(PeriodPreset preset, const QDate& today);
QString presetCaption(PeriodPreset preset);

} // namespace vh
