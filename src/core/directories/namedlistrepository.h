#pragma once

#include "core/common/result.h"
#include "core/directories/listentry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vh {

class Database;
class JournalWriter;

// A directory table seen through its display column: every window lists,
// finds, renames and deletes its entries by the name shown.
struct NamedTable final {
  QString table;     // "Источники"
  QString column;    // "Наименование"
  QString condition; // rows that are listed, e.g. "Активно=True"; empty for all
  // Deleting marks the row inactive through this column instead of removing it
  // (expense kinds: orders keep their amounts under the old kind).
  QString deactivateColumn;
  // The journal's actions for creating, renaming and deleting an entry, in
  // the words the office knows them by; an empty function writes no entry.
  std::function<QString(const QString& name)> createAction;
  std::function<QString(const QString& oldName, const QString& newName)> renameAction;
  std::function<QString(const QString& name)> removeAction;
};

// A table listed by its name column, every row of it, without journal entries.
inline NamedTable namedTable(QString table, QString column) {
  NamedTable t;
  t.table = std::move(table);
  t.column = std::move(column);
  return t;
}

// The lists whose entries are a name only.
NamedTable clientGroupsTable();
NamedTable orderSourcesTable();
NamedTable advertsTable();

// The orders that point at a directory entry, the archived ones among them.
struct OrderReferences final {
  int total = 0;
  int active = 0;
};

// The statements shared by every directory window. Table and column names
// come from the program's own descriptions; names typed by users are bound.
// The table's journal action is written in the same transaction as the
// change, after it succeeded.
class NamedListRepository final {
public:
  NamedListRepository(Database& db, NamedTable table) : m_db(db), m_table(std::move(table)) {}

  Result<QStringList> names();
  // The listed rows with their names, for a choice list that carries rows.
  Result<QList<ListEntry>> entries();
  // Whether an entry has this name, letter case ignored (as the users read names).
  Result<bool> exists(const QString& name);
  Result<qint64> insert(const QString& name, JournalWriter& journal);
  Result<void> rename(const QString& oldName, const QString& newName, JournalWriter& journal);
  Result<void> remove(const QString& name, JournalWriter& journal);
  // The orders whose column of Заявки holds the row of the entry of this name.
  Result<OrderReferences> orderReferences(const QString& name, const QString& orderColumn);

private:
  QString listedCondition() const;
  // The listed rows; throws Failure.
  QList<ListEntry> listed();

  Database& m_db;
  NamedTable m_table;
};

} // namespace vh
