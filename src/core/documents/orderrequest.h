#pragma once

#include "core/common/money.h"
#include "core/common/result.h"
#include "core/documents/docxtemplate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

class Database;

// What the order request to the carrier prints of one order. Directory
// entries deleted since the order was saved read as empty texts.
struct OrderRequestData final {
  qint64 orderId = 0;
  QString firm;
  QString firmPhones;
  QString carrier;
  QString manager;
  QString carrierFax;
  QString carrierPhone;
  QDateTime created;
  QDateTime start;
  QDateTime end;
  QString route;
  QString vehicleType;
  QString transportDescription;
  QString expedition;
  QString load;
  QString unload;
  QString receiver;
  QString destinationCustoms;
  QString cargo;
  QString vehicleNumber;
  QString driver;
  QString driverPhone;
  QString memo;
  Money freightRate;
  QString currency;
  // The price agreed with the carrier, zero when none was entered, and its
  // currency's letter code ("USD"), or its name where it has none.
  Money carrierRate;
  QString carrierCurrency;
  int cashType = 0; // 0 cash, anything else bank transfer
};

// The three penalty texts, by their Константы keys.
struct Penalties final {
  QString delay;      // "DELAY"
  QString expiration; // "EXPIRATION"
  QString downtime;   // "DOWNTIME"
};
inline const QStringList kPenaltyKeys = {QStringLiteral("DELAY"), QStringLiteral("EXPIRATION"),
                                         QStringLiteral("DOWNTIME")};

class OrderRequestRepository final {
public:
  explicit OrderRequestRepository(Database& db) : m_db(db) {}

  // The order with the chosen firm's telephone; nothing when the order no longer exists.
  Result<std::optional<OrderRequestData>> load(qint64 orderId, const QString& firm);

private:
  Database& m_db;
};

// The request template's file name, next to the program.
inline const QString kRequestTemplateName = QStringLiteral("БланкЗаявки.docx");

// The 28 placeholders of the request template with the order's texts.
Placeholders requestPlaceholders(const OrderRequestData& order, const Penalties& penalties);

// Reads the template and fills it; a missing or unreadable template is an
// error that names its path.
Result<QByteArray> buildOrderRequest(const QString& templatePath, const Placeholders& values);

} // namespace vh
