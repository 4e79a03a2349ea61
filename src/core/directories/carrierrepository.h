#pragma once

#include "core/common/result.h"
#include "core/directories/namedlistrepository.h"

#include <QString>

#include <optional>

namespace vh {

class Database;
class JournalWriter;

struct CarrierRecord final {
  qint64 id = 0;
  QString name;
  QString phone;
  QString fax;
  QString email; // where order requests are sent
};

// The statements of the carrier editor. Its vehicles are kept by
// VehicleRepository, its managers by PersonRepository.
class CarrierRepository final {
public:
  explicit CarrierRepository(Database& db) : m_db(db) {}

  static NamedTable table();

  // The first carrier of this name.
  Result<std::optional<CarrierRecord>> find(const QString& name);
  // The carrier of an order; nothing when it has none or it was deleted.
  Result<std::optional<CarrierRecord>> ofOrder(qint64 orderId);
  // Whether a carrier other than exceptId has the name, letter case ignored.
  Result<bool> nameTaken(const QString& name, qint64 exceptId = 0);
  // Both write their journal entry with the change. A carrier stored before
  // its first manager is journalled as an "Исполнитель", as the office says.
  Result<qint64> insert(const CarrierRecord& carrier, JournalWriter& journal, bool beforeManager = false);
  // A carrier created while its first vehicle or manager was added has its
  // creation entry already: saving it then writes no edit entry.
  Result<void> update(const CarrierRecord& carrier, JournalWriter& journal, bool createdWhileAdding = false);

private:
  Database& m_db;
};

} // namespace vh
