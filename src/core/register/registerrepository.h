#pragma once

#include "core/common/result.h"
#include "core/register/registerrow.h"

#include <QStringList>
#include <QVariantMap>

namespace vh {

class Database;

// Extra conditions on the register statement, each a clause over the joined
// tables with its values bound by name (never spliced into the text).
struct RegisterConditions final {
  QStringList clauses;
  QVariantMap values;
};

class RegisterRepository final {
public:
  explicit RegisterRepository(Database& db) : m_db(db) {}

  // The active orders, or, with conditions, every order (archived too) that
  // meets them. One statement; an order whose directory entries were deleted
  // is listed with empty texts in their place, so no order drops out of view.
  Result<RegisterRows> load(const RegisterConditions* conditions = nullptr);
  // The one order as load() with the same conditions lists it, or no row
  // when it is not listed (any more).
  Result<RegisterRows> loadOrder(qint64 id, const RegisterConditions* conditions = nullptr);
  // The statement load() runs for these conditions; their values are bound by name.
  static QString statementText(const RegisterConditions* conditions);
  // Orders not archived, in the whole database.
  Result<qint64> countActive();

private:
  Database& m_db;
};

} // namespace vh
