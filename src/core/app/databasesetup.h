#pragma once

#include "core/common/result.h"
#include "core/demo/demodata.h"

#include <QString>

namespace vh {

class Database;

struct CreateDatabaseOptions final {
  QString adminPassword;
  bool demo = false;
  DemoDataOptions demoData;
};

// Creates a new database file, or the tables in an empty server database
// when path is a server address: schema, fixed rows, the Administrator's
// password, and with demo set a realistic data set. An existing file, or a
// server database holding tables, is refused and left as it is.
Result<void> createDatabaseFile(const QString& path, const CreateDatabaseOptions& options);

} // namespace vh
