#pragma once

#include "core/common/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

// Whose payment: the client's to the forwarder, or the forwarder's to the carrier.
enum class PaymentSide { Client = 0, Carrier = 1 };

// One payment of an order, in the side's currency (the order's for the
// client, the carrier's own for the carrier), converted into roubles at the
// rate of its own date.
struct Payment final {
  qint64 id = 0; // 0 until stored
  QDate date;
  Money amount;
  double rate = 0; // roubles per unit on that date; 0 while not known
  Money roubles;
  // The rouble amount was typed by the user: it stays until the amount or
  // the date changes.
  bool roublesTyped = false;
  QString document; // the payment document's number
  // Where it came from: empty when typed in the editor, otherwise the bank
  // statement file and its line.
  QString source;
  int sourceLine = 0;
  qint64 authorId = 0;
  QString author; // the author's name as the list shows it
  QDateTime created;

  friend bool operator==(const Payment&, const Payment&) = default;
};

// The payments of both sides of one order, in the order they were made.
struct OrderPayments final {
  QList<Payment> client;
  QList<Payment> carrier;

  QList<Payment>& of(PaymentSide side) { return side == PaymentSide::Client ? client : carrier; }
  const QList<Payment>& of(PaymentSide side) const { return side == PaymentSide::Client ? client : carrier; }
  friend bool operator==(const OrderPayments&, const OrderPayments&) = default;
};

// What one side's payments add up to.
struct PaymentTotals final {
  Money amount;
  Money roubles;
  QDate lastDate; // invalid without payments
  bool any = false;
};
PaymentTotals paymentTotals(const QList<Payment>& payments);

// Whether payments of this total settle what is due: the order sum for the
// client, the agreed rate for the carrier. Nothing due (no carrier rate
// entered) is settled by any payment.
bool paymentsCover(const PaymentTotals& totals, Money due);

// What is still to pay, never below zero.
Money remainingDue(const PaymentTotals& totals, Money due);

// The rouble amount of a payment at its rate, unless it was typed; nothing
// when the rate is not known (or the result out of range).
std::optional<Money> convertedRoubles(const Payment& payment);

// The journal's lines for payments added and removed on one side:
// "Платеж клиента добавлен: 05.03.2026, 1000 Евро (98000 руб.), п/п 17".
QStringList paymentChangeLines(PaymentSide side, const QList<Payment>& before, const QList<Payment>& after,
                               const QString& currency);

} // namespace vh
