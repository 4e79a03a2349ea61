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

// Creates a new database file: schema, fixed rows, the Administrator's
// password, and with demo set a realistic data set. An existing file is
// refused and left as it is.
Result<void> createDatabaseFile(const QString& path, const CreateDatabaseOptions& options);

} // namespace vh
