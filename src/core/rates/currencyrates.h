#pragma once

#include "core/common/result.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vh {

class Database;

// What the database knows of a currency's rate on a payment date.
struct StoredRate final {
  qint64 currencyId = 0;      // 0: no such currency
  QString code;               // the letter code to ask the rate service for; empty for the rouble
  std::optional<double> rate; // roubles per unit when known without asking

  // The rate is not known yet, but the service can be asked for it.
  bool needsService() const { return !rate && currencyId != 0 && !code.isEmpty(); }
};

// The rate of an order currency on a payment date, in roubles per unit. A
// currency without a letter code is the rouble itself. Every rate fetched is
// kept for its day (and the last one with the currency as well), so payments
// on several days each find theirs and a second look-up asks no one.
// Asking the service is the caller's part: it is slow and belongs on a thread
// of its own, while these statements run on the connection's.
class CurrencyRates final {
public:
  explicit CurrencyRates(Database& db) : m_db(db) {}

  // The rouble, the rate stored for this very day, or what to ask for.
  Result<StoredRate> stored(const QString& currency, const QDate& paymentDate);
  // Keeps a fetched rate, per unit, as the currency's rate of that day.
  Result<void> store(qint64 currencyId, const QDate& paymentDate, double rate);
  // The newest rate kept for the currency, 1 for the rouble; nothing when
  // none was ever fetched.
  Result<std::optional<double>> latest(qint64 currencyId);

private:
  Database& m_db;
};

} // namespace vh
