#pragma once

#include "core/bank/bankexchange.h"
#include "core/order/orderdata.h"

namespace vh {

// A party's bank requisites as a payment order names them.
struct BankRequisites final {
  QString name;
  QString inn;
  QString kpp;
  QString account;
  QString bank;
  QString city;
  QString bik;
  QString correspondentAccount;
};

// One payment to a carrier: what he is owed on which orders, and the
// documents he sent for them.
struct CarrierPayment final {
  BankRequisites carrier;
  Money amount;
  QList<qint64> orders;
  QList<CarrierDocument> documents;
};

// "Оплата по заказам № 12, 13 за транспортные услуги по УПД № 15 от
// 01.03.2026. В т.ч. НДС 20% — 15000.00 руб." The VAT is what the
// documents' rates give on the amount paid: one rate names its share,
// documents without VAT say "НДС не облагается", mixed rates name none.
QString carrierPaymentPurpose(const CarrierPayment& payment);

// The payment orders of our firm (payer) to the carriers, numbered from
// firstNumber, dated day: a file for the bank's client to load. The fields
// and their order follow the format's section of a payment order.
BankFile paymentOrdersFile(const BankRequisites& firm, const QList<CarrierPayment>& payments, int firstNumber,
                           const QDate& day);

} // namespace vh
