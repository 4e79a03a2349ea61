#include "core/register/periodpreset.h"

namespace vh {

std::pair<QDate, QDate> presetPeriod(PeriodPreset preset, const QDate& today) {
  const QDate monthStart(today.year(), today.month(), 1);
  switch (preset) {
  case PeriodPreset::ThisMonth: return {monthStart, monthStart.addMonths(1).addDays(-1)};
  case PeriodPreset::LastMonth: return {monthStart.addMonths(-1), monthStart.addDays(-1)};
  case PeriodPreset::ThisQuarter: {
    const QDate quarterStart(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
    return {quarterStart, quarterStart.addMonths(3).addDays(-1)};
  }
  case PeriodPreset::ThisYear: return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
  case PeriodPreset::Last12Months: return {monthStart.addMonths(-11), monthStart.addMonths(1).addDays(-1)};
  }
  return {today, today};
}

QString presetCaption(PeriodPreset preset) {
  switch (preset) {
  case PeriodPreset::ThisMonth: return QStringLiteral("Этот месяц");
  case PeriodPreset::LastMonth: return QStringLiteral("Прошлый месяц");
  case PeriodPreset::ThisQuarter: return QStringLiteral("Этот квартал");
  case PeriodPreset::ThisYear: return QStringLiteral("Этот год");
  case PeriodPreset::Last12Months: return QStringLiteral("Последние 12 месяцев");
  }
  return {};
}

} // namespace vh
