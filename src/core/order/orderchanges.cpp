#include "core/order/orderchanges.h"

#include <QLocale>

namespace vh {

namespace {

QString yesNo(bool value) {
  return value ? QStringLiteral("Да") : QStringLiteral("Нет");
}

QString attachmentsText(const QList<AttachmentEntry>& entries) {
  QStringList lines;
  for (const AttachmentEntry& entry : entries)
    lines.append(entry.text);
  return lines.join(u'\n');
}

QString carrierDocumentsText(const QList<CarrierDocument>& documents) {
  QStringList lines;
  for (const CarrierDocument& d : documents)
    lines.append(carrierDocumentText(d));
  return lines.join(u'\n');
}

} // namespace

const QStringList& trackedCaptions() {
  static const QStringList captions = {
      QStringLiteral("Клиент"),
      QStringLiteral("Заказчик"),
      QStringLiteral("Начало заказа"),
      QStringLiteral("Окончание заказа"),
      QStringLiteral("Маршрут"),
      QStringLiteral("Загрузка"),
      QStringLiteral("Разгрузка"),
      QStringLiteral("Таможня места назначения"),
      QStringLiteral("Груз"),
      QStringLiteral("Получатель"),
      QStringLiteral("Экспедиция"),
      QStringLiteral("Тип транспорта"),
      QStringLiteral("Параметры подвижного состава"),
      QStringLiteral("Исполнитель"),
      QStringLiteral("Транспорт"),
      QStringLiteral("Водитель"),
      QStringLiteral("Менеджер"),
      QStringLiteral("Источник заказа"),
      QStringLiteral("Диспетчер/Вид рекламы"),
      QStringLiteral("Примечания"),
      QStringLiteral("Прикрепленные файлы"),
      QStringLiteral("Валюта"),
      QStringLiteral("Расчет"),
      QStringLiteral("Тариф"),
      QStringLiteral("Ставка фрахта"),
      QStringLiteral("Сумма заказа"),
      QStringLiteral("Оплата клиента"),
      QStringLiteral("Сумма клиента"),
      QStringLiteral("Дата оплаты клиента"),
      QStringLiteral("Сумма клиента в рублях"),
      QStringLiteral("Оплата исполнителю"),
      QStringLiteral("Сумма исполнителю"),
      QStringLiteral("Дата оплаты исполнителю"),
      QStringLiteral("Сумма исполнителю в рублях"),
      QStringLiteral("Прибыль"),
      QStringLiteral("Ставка исполнителю"),
      QStringLiteral("Валюта исполнителя"),
      QStringLiteral("Условия оплаты клиента"),
      QStringLiteral("Условия оплаты исполнителю"),
      QStringLiteral("Счет клиенту выставлен"),
      QStringLiteral("Оригиналы отправлены клиенту"),
      QStringLiteral("Оригиналы доставлены клиенту"),
      QStringLiteral("Счет исполнителя получен"),
      QStringLiteral("Сканы документов получены"),
      QStringLiteral("Оригиналы получены"),
      QStringLiteral("Документы исполнителя"),
  };
  return captions;
}

QStringList trackedTexts(const OrderInput& o) {
  return {
      o.shown.client,
      o.shown.contactPerson,
      journalDateTime(o.start),
      journalDateTime(o.end),
      o.route,
      o.load,
      o.unload,
      o.destinationCustoms,
      o.cargo,
      o.receiver,
      o.expedition,
      o.shown.vehicleType,
      o.transportDescription,
      o.shown.carrier,
      o.shown.vehicle,
      o.shown.driver,
      o.shown.manager,
      o.shown.source,
      o.shown.sourceDetail,
      o.comment,
      attachmentsText(o.attachments),
      o.shown.currency,
      kCashTypes.value(o.cashType),
      o.shown.tariff,
      journalAmount(o.freightRate),
      journalAmount(o.sum),
      yesNo(o.clientPaid),
      journalAmount(o.clientSum),
      journalDate(o.clientPaymentDate),
      journalAmount(o.clientRoubles),
      yesNo(o.carrierPaid),
      journalAmount(o.carrierSum),
      journalDate(o.carrierPaymentDate),
      journalAmount(o.carrierRoubles),
      journalAmount(o.profit),
      journalAmount(o.carrierRate),
      o.shown.carrierCurrency,
      termsText(termsOf(o, PaymentSide::Client)),
      termsText(termsOf(o, PaymentSide::Carrier)),
      journalDate(o.clientInvoiceDate),
      journalDate(o.originalsSent),
      journalDate(o.originalsDelivered),
      journalDate(o.carrierInvoiceDate),
      journalDate(o.scansReceived),
      journalDate(o.originalsReceived),
      carrierDocumentsText(o.carrierDocuments),
  };
}

QStringList changeLines(const QStringList& before, const QStringList& after) {
  const auto shown = [](const QString& text) { return text.isEmpty() ? QStringLiteral("(пусто)") : text; };
  QStringList lines;
  const QStringList& captions = trackedCaptions();
  for (qsizetype i = 0; i < captions.size(); ++i) {
    const QString old = before.value(i);
    const QString now = after.value(i);
    if (old != now)
      lines.append(QStringLiteral("%1: %2 >> %3").arg(captions.at(i), shown(old), shown(now)));
  }
  return lines;
}

QString journalDateTime(const QDateTime& value) {
  if (!value.isValid())
    return {};
  const QString date = journalDate(value.date());
  if (value.time() == QTime(0, 0))
    return date;
  return date + u' ' + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QString journalDate(const QDate& value) {
  return value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString journalAmount(Money value) {
  return value.toShortString(QLocale(QLocale::Russian, QLocale::Russia));
}

} // namespace vh
