#pragma once

#include "core/common/result.h"
#include "core/directories/namedlistrepository.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

class Database;
class JournalWriter;

struct ClientRecord final {
  qint64 id = 0;
  QString organization;
  qint64 groupId = 0; // 0 when the client has none yet
  QString group;      // the group's name as shown; empty when it has none or it was deleted
  QString contacts;
};

// The statements of the client editor. Contact persons are kept by
// PersonRepository.
class ClientRepository final {
public:
  explicit ClientRepository(Database& db) : m_db(db) {}

  static NamedTable table();

  // The first client of this name.
  Result<std::optional<ClientRecord>> find(const QString& organization);
  // Whether a client other than exceptId has the name, letter case ignored.
  Result<bool> nameTaken(const QString& organization, qint64 exceptId = 0);
  // Stores a client with its name only: its first contact person needs an
  // owner. Both write their journal entry with the change.
  Result<qint64> insertName(const QString& organization, JournalWriter& journal);
  // Writes name, group and details of an existing client; a group deleted
  // meanwhile refuses the save.
  Result<void> update(const ClientRecord& client, JournalWriter& journal);

private:
  Database& m_db;
};

} // namespace vh
