#pragma once

#include "core/app/databasesetup.h"
#include "core/db/database.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

#include <sys/resource.h>

namespace vh::bench {

inline long peakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Opens the database at path, first generating one with that many demo
// orders when no file is there; nullptr after saying why it cannot.
inline std::unique_ptr<Database> openGenerated(const QString& path, int orders, QTextStream& out) {
  if (!QFileInfo::exists(path)) {
    QElapsedTimer timer;
    timer.start();
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    options.demo = true;
    options.demoData.orders = orders;
    options.demoData.userPassword.clear();
    // An office after years of work: thousands of clients and carriers.
    options.demoData.moreClients = 2000 + orders / 50;
    options.demoData.moreCarriers = 1000 + orders / 200;
    if (const auto created = createDatabaseFile(path, options); !created) {
      out << "cannot create the database: " << created.error().text << Qt::endl;
      return nullptr;
    }
    out << "generate " << orders << " orders: " << timer.elapsed() << " ms" << Qt::endl;
  }
  auto db = Database::openSqlite(path);
  if (!db) {
    out << db.error().text << Qt::endl;
    return nullptr;
  }
  return std::move(db).value();
}

} // namespace vh::bench
