#include "core/order/payments.h"

#include "core/order/orderchanges.h"

#include <algorithm>

namespace vh {

PaymentTotals paymentTotals(const QList<Payment>& payments) {
  PaymentTotals totals;
  for (const Payment& payment : payments) {
    totals.amount += payment.amount;
    totals.roubles += payment.roubles;
    totals.any = true;
    if (!totals.lastDate.isValid() || payment.date > totals.lastDate)
      totals.lastDate = payment.date;
  }
  return totals;
}

bool paymentsCover(const PaymentTotals& totals, Money due) {
  if (!totals.any)
    return false;
  return totals.amount >= due;
}

Money remainingDue(const PaymentTotals& totals, Money due) {
  return std::max(Money(), due - totals.amount);
}

std::optional<Money> convertedRoubles(const Payment& payment) {
  if (payment.roublesTyped)
    return payment.roubles;
  if (payment.rate <= 0)
    return std::nullopt;
  return payment.amount.times(payment.rate);
}

namespace {

QString paymentText(const Payment& p, const QString& currency) {
  QString text = QStringLiteral("%1, %2 %3 (%4 руб.)")
                     .arg(journalDate(p.date), journalAmount(p.amount), currency, journalAmount(p.roubles));
  if (!p.document.isEmpty())
    text += QStringLiteral(", п/п ") + p.document;
  return text;
}

// A payment changed in place counts as removed in its old form and added in its new.
bool listed(const QList<Payment>& payments, const Payment& payment) {
  return std::any_of(payments.cbegin(), payments.cend(), [&](const Payment& p) {
    return p.id == payment.id && p.date == payment.date && p.amount == payment.amount && p.roubles == payment.roubles &&
           p.document == payment.document;
  });
}

} // namespace

QStringList paymentChangeLines(PaymentSide side, const QList<Payment>& before, const QList<Payment>& after,
                               const QString& currency) {
  const bool client = side == PaymentSide::Client;
  const QString removed =
      client ? QStringLiteral("Платеж клиента удален: ") : QStringLiteral("Платеж исполнителю удален: ");
  const QString added =
      client ? QStringLiteral("Платеж клиента добавлен: ") : QStringLiteral("Платеж исполнителю добавлен: ");
  QStringList lines;
  for (const Payment& p : before) {
    if (!listed(after, p))
      lines.append(removed + paymentText(p, currency));
  }
  for (const Payment& p : after) {
    if (p.id == 0 || !listed(before, p))
      lines.append(added + paymentText(p, currency));
  }
  return lines;
}

} // namespace vh
