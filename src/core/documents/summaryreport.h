#pragma once

#include "core/common/money.h"
#include "core/common/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vh {

class Database;

// One order of the summary report. A directory entry deleted since the
// order was saved reads as an empty text; an order deleted meanwhile keeps
// only its number.
struct SummaryRow final {
  qint64 id = 0;
  QDateTime start;
  QString client;
  QString contactPerson;
  QString source;
  QString route;
  QString carrier;
  QString driver;
  Money clientRoubles;
  Money profit;
  Money margin; // negative for an order that loses money
};

class SummaryRepository final {
public:
  explicit SummaryRepository(Database& db) : m_db(db) {}

  // The orders' rows in the order of ids.
  Result<QList<SummaryRow>> rows(const QList<qint64>& ids);

private:
  Database& m_db;
};

// The summary spreadsheet (.xlsx bytes): title, column titles with a filter,
// one row per order and the sums of the rouble columns (client, profit, margin).
Result<QByteArray> writeSummary(const QList<SummaryRow>& rows);

} // namespace vh
