#pragma once

#include "core/common/money.h"
#include "core/common/result.h"
#include "core/order/paymentterms.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace vh {

class Database;

// Whose debts: what clients owe the forwarder, or what it owes carriers.
enum class DebtSide { Clients, Carriers };

// How old a debt is, counted in days from its due date to today (see the
// payment terms; under the default terms the due date is the order's end).
enum class DebtAge { NotDue, UpTo30, UpTo60, UpTo90, Over90 };
inline constexpr int kDebtAgeCount = 5;
using AgeAmounts = std::array<Money, kDebtAgeCount>;

// The days a debt has been due, or nothing while its due date has not come
// (or is not known).
std::optional<int> debtDays(const QDateTime& end, const QDateTime& now);
DebtAge debtAge(const QDateTime& end, const QDateTime& now);

// The debts of one client (or carrier) in one currency.
struct DebtGroup final {
  qint64 partyId = 0; // Клиент_ID or Исполнитель_ID
  QString party;      // empty when the entry was deleted from its directory
  qint64 currencyId = 0;
  QString currency;
  int orders = 0;
  Money debt;
  AgeAmounts byAge{}; // adds up to debt
};

// One order that is owed, or owes.
struct DebtOrder final {
  qint64 id = 0;
  QDateTime end;
  // Invalid while the event the terms count from has no date.
  QDateTime due;
  TermEvent event = TermEvent::Unloading;
  QString route;
  Money debt;
};

// An order owed on, with its party and due date, for the reminders.
struct DueOrder final {
  qint64 id = 0;
  QString party;
  QString currency;
  QDateTime due;
  Money debt;
};

// What one party owes in one currency, and how much of it is overdue (due
// before today).
struct PartyStanding final {
  qint64 currencyId = 0;
  QString currency;
  double rate = 0; // roubles per unit, the latest known; 0 when not known
  Money debt;
  Money overdue;
  int overdueOrders = 0;
  QDateTime oldestDue; // of the overdue debts
};

// Every order, archived ones included, that is not paid in full: a client owes
// the order sum less his payments, the forwarder owes a carrier the rate
// agreed with him less its payments, in the carrier's currency. Debts are
// counted in whole kopecks, so that their sums are exact.
class DebtRepository final {
public:
  explicit DebtRepository(Database& db) : m_db(db) {}

  // The debts grouped by party and currency, largest first: one statement.
  Result<QList<DebtGroup>> groups(DebtSide side, const QDateTime& now);
  // The orders behind one group, the longest due first.
  Result<QList<DebtOrder>> orders(DebtSide side, qint64 partyId, qint64 currencyId);
  // What one party owes, by currency: read through the party's index.
  Result<QList<PartyStanding>> standing(DebtSide side, qint64 partyId, const QDateTime& now);
  // Every order owed on that fell due before the moment, the longest due first.
  Result<QList<DueOrder>> dueBefore(DebtSide side, const QDateTime& before);
  // Roubles per unit of a currency at its latest known rate; 0 when not known.
  Result<double> roublesPerUnit(qint64 currencyId);

private:
  Database& m_db;
};

} // namespace vh
