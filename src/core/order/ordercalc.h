#pragma once

#include "core/common/money.h"
#include "core/order/payments.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace vh {

// The order's total time in minutes: the time between start and end (either
// way round), an almost-round figure rounded up (59 becomes 60), at least the
// vehicle type's minimum, plus the time to bring the vehicle.
int totalOrderMinutes(const QDateTime& start, const QDateTime& end, int minimumMinutes, int deliveryMinutes);

// Minutes as "{h} ч. {m} мин.", without leading zeros.
QString formatDuration(int minutes);

// The order sum: the freight rate plus every applied expense (nothing for an
// expense that does not apply).
Money orderSum(Money freightRate, const QList<std::optional<Money>>& expenseAmounts);

// What the client still owes: only once he is marked paid and paid less than
// the order sum.
std::optional<Money> clientDebt(bool clientPaid, Money orderSum, Money clientSum);

// The forwarder's profit in roubles: received minus paid out, never below 0.
Money orderProfit(Money clientRoubles, Money carrierRoubles);

// What one side's price comes to in roubles: what is paid at the payments'
// own rates, what is still to pay at latestRate (roubles per unit of the
// side's currency). Nothing when a part is still to pay and no rate is known.
std::optional<Money> sideRoubles(Money due, const QList<Payment>& payments, std::optional<double> latestRate);

// What the order earns in roubles, negative when it loses: the client's
// order sum less the carrier's rate, each as sideRoubles() gives it. Nothing
// when either side's cannot be known.
std::optional<Money> orderMargin(std::optional<Money> clientRoubles, std::optional<Money> carrierRoubles);

} // namespace vh
