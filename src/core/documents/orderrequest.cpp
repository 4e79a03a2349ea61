#include "core/documents/orderrequest.h"

#include "core/db/statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vh {

namespace {
const QString kDate = QStringLiteral("dd.MM.yyyy");
const QString kDateTime = QStringLiteral("dd.MM.yyyy HH:mm");
} // namespace

Result<std::optional<OrderRequestData>> OrderRequestRepository::load(qint64 orderId, const QString& firm) {
  return attempt([&]() -> std::optional<OrderRequestData> {
    // Outer joins: an order whose driver or vehicle was deleted still gets
    // its route, dates and price on the request.
    Statement q(
        m_db,
        QStringLiteral("SELECT Исполнители.Исполнитель, Менеджеры.Менеджер, "
                       "Исполнители.Телефон AS ТелефонИсполнителя, Исполнители.Факс, "
                       "Заявки.Создано, НачалоЗаказа, Маршрут, ТС.Наименование AS ТипТС, ПараметрыТС, Экспедиция, "
                       "Загрузка, Разгрузка, Получатель, ТаможняНазначения, Груз, ОкончаниеЗаказа, Авто.Номер, "
                       "Водители.Водитель, Водители.Телефон AS ТелефонВодителя, Дополнительно, ЦенаПеревозки, "
                       "Расчет, Валюты.Валюта, СтавкаИсполнителю, "
                       "COALESCE(NULLIF(ВалютыИсполнителя.Код, ''), ВалютыИсполнителя.Валюта) AS ВалютаИсполнителя "
                       "FROM Заявки "
                       "LEFT JOIN Исполнители ON Исполнители.ID=Заявки.Исполнитель_ID "
                       "LEFT JOIN ТС ON ТС.ID=Заявки.ТипТС_ID "
                       "LEFT JOIN Авто ON Авто.ID=Заявки.Автомобиль_ID "
                       "LEFT JOIN Водители ON Водители.ID=Заявки.Водитель_ID "
                       "LEFT JOIN Менеджеры ON Менеджеры.ID=Заявки.Менеджер_ID "
                       "LEFT JOIN Валюты ON Валюты.ID=Заявки.Валюта_ID "
                       "LEFT JOIN Валюты ВалютыИсполнителя ON ВалютыИсполнителя.ID=CASE "
                       "WHEN Заявки.ВалютаИсполнителя_ID=0 THEN Заявки.Валюта_ID ELSE Заявки.ВалютаИсполнителя_ID END "
                       "WHERE Заявки.ID=:ID"));
    q.bind(QStringLiteral("ID"), orderId);
    if (!q.first())
      return std::nullopt;
    OrderRequestData d;
    d.orderId = orderId;
    d.carrier = q.text(QStringLiteral("Исполнитель"));
    d.manager = q.text(QStringLiteral("Менеджер"));
    d.carrierPhone = q.text(QStringLiteral("ТелефонИсполнителя"));
    d.carrierFax = q.text(QStringLiteral("Факс"));
    d.created = q.dateTime(QStringLiteral("Создано"));
    d.start = q.dateTime(QStringLiteral("НачалоЗаказа"));
    d.route = q.text(QStringLiteral("Маршрут"));
    d.vehicleType = q.text(QStringLiteral("ТипТС"));
    d.transportDescription = q.text(QStringLiteral("ПараметрыТС"));
    d.expedition = q.text(QStringLiteral("Экспедиция"));
    d.load = q.text(QStringLiteral("Загрузка"));
    d.unload = q.text(QStringLiteral("Разгрузка"));
    d.receiver = q.text(QStringLiteral("Получатель"));
    d.destinationCustoms = q.text(QStringLiteral("ТаможняНазначения"));
    d.cargo = q.text(QStringLiteral("Груз"));
    d.end = q.dateTime(QStringLiteral("ОкончаниеЗаказа"));
    d.vehicleNumber = q.text(QStringLiteral("Номер"));
    d.driver = q.text(QStringLiteral("Водитель"));
    d.driverPhone = q.text(QStringLiteral("ТелефонВодителя"));
    d.memo = q.text(QStringLiteral("Дополнительно"));
    d.freightRate = q.money(QStringLiteral("ЦенаПеревозки"));
    d.cashType = int(q.integer(QStringLiteral("Расчет")));
    d.currency = q.text(QStringLiteral("Валюта"));
    d.carrierRate = q.money(QStringLiteral("СтавкаИсполнителю"));
    d.carrierCurrency = q.text(QStringLiteral("ВалютаИсполнителя"));

    d.firm = firm;
    Statement phones(m_db, QStringLiteral("SELECT Телефон FROM Фирмы WHERE Фирма=:Фирма ORDER BY ID"));
    phones.bind(QStringLiteral("Фирма"), firm);
    if (phones.first())
      d.firmPhones = phones.text(QStringLiteral("Телефон"));
    return d;
  });
}

