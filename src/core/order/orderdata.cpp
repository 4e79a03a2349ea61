#include "core/order/orderdata.h"

#include <QFileInfo>

namespace vh {

QString AttachmentEntry::fileName() const {
  return isNew() ? QFileInfo(newPath).fileName() : text;
}

QString carrierDocumentText(const CarrierDocument& d) {
  QString text = d.kind;
  if (!d.number.isEmpty())
    text += QStringLiteral(" № ") + d.number;
  if (d.date.isValid())
    text += QStringLiteral(" от ") + d.date.toString(QStringLiteral("dd.MM.yyyy"));
  text += QStringLiteral(" на ") + d.amount.toPlainString();
  text += d.vatRate == kNoVat ? QStringLiteral(" (без НДС)") : QStringLiteral(" (НДС %1%)").arg(d.vatRate);
  return text;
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
  // Nor has it any documents yet.
  for (QDate* day : {&order.clientInvoiceDate, &order.carrierInvoiceDate, &order.scansReceived,
                     &order.originalsReceived, &order.originalsSent, &order.originalsDelivered})
    *day = {};
  return order;
}

PaymentTerms termsOf(const OrderRecord& order, PaymentSide side) {
  if (side == PaymentSide::Client)
    return {order.clientTermDays, order.clientBankingDays, TermEvent(order.clientTermEvent)};
  return {order.carrierTermDays, order.carrierBankingDays, TermEvent(order.carrierTermEvent)};
}

void setTerms(OrderRecord& order, PaymentSide side, const PaymentTerms& terms) {
  const bool client = side == PaymentSide::Client;
  (client ? order.clientTermDays : order.carrierTermDays) = terms.days;
  (client ? order.clientBankingDays : order.carrierBankingDays) = terms.bankingDays;
  (client ? order.clientTermEvent : order.carrierTermEvent) = int(terms.from);
}

QDateTime dueMomentOf(const OrderRecord& order, PaymentSide side) {
  const bool client = side == PaymentSide::Client;
  return dueMoment(termsOf(order, side), {order.end, client ? order.clientInvoiceDate : order.carrierInvoiceDate,
                                          client ? order.originalsDelivered : order.originalsReceived});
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
