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

namespace {

// The fields of one side of a payment order, "Плательщик…" or "Получатель…".
QList<QPair<QString, QString>> partyFields(const QString& side, const BankRequisites& r) {
  return {{side + QStringLiteral("Счет"), r.account},
          {side, QStringLiteral("ИНН %1 %2").arg(r.inn, r.name)},
          {side + QStringLiteral("ИНН"), r.inn},
          {side + QStringLiteral("КПП"), r.kpp},
          {side + u'1', r.name},
          {side + QStringLiteral("РасчСчет"), r.account},
          {side + QStringLiteral("Банк1"), r.bank},
          {side + QStringLiteral("Банк2"), r.city},
          {side + QStringLiteral("БИК"), r.bik},
          {side + QStringLiteral("Корсчет"), r.correspondentAccount}};
}

} // namespace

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
    };
    d.fields += partyFields(QStringLiteral("Плательщик"), firm);
    d.fields += partyFields(QStringLiteral("Получатель"), to);
    d.fields += {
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
