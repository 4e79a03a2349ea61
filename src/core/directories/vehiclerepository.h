#pragma once

#include "core/common/result.h"
#include "core/directories/listentry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

class Database;
class JournalWriter;

struct VehicleRecord final {
  qint64 id = 0;
  qint64 carrierId = 0;
  QString make;
  QString number;
  qint64 typeId = 0;
  QString type; // the vehicle type's name as shown; empty when the type was deleted
  QString description;
};

// The statements of the vehicle editor. Drivers are kept by PersonRepository.
class VehicleRepository final {
public:
  explicit VehicleRepository(Database& db) : m_db(db) {}

  // A carrier's vehicles, each listed by its label "{make} • {number}".
  Result<QList<ListEntry>> labels(qint64 carrierId);
  Result<std::optional<VehicleRecord>> find(qint64 id);
  // Whether a vehicle other than exceptId, of any carrier, has this make and
  // number (letter case ignored): a registration number names one vehicle.
  Result<bool> taken(const QString& make, const QString& number, qint64 exceptId = 0);
  // Each writes its journal entry with the change, naming the carrier as the
  // user reads it. A vehicle created while its first driver was added has
  // its creation entry already: saving it then writes no edit entry.
  Result<qint64> insert(const VehicleRecord& vehicle, const QString& carrier, JournalWriter& journal);
  Result<void> update(const VehicleRecord& vehicle, const QString& carrier, JournalWriter& journal,
                      bool createdWhileAdding = false);
  // The vehicle's drivers stay: orders still name them.
  Result<void> remove(const ListEntry& vehicle, const QString& carrier, JournalWriter& journal);

private:
  Database& m_db;
};

} // namespace vh
