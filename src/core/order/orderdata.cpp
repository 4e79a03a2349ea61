#include "core/order/orderdata.h"

#include <QFileInfo>

namespace vh {

QString AttachmentEntry::fileName() const {
  return isNew() ? QFileInfo(newPath).fileName() : text;
}

StoredOrder unpaidCopy(StoredOrder order) {
  order.clientPaid = false;
  order.carrierPaid = false;
  order.clientPaymentDate = {};
  order.carrierPaymentDate = {};
  order.clientSum = {};
  order.clientRoubles = {};
  order.carrierRoubles = {};
  order.profit = {};
  order.margin = {};
  return order;
}

OrderPayments paymentsToStore(const OrderInput& order) {
  OrderPayments out = order.payments;
  const auto mark = [&](PaymentSide side, bool paid, Money sum, const QDate& date, Money roubles) {
    QList<Payment>& payments = out.of(side);
    if (!paid || !payments.isEmpty() || (sum.isZero() && roubles.isZero()))
      return;
    Payment p;
    p.date = date;
    p.amount = sum;
    p.roubles = roubles;
    p.roublesTyped = true;
    if (!sum.isZero())
      p.rate = roubles.toNumber() / sum.toNumber();
    payments.append(p);
  };
  mark(PaymentSide::Client, order.clientPaid, order.clientSum, order.clientPaymentDate, order.clientRoubles);
  mark(PaymentSide::Carrier, order.carrierPaid, order.carrierSum, order.carrierPaymentDate, order.carrierRoubles);
  return out;
}

} // namespace vh
