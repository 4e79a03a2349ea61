#pragma once

#include "core/common/result.h"

#include <QDate>
#include <QString>

namespace vh {

class Database;

struct DemoDataOptions final {
  int orders = 400;
  quint32 seed = 20261211;
  QDate today = QDate::currentDate();
  // Demo users log in with this password; empty skips them (a bare data set for benchmarks).
  QString userPassword = QStringLiteral("demo");
  // A large office's directories: this many clients and carriers with made-up
  // names besides the named ones (the benchmarks use thousands).
  int moreClients = 0;
  int moreCarriers = 0;
};

// Fills an open database with users, money directories, clients, carriers
// and orders spread over the months around options.today, in one
// transaction. The same options give the same data.
Result<void> fillDemoData(Database& db, const DemoDataOptions& options);

} // namespace vh
