#include "core/bank/paymentorders.h"

#include <QSet>

namespace vh {

QString carrierPaymentPurpose(const CarrierPayment& payment) {
  QStringList orders;
  for (const qint64 id : payment.orders)
    orders.append(QString::number(id));
  QString text =
      (payment.orders.size() == 1 ? QStringLiteral("Оплата по заказу № ") : QStringLiteral("Оплата по заказам № ")) +
      orders.join(QStringLiteral(", ")) + QStringLiteral(" за транспортные услуги");
  QStringList documents;
  QSet<int> rates;
  for (const CarrierDocument& d : payment.documents) {
    QString named = d.kind;
    if (!d.number.isEmpty())
      named += QStringLiteral(" № ") + d.number;
    if (d.date.isValid())
      named += QStringLiteral(" от ") + d.date.toString(QStringLiteral("dd.MM.yyyy"));
    documents.append(named);
    rates.insert(d.vatRate);
  }
  if (!documents.isEmpty())
    text += QStringLiteral(" по ") + documents.join(QStringLiteral(", "));
  text += u'.';
  if (rates.size() == 1) {
    const int rate = *rates.begin();
    if (rate == kNoVat)
      text += QStringLiteral(" НДС не облагается.");
    else
      text +=
          QStringLiteral(" В т.ч. НДС %1% — %2 руб.").arg(rate).arg(bankAmount(payment.amount.share(rate, 100 + rate)));
  }
  return text;
}

BankFile paymentOrdersFile(const BankRequisites& firm, const QList<CarrierPayment>& payments, int firstNumber,
                           const QDate& day) {
  BankFile file;
  file.sender = QStringLiteral("Verholm");
  file.created = day;
  file.start = day;
  file.end = day;
  file.accounts = {firm.account};
  const QString date = day.toString(QStringLiteral("dd.MM.yyyy"));
  int number = firstNumber;
  for (const CarrierPayment& p : payments) {
    BankDocument d;
    d.kind = QStringLiteral("Платежное поручение");
    const BankRequisites& to = p.carrier;
    d.fields = {
        {QStringLiteral("Номер"), QString::number(number++)},
        {QStringLiteral("Дата"), date},
        {QStringLiteral("Сумма"), bankAmount(p.amount)},
        {QStringLiteral("ПлательщикСчет"), firm.account},
        {QStringLiteral("Плательщик"), QStringLiteral("ИНН %1 %2").arg(firm.inn, firm.name)},
        {QStringLiteral("ПлательщикИНН"), firm.inn},
        {QStringLiteral("ПлательщикКПП"), firm.kpp},
        {QStringLiteral("Плательщик1"), firm.name},
        {QStringLiteral("ПлательщикРасчСчет"), firm.account},
        {QStringLiteral("ПлательщикБанк1"), firm.bank},
        {QStringLiteral("ПлательщикБанк2"), firm.city},
        {QStringLiteral("ПлательщикБИК"), firm.bik},
        {QStringLiteral("ПлательщикКорсчет"), firm.correspondentAccount},
        {QStringLiteral("ПолучательСчет"), to.account},
        {QStringLiteral("Получатель"), QStringLiteral("ИНН %1 %2").arg(to.inn, to.name)},
        {QStringLiteral("ПолучательИНН"), to.inn},
        {QStringLiteral("ПолучательКПП"), to.kpp},
        {QStringLiteral("Получатель1"), to.name},
        {QStringLiteral("ПолучательРасчСчет"), to.account},
        {QStringLiteral("ПолучательБанк1"), to.bank},
        {QStringLiteral("ПолучательБанк2"), to.city},
        {QStringLiteral("ПолучательБИК"), to.bik},
        {QStringLiteral("ПолучательКорсчет"), to.correspondentAccount},
        // An electronic payment ("01": a payment order) of the fifth order
        // of priority, the one of ordinary payments to suppliers.
        {QStringLiteral("ВидПлатежа"), QString()},
        {QStringLiteral("ВидОплаты"), QStringLiteral("01")},
        {QStringLiteral("Очередность"), QStringLiteral("5")},
        {QStringLiteral("НазначениеПлатежа"), carrierPaymentPurpose(p)},
    };
    d.number = d.fields.at(0).second;
    d.date = day;
    d.amount = p.amount;
    file.documents.append(d);
  }
  return file;
}

} // namespace vh
