#include "core/order/orderlookups.h"

#include "core/db/reads.h"
#include "core/db/statement.h"
#include "core/directories/vehiclelabel.h"

namespace vh {

namespace {

const QString kId = QStringLiteral("id");
const QString kOwner = QStringLiteral("owner");

// Rows as (ID, name) pairs: the statement's first two columns.
Result<QList<ListEntry>> readEntries(Database& db, const QString& sql, const QVariantMap& values = {}) {
  return attempt([&] {
    Statement q(db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      q.bind(it.key(), it.value());
    q.exec();
    QList<ListEntry> out;
    while (q.next())
      out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
  });
}

// The first column of the row with this ID, as text; empty when there is none.
Result<QString> readText(Database& db, const QString& sql, qint64 id) {
  return attempt([&] {
    const auto value = readValue(db, sql, {{kId, id}});
    return value ? value->toString() : QString();
  });
}

} // namespace

Result<QList<ListEntry>> OrderLookups::clients() {
  return readEntries(m_db, QStringLiteral("SELECT ID, Организация FROM Клиенты"));
}

Result<QString> OrderLookups::clientContacts(qint64 clientId) {
  return readText(m_db, QStringLiteral("SELECT Контакты FROM Клиенты WHERE ID=:id"), clientId);
}

Result<QList<ListEntry>> OrderLookups::contactPersonsOf(qint64 clientId) {
  return readEntries(m_db, QStringLiteral("SELECT ID, ФИО FROM Заказчики WHERE Клиент_ID=:owner ORDER BY ID"),
                     {{kOwner, clientId}});
}

Result<QString> OrderLookups::contactPersonPhone(qint64 contactPersonId) {
  return readText(m_db, QStringLiteral("SELECT Телефон FROM Заказчики WHERE ID=:id"), contactPersonId);
}

Result<QList<ListEntry>> OrderLookups::vehicleTypes() {
  return readEntries(m_db, QStringLiteral("SELECT ID, Наименование FROM ТС"));
}

Result<VehicleTypeTimes> OrderLookups::vehicleTypeTimes(qint64 vehicleTypeId) {
  return attempt([&]() -> VehicleTypeTimes {
    Statement q(m_db, QStringLiteral("SELECT Минимал, ВремяПодачи FROM ТС WHERE ID=:id"));
    q.bind(kId, vehicleTypeId);
    if (!q.first())
      return {};
    return {int(q.integer(QStringLiteral("Минимал"))), int(q.integer(QStringLiteral("ВремяПодачи")))};
  });
}

Result<QStringList> OrderLookups::earlierValues(CompletedField field) {
  static const char* const columns[kCompletedFieldCount] = {"Маршрут", "Загрузка",   "Разгрузка",  "ТаможняНазначения",
                                                            "Груз",    "Получатель", "ПараметрыТС"};
  const QString column = QString::fromUtf8(columns[int(field)]);
  return attempt(
      [&] { return readTexts(m_db, QStringLiteral("SELECT DISTINCT %1 FROM Заявки WHERE %1<>''").arg(column)); });
}

Result<QList<ListEntry>> OrderLookups::carriers() {
  return readEntries(m_db, QStringLiteral("SELECT ID, Исполнитель FROM Исполнители"));
}

Result<CarrierPhones> OrderLookups::carrierPhones(qint64 carrierId) {
  return attempt([&]() -> CarrierPhones {
    Statement q(m_db, QStringLiteral("SELECT Телефон, Факс FROM Исполнители WHERE ID=:id"));
    q.bind(kId, carrierId);
    if (!q.first())
      return {};
    return {q.text(QStringLiteral("Телефон")), q.text(QStringLiteral("Факс"))};
  });
}

Result<QList<ListEntry>> OrderLookups::vehiclesOf(qint64 carrierId) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT ID, Марка, Номер FROM Авто WHERE Исполнитель_ID=:owner ORDER BY ID"));
    q.bind(kOwner, carrierId);
    q.exec();
    QList<ListEntry> out;
    while (q.next())
      out.append({q.integer(QStringLiteral("ID")),
                  VehicleLabel{q.text(QStringLiteral("Марка")), q.text(QStringLiteral("Номер"))}.text()});
    return out;
  });
}

