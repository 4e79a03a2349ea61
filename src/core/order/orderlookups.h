#pragma once

#include "core/common/money.h"
#include "core/common/result.h"
#include "core/directories/listentry.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace vh {

class Database;

struct VehicleTypeTimes final {
  int minimum = 0;  // the shortest order, minutes
  int delivery = 0; // bringing the vehicle to the loading place, minutes
};

struct CarrierPhones final {
  QString phone;
  QString fax;
};

// The editor's free-text fields whose earlier values are offered while typing.
enum class CompletedField { Route, Load, Unload, DestinationCustoms, Cargo, Receiver, TransportDescription };
inline constexpr int kCompletedFieldCount = 7;

// The directory reads of the order editor: its choice lists (each entry with
// its row), the dependent lists of a chosen client, carrier or vehicle, the
// hints and the money defaults, all by the rows chosen. A row that no longer
// exists reads as nothing: an empty list, an empty hint, no default.
class OrderLookups final {
public:
  explicit OrderLookups(Database& db) : m_db(db) {}

  Result<QList<ListEntry>> clients();
  Result<QString> clientContacts(qint64 clientId);
  Result<QList<ListEntry>> contactPersonsOf(qint64 clientId);
  Result<QString> contactPersonPhone(qint64 contactPersonId);

  Result<QList<ListEntry>> vehicleTypes();
  Result<VehicleTypeTimes> vehicleTypeTimes(qint64 vehicleTypeId);
  // The distinct values stored for the field in all orders.
  Result<QStringList> earlierValues(CompletedField field);

  Result<QList<ListEntry>> carriers();
  Result<CarrierPhones> carrierPhones(qint64 carrierId);
  // Vehicles as "{Марка} • {Номер}" labels.
  Result<QList<ListEntry>> vehiclesOf(qint64 carrierId);
  Result<QList<ListEntry>> driversOf(qint64 vehicleId);
  Result<QString> driverPhone(qint64 driverId);
  Result<QList<ListEntry>> managersOf(qint64 carrierId);
  Result<QString> managerPhone(qint64 managerId);

  Result<QList<ListEntry>> sources();
  Result<QList<ListEntry>> adChannels();
  Result<QList<ListEntry>> dispatchers();

  Result<QList<ListEntry>> currencies();
  // The rouble: the currency without a code, whose rate is always 1; 0 when there is none.
  Result<qint64> roubleId();
  Result<QList<ListEntry>> activeTariffs();
  Result<QList<ListEntry>> activeExpenseKinds();
  // The tariff's default freight rate in the currency; 0 when none is set.
  Result<Money> tariffDefault(qint64 tariffId, qint64 currencyId);
  // Default amounts above 0 of the expense kinds in the currency, by kind.
  Result<QHash<qint64, Money>> expenseDefaults(qint64 currencyId);

private:
  Database& m_db;
};

} // namespace vh
