#include "core/directories/personrepository.h"

#include "core/db/statement.h"
#include "core/journal/journalled.h"

namespace vh {

PersonTable PersonTable::contactPersons() {
  PersonTable t{QStringLiteral("Заказчики"), QStringLiteral("Клиент_ID"), QStringLiteral("ФИО"), true, {}, {}, {}};
  t.createAction = [](const QString& name, const QString& client) {
    return QStringLiteral("Добавление заказчика %1 (%2)").arg(name, client);
  };
  t.editAction = [](const QString& name, const QString& client) {
    return QStringLiteral("Редактирование заказчика %1 (%2)").arg(name, client);
  };
  t.removeAction = [](const QString& name, const QString& client) {
    return QStringLiteral("Удаление заказчика %1 (%2)").arg(name, client);
  };
  return t;
}

PersonTable PersonTable::drivers() {
  PersonTable t{QStringLiteral("Водители"), QStringLiteral("Авто_ID"), QStringLiteral("Водитель"), true, {}, {}, {}};
  t.createAction = [](const QString& name, const QString&) { return QStringLiteral("Добавление водителя ") + name; };
  t.editAction = [](const QString& name, const QString&) { return QStringLiteral("Редактирование водителя ") + name; };
  t.removeAction = [](const QString& name, const QString& vehicleMake) {
    return QStringLiteral("Удаление водителя %1 (%2)").arg(name, vehicleMake);
  };
  return t;
}

PersonTable PersonTable::managers() {
  PersonTable t{
      QStringLiteral("Менеджеры"), QStringLiteral("Исполнитель_ID"), QStringLiteral("Менеджер"), false, {}, {}, {}};
  t.createAction = [](const QString& name, const QString& carrier) {
    return QStringLiteral("Создание менеджера %1 исполнителю %2").arg(name, carrier);
  };
  t.editAction = [](const QString& name, const QString& carrier) {
    return QStringLiteral("Редактирование менеджера %1 исполнителя %2").arg(name, carrier);
  };
  t.removeAction = [](const QString& name, const QString& carrier) {
    return QStringLiteral("Удаление менеджера %1 у исполнителя %2").arg(name, carrier);
  };
  return t;
}

Result<QList<ListEntry>> PersonRepository::names(qint64 ownerId) {
  return attempt([&] {
    Statement q(m_db, QStringLiteral("SELECT ID, %1 FROM %2 WHERE %3=:owner ORDER BY ID")
                          .arg(m_table.nameColumn, m_table.table, m_table.ownerColumn));
    q.bind(QStringLiteral("owner"), ownerId);
    q.exec();
    QList<ListEntry> out;
    while (q.next())
      out.append({q.integer(QStringLiteral("ID")), q.text(m_table.nameColumn)});
    return out;
  });
}

Result<std::optional<PersonEntry>> PersonRepository::find(qint64 id) {
  return attempt([&]() -> std::optional<PersonEntry> {
    Statement q(m_db,
                QStringLiteral("SELECT ID, %1, Телефон FROM %2 WHERE ID=:id").arg(m_table.nameColumn, m_table.table));
    q.bind(QStringLiteral("id"), id);
    if (!q.first())
      return std::nullopt;
    return PersonEntry{q.integer(QStringLiteral("ID")), q.text(m_table.nameColumn), q.text(QStringLiteral("Телефон"))};
  });
}

Result<bool> PersonRepository::nameTaken(qint64 ownerId, const QString& name, qint64 exceptId) {
  return attempt([&] {
    const NameScope scope{
        m_table.table, m_table.nameColumn, m_table.uniquePerOwner ? m_table.ownerColumn : QString(), {}};
    return nameInUse(m_db, scope, name, exceptId, ownerId);
  });
}

Result<qint64> PersonRepository::insert(const ListEntry& owner, const PersonEntry& person, JournalWriter& journal) {
  return journalled(m_db, journal, m_table.createAction(person.name, owner.text), [&] {
    Statement q(m_db, QStringLiteral("INSERT INTO %1 (%2, %3, Телефон) VALUES (:owner, :name, :Телефон)")
                          .arg(m_table.table, m_table.ownerColumn, m_table.nameColumn));
    q.bind(QStringLiteral("owner"), owner.id)
        .bind(QStringLiteral("name"), person.name)
        .bind(QStringLiteral("Телефон"), person.phone);
    return q.insert();
  });
}

Result<void> PersonRepository::update(const ListEntry& owner, const PersonEntry& person, JournalWriter& journal) {
  return journalled(m_db, journal, m_table.editAction(person.name, owner.text), [&] {
    Statement q(
        m_db,
        QStringLiteral("UPDATE %1 SET %2=:name, Телефон=:Телефон WHERE ID=:id").arg(m_table.table, m_table.nameColumn));
    q.bind(QStringLiteral("name"), person.name)
        .bind(QStringLiteral("Телефон"), person.phone)
        .bind(QStringLiteral("id"), person.id);
    q.exec();
  });
}

Result<void> PersonRepository::remove(const ListEntry& owner, const ListEntry& person, JournalWriter& journal) {
  return removeRow(m_db, m_table.table, person.id, journal, m_table.removeAction(person.text, owner.text));
}

} // namespace vh