Result<QList<ListEntry>> OrderLookups::driversOf(qint64 vehicleId) {
  return readEntries(m_db, QStringLiteral("SELECT ID, Водитель FROM Водители WHERE Авто_ID=:owner ORDER BY ID"),
                     {{kOwner, vehicleId}});
}

Result<QString> OrderLookups::driverPhone(qint64 driverId) {
  return readText(m_db, QStringLiteral("SELECT Телефон FROM Водители WHERE ID=:id"), driverId);
}

Result<QList<ListEntry>> OrderLookups::managersOf(qint64 carrierId) {
  return readEntries(m_db, QStringLiteral("SELECT ID, Менеджер FROM Менеджеры WHERE Исполнитель_ID=:owner ORDER BY ID"),
                     {{kOwner, carrierId}});
}

Result<QString> OrderLookups::managerPhone(qint64 managerId) {
  return readText(m_db, QStringLiteral("SELECT Телефон FROM Менеджеры WHERE ID=:id"), managerId);
}

Result<QList<ListEntry>> OrderLookups::sources() {
  return readEntries(m_db, QStringLiteral("SELECT ID, Наименование FROM Источники ORDER BY ID"));
}

Result<QList<ListEntry>> OrderLookups::adChannels() {
  return readEntries(m_db, QStringLiteral("SELECT ID, Наименование FROM Реклама ORDER BY ID"));
}

Result<QList<ListEntry>> OrderLookups::dispatchers() {
  return readEntries(m_db, QStringLiteral("SELECT ID, ФИО FROM Диспетчеры ORDER BY ID"));
}

Result<QList<ListEntry>> OrderLookups::currencies() {
  return readEntries(m_db, QStringLiteral("SELECT ID, Валюта FROM Валюты"));
}

Result<qint64> OrderLookups::roubleId() {
  return attempt([&] {
    const auto id = readValue(m_db, QStringLiteral("SELECT ID FROM Валюты WHERE Код='' ORDER BY ID"));
    return id ? id->toLongLong() : qint64(0);
  });
}

Result<QList<ListEntry>> OrderLookups::activeTariffs() {
  return readEntries(m_db, QStringLiteral("SELECT ID, Тариф FROM Тарифы WHERE Активно=True"));
}

Result<QList<ListEntry>> OrderLookups::activeExpenseKinds() {
  return readEntries(m_db,
                     QStringLiteral("SELECT ID, Расход FROM Расходы WHERE Активно=True ORDER BY Расход COLLATE ru"));
}

Result<Money> OrderLookups::tariffDefault(qint64 tariffId, qint64 currencyId) {
  return attempt([&] {
    const auto value = readValue(m_db,
                                 QStringLiteral("SELECT ПоУмолчанию FROM УмолчанияТарифов "
                                                "WHERE Тариф_ID=:tariff AND Валюта_ID=:currency ORDER BY ID"),
                                 {{QStringLiteral("tariff"), tariffId}, {QStringLiteral("currency"), currencyId}});
    return value ? Money::fromNumber(value->toDouble()) : Money();
  });
}

Result<QHash<qint64, Money>> OrderLookups::expenseDefaults(qint64 currencyId) {
  return attempt([&] {
    return readAmountsByKey(m_db,
                            QStringLiteral("SELECT Расход_ID, ПоУмолчанию FROM УмолчанияРасходов "
                                           "WHERE Валюта_ID=:owner AND ПоУмолчанию>0 ORDER BY ID"),
                            {{kOwner, currencyId}});
  });
}

} // namespace vh
