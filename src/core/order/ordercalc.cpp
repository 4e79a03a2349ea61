#include "core/order/ordercalc.h"

#include <algorithm>
#include <cstdlib>

namespace vh {

int totalOrderMinutes(const QDateTime& start, const QDateTime& end, int minimumMinutes, int deliveryMinutes) {
  // Whole minutes, truncated: the pickers hold minutes, any seconds are noise.
  qint64 minutes = std::llabs(start.secsTo(end)) / 60;
  if ((minutes + 1) % 10 == 0)
    ++minutes;
  minutes = std::max<qint64>(minutes, minimumMinutes);
  return int(minutes + deliveryMinutes);
}

QString formatDuration(int minutes) {
  return QStringLiteral("%1 ч. %2 мин.").arg(minutes / 60).arg(minutes % 60);
}

Money orderSum(Money freightRate, const QList<std::optional<Money>>& expenseAmounts) {
  Money sum = freightRate;
  for (const std::optional<Money>& amount : expenseAmounts)
    sum += amount.value_or(Money());
  return sum;
}

std::optional<Money> clientDebt(bool clientPaid, Money orderSum, Money clientSum) {
  const Money owed = orderSum - clientSum;
  if (!clientPaid || owed <= Money())
    return std::nullopt;
  return owed;
}

Money orderProfit(Money clientRoubles, Money carrierRoubles) {
  return std::max(Money(), clientRoubles - carrierRoubles);
}

std::optional<Money> sideRoubles(Money due, const QList<Payment>& payments, std::optional<double> latestRate) {
  const PaymentTotals totals = paymentTotals(payments);
  const Money rest = remainingDue(totals, due);
  if (rest.isZero())
    return totals.roubles;
  if (!latestRate)
    return std::nullopt;
  const std::optional<Money> restRoubles = rest.times(*latestRate);
  if (!restRoubles)
    return std::nullopt;
  return totals.roubles + *restRoubles;
}

std::optional<Money> orderMargin(std::optional<Money> clientRoubles, std::optional<Money> carrierRoubles) {
  if (!clientRoubles || !carrierRoubles)
    return std::nullopt;
  return *clientRoubles - *carrierRoubles;
}

} // namespace vh
