#pragma once

#include "core/common/result.h"
#include "core/directories/listentry.h"
#include "core/directories/namecheck.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vh {

class Database;
class JournalWriter;

// A person kept under an owning entry: a client's contact person, a
// vehicle's driver, a carrier's manager.
struct PersonEntry final {
  qint64 id = 0;
  QString name;
  QString phone;
};

// Where one kind of person is kept.
struct PersonTable final {
  QString table;       // "Заказчики"
  QString ownerColumn; // "Клиент_ID"
  QString nameColumn;  // "ФИО"
  // Names are unique among one owner's persons (contact persons, drivers) or
  // across every owner (managers, whom orders and mails name without their carrier).
  bool uniquePerOwner = true;
  // The journal's actions, given the person's name and the owner's as the user reads it.
  std::function<QString(const QString& name, const QString& owner)> createAction;
  std::function<QString(const QString& name, const QString& owner)> editAction;
  std::function<QString(const QString& name, const QString& owner)> removeAction;

  static PersonTable contactPersons();
  static PersonTable drivers();
  static PersonTable managers();
};

// The statements of one kind of person. Each change writes its journal entry
// in the same transaction. The owner is given by its row and its name as the
// user reads it (the journal names it).
class PersonRepository final {
public:
  PersonRepository(Database& db, PersonTable table) : m_db(db), m_table(std::move(table)) {}

  // The owner's persons in the order they were added.
  Result<QList<ListEntry>> names(qint64 ownerId);
  Result<std::optional<PersonEntry>> find(qint64 id);
  // Whether the name is taken (letter case ignored) by another person than exceptId.
  Result<bool> nameTaken(qint64 ownerId, const QString& name, qint64 exceptId = 0);
  Result<qint64> insert(const ListEntry& owner, const PersonEntry& person, JournalWriter& journal);
  Result<void> update(const ListEntry& owner, const PersonEntry& person, JournalWriter& journal);
  Result<void> remove(const ListEntry& owner, const ListEntry& person, JournalWriter& journal);

private:
  Database& m_db;
  PersonTable m_table;
};

} // namespace vh
