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

  bool operator==(const RegisterConditions&) const = default;
};

// Where the database's changes stand: the number of the last change of an
// order, the directories' change number, and the number above which every
// deleted order is still in the log of deletions.
struct ChangeMark final {
  qint64 orders = 0;
  qint64 directories = 0;
  qint64 logFrom = 0;

  bool operator==(const ChangeMark&) const = default;
};

// The orders changed since a change number, as the register lists them.
struct RegisterChanges final {
  // Every order changed since, in the order of their last changes; listed tells
  // whether it meets the register's conditions (otherwise it leaves the
  // register), changedBy who changed it last.
  RegisterRows rows;
  std::vector<bool> listed;
  std::vector<qint64> changedBy;
  // The orders deleted since.
  QList<qint64> removed;
};

class RegisterRepository final {
public:
  explicit RegisterRepository(Database& db) : m_db(db) {}

  // The active orders, or, with conditions, every order (archived too) that
  // meets them. One statement; an order whose directory entries were deleted
  // is listed with empty texts in their place, so no order drops out of view.
  Result<RegisterRows> load(const RegisterConditions* conditions = nullptr);
  // The statement load() runs for these conditions; their values are bound by name.
  static QString statementText(const RegisterConditions* conditions);
  // Where the changes stand now. Read before the rows it stands for: what
  // changes meanwhile is read again the next time, never missed.
  Result<ChangeMark> changeMark();
  // The orders changed and deleted since the change number since, with the
  // conditions of load(). A change after since that the log of deletions no
  // longer reaches is the caller's to find out (see ChangeMark::logFrom).
  Result<RegisterChanges> changesSince(qint64 since, const RegisterConditions* conditions = nullptr);
  // Orders not archived, in the whole database.
  Result<qint64> countActive();

private:
  Database& m_db;
};

} // namespace vh
