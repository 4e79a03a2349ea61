#include "core/directories/namedlistrepository.h"

#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/directories/namecheck.h"
#include "core/journal/journalled.h"

namespace vh {

namespace {

template <typename Action, typename... Names> QString actionOf(const Action& action, const Names&... names) {
  return action ? action(names...) : QString();
}

NamedTable nameOnlyTable(const QString& table) {
  return namedTable(table, QStringLiteral("Наименование"));
}

} // namespace

NamedTable clientGroupsTable() {
  return nameOnlyTable(QStringLiteral("Группы"));
}

NamedTable orderSourcesTable() {
  NamedTable t = nameOnlyTable(QStringLiteral("Источники"));
  t.createAction = [](const QString& name) { return QStringLiteral("Создание Источника Заказов ") + name; };
  t.renameAction = [](const QString& oldName, const QString& newName) {
    return QStringLiteral("Переименование Источника Заказов %1 на %2").arg(oldName, newName);
  };
  t.removeAction = [](const QString& name) { return QStringLiteral("Удаление Источника Заказов ") + name; };
  return t;
}

NamedTable advertsTable() {
  NamedTable t = nameOnlyTable(QStringLiteral("Реклама"));
  t.createAction = [](const QString& name) { return QStringLiteral("Добавление новой рекламы ") + name; };
  t.renameAction = [](const QString&, const QString& newName) {
    return QStringLiteral("Переименование рекламы ") + newName;
  };
  t.removeAction = [](const QString& name) { return QStringLiteral("Удаление рекламы ") + name; };
  return t;
}

QString NamedListRepository::listedCondition() const {
  return m_table.condition.isEmpty() ? QString() : QStringLiteral(" AND ") + m_table.condition;
}

Result<QStringList> NamedListRepository::names() {
  return attempt([&] {
    QStringList names;
    for (const ListEntry& entry : listed())
      names.append(entry.text);
    return names;
  });
}

Result<QList<ListEntry>> NamedListRepository::entries() {
  return attempt([&] { return listed(); });
}

QList<ListEntry> NamedListRepository::listed() {
  Statement q(m_db, QStringLiteral("SELECT ID, %1 FROM %2%3")
                        .arg(m_table.column, m_table.table,
                             m_table.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_table.condition));
  q.exec();
  QList<ListEntry> entries;
  while (q.next())
    entries.append({q.value(0).toLongLong(), q.value(1).toString()});
  return entries;
}

Result<bool> NamedListRepository::exists(const QString& name) {
  return attempt([&] { return nameInUse(m_db, scopeOf(m_table), name); });
}

Result<qint64> NamedListRepository::insert(const QString& name, JournalWriter& journal) {
  return journalled(m_db, journal, actionOf(m_table.createAction, name), [&] {
    Statement q(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (:name)").arg(m_table.table, m_table.column));
    q.bind(QStringLiteral("name"), name);
    return q.insert();
  });
}

Result<void> NamedListRepository::rename(const QString& oldName, const QString& newName, JournalWriter& journal) {
  return journalled(m_db, journal, actionOf(m_table.renameAction, oldName, newName), [&] {
    Statement q(m_db, QStringLiteral("UPDATE %1 SET %2=:newName WHERE %2=:oldName%3")
                          .arg(m_table.table, m_table.column, listedCondition()));
    q.bind(QStringLiteral("newName"), newName).bind(QStringLiteral("oldName"), oldName);
    q.exec();
  });
}

Result<void> NamedListRepository::remove(const QString& name, JournalWriter& journal) {
  return journalled(m_db, journal, actionOf(m_table.removeAction, name), [&] {
    const QString sql =
        m_table.deactivateColumn.isEmpty()
            ? QStringLiteral("DELETE FROM %1 WHERE %2=:name%3").arg(m_table.table, m_table.column, listedCondition())
            : QStringLiteral("UPDATE %1 SET %4=False WHERE %2=:name%3")
                  .arg(m_table.table, m_table.column, listedCondition(), m_table.deactivateColumn);
    Statement q(m_db, sql);
    q.bind(QStringLiteral("name"), name);
    q.exec();
  });
}

Result<OrderReferences> NamedListRepository::orderReferences(const QString& name, const QString& orderColumn) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT COUNT(*) AS total, COALESCE(SUM(CASE WHEN Done THEN 0 ELSE 1 END), 0) "
                                     "AS active FROM Заявки WHERE %1 IN (SELECT ID FROM %2 WHERE %3=:name%4)")
                          .arg(orderColumn, m_table.table, m_table.column, listedCondition()));
    q.bind(QStringLiteral("name"), name);
    OrderReferences references;
    if (q.first()) {
      references.total = int(q.integer(QStringLiteral("total")));
      references.active = int(q.integer(QStringLiteral("active")));
    }
    return references;
  });
}

} // namespace vh