namespace {

// The carrier sees the price agreed with him, never what the client is
// charged; only an order without one shows the freight rate as it always did.
QString carrierPrice(const OrderRequestData& o) {
  if (o.carrierRate > Money())
    return o.carrierRate.toString() + u' ' + o.carrierCurrency;
  return o.freightRate.toShortString() + u' ' + o.currency;
}

} // namespace

Placeholders requestPlaceholders(const OrderRequestData& o, const Penalties& penalties) {
  const auto at = [](const QDateTime& moment, const QString& format) {
    return moment.isValid() ? moment.toString(format) : QString();
  };
  return {
      {QStringLiteral("$ID$"), QString::number(o.orderId)},
      {QStringLiteral("$FIRM$"), o.firm},
      {QStringLiteral("$FIRM_CONTACT_INFORMATION$"), o.firmPhones},
      {QStringLiteral("$WORKER_NAME$"), o.carrier},
      {QStringLiteral("$WORKER_MANAGER$"), o.manager},
      {QStringLiteral("$WORKER_FAX$"), o.carrierFax},
      {QStringLiteral("$WORKER_PHONE$"), o.carrierPhone},
      {QStringLiteral("$ORDER_DATE$"), at(o.created, kDate)},
      {QStringLiteral("$BEGIN_DATETIME$"), at(o.start, kDateTime)},
      {QStringLiteral("$ROUTE$"), o.route},
      {QStringLiteral("$TRANSPORT_TYPE$"), o.vehicleType},
      {QStringLiteral("$TRANSPORT_DESCRIPTION$"), o.transportDescription},
      {QStringLiteral("$EXPEDITION$"), o.expedition},
      {QStringLiteral("$LOAD$"), o.load},
      {QStringLiteral("$UNLOAD$"), o.unload},
      {QStringLiteral("$RECEIVER$"), o.receiver},
      {QStringLiteral("$TO_CUSTOM$"), o.destinationCustoms},
      {QStringLiteral("$FREIGHT$"), o.cargo},
      {QStringLiteral("$END_DATETIME$"), at(o.end, kDateTime)},
      {QStringLiteral("$TRANSPORT_NUMBER$"), o.vehicleNumber},
      {QStringLiteral("$DRIVER$"), o.driver},
      {QStringLiteral("$DRIVER_PHONE$"), o.driverPhone},
      {QStringLiteral("$MEMO$"), o.memo},
      {QStringLiteral("$WAY_PRICE$"), carrierPrice(o)},
      {QStringLiteral("$CASH_TYPE$"), o.cashType == 0 ? QStringLiteral("Нал") : QStringLiteral("Б/н")},
      {QStringLiteral("$DELAY$"), penalties.delay},
      {QStringLiteral("$EXPIRATION$"), penalties.expiration},
      {QStringLiteral("$DOWNTIME$"), penalties.downtime},
  };
}

Result<QByteArray> buildOrderRequest(const QString& templatePath, const Placeholders& values) {
  const QString shown = QDir::toNativeSeparators(templatePath);
  if (!QFileInfo(templatePath).isFile())
    return Error{QStringLiteral("Не найден бланк заявки %1.").arg(shown)};
  QFile file(templatePath);
  if (!file.open(QIODevice::ReadOnly))
    return Error{QStringLiteral("Не удалось прочитать бланк заявки %1: %2.").arg(shown, file.errorString())};
  auto filled = fillDocxTemplate(file.readAll(), values);
  if (!filled)
    return Error{QStringLiteral("Не удалось прочитать бланк заявки %1: %2.").arg(shown, filled.error().text)};
  return filled;
}

} // namespace vh
