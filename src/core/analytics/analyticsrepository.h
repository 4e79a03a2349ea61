#pragma once

#include "core/common/money.h"
#include "core/common/result.h"
#include "core/register/registerrepository.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace vh {

class Database;
class JournalWriter;

// What the orders of a period are grouped by.
enum class Grouping { Month, Manager, Client, Carrier, Route, VehicleType };
inline constexpr Grouping kGroupings[] = {Grouping::Month,   Grouping::Manager, Grouping::Client,
                                          Grouping::Carrier, Grouping::Route,   Grouping::VehicleType};
QString groupingCaption(Grouping grouping);

// The days of a period, both included.
struct Period final {
  QDate from;
  QDate to;
  bool operator==(const Period&) const = default;
};

// What the orders of one group earned, in roubles: the client's order sums
// and the carriers' rates, each paid part at its payment's rate and the rest
// at the currency's latest rate, as the order's money page reckons them.
struct AnalyticsRow final {
  QVariant key; // the month "yyyy-MM", the route's text, or the directory entry's ID
  QString group;
  int orders = 0;
  Money revenue;
  Money cost;
  // Orders left out of the sums: an unpaid part in a currency whose rate was never fetched.
  int unpriced = 0;

  Money margin() const { return revenue - cost; }
  // Percent of the revenue; nothing without revenue.
  std::optional<double> marginPercent() const;
  // Per order counted in the sums; nothing without such an order.
  std::optional<Money> averageMargin() const;
};

// The rows' sums, for the total line.
AnalyticsRow analyticsTotal(const QList<AnalyticsRow>& rows);

// One manager's bonus for a period.
struct BonusRow final {
  qint64 userId = 0;
  QString manager;
  double ratePercent = 0;
  int orders = 0; // orders whose clients finished paying in the period
  Money margin;
  int unpriced = 0;
  Money bonus;
};

// The bonus on a margin at a rate in percent; nothing on a loss.
Money bonusFor(Money margin, double ratePercent);

class AnalyticsRepository final {
public:
  explicit AnalyticsRepository(Database& db) : m_db(db) {}

  // The orders that start within the period, grouped: one statement. Sorted
  // by margin, the largest first; months in the calendar's order.
  Result<QList<AnalyticsRow>> rows(Grouping grouping, const Period& period);
  // The register's conditions that list the orders of one row.
  static RegisterConditions conditions(Grouping grouping, const QVariant& key, const Period& period);

  // Every user with his bonus rate and, from the orders he registered whose
  // clients paid them in full within the period (the last payment inside
  // it), their margin and his bonus. Largest bonus first.
  Result<QList<BonusRow>> bonuses(const Period& period);
  // Sets a user's bonus rate, journalled.
  Result<void> setBonusRate(qint64 userId, double ratePercent, JournalWriter& journal);

private:
  Database& m_db;
};

} // namespace vh
