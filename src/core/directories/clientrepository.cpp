#include "core/directories/clientrepository.h"

#include "core/db/reads.h"
#include "core/db/statement.h"
#include "core/directories/namecheck.h"
#include "core/journal/journalled.h"

namespace vh {

NamedTable ClientRepository::table() {
  NamedTable t = namedTable(QStringLiteral("Клиенты"), QStringLiteral("Организация"));
  t.removeAction = [](const QString& name) { return QStringLiteral("Удаление Клиента ") + name; };
  return t;
}

Result<std::optional<ClientRecord>> ClientRepository::find(const QString& organization) {
  return attempt([&]() -> std::optional<ClientRecord> {
    Statement q(m_db, QStringLiteral("SELECT Клиенты.ID, Организация, Контакты, Группы.ID AS Группа_ID, "
                                     "Группы.Наименование AS Группа "
                                     "FROM Клиенты LEFT JOIN Группы ON Группы.ID=Клиенты.Группа_ID "
                                     "WHERE Организация=:Организация ORDER BY Клиенты.ID"));
    q.bind(QStringLiteral("Организация"), organization);
    if (!q.first())
      return std::nullopt;
    return ClientRecord{q.integer(QStringLiteral("ID")), q.text(QStringLiteral("Организация")),
                        q.integer(QStringLiteral("Группа_ID")), q.text(QStringLiteral("Группа")),
                        q.text(QStringLiteral("Контакты"))};
  });
}

Result<bool> ClientRepository::nameTaken(const QString& organization, qint64 exceptId) {
  return attempt([&] { return nameInUse(m_db, scopeOf(table()), organization, exceptId); });
}

Result<qint64> ClientRepository::insertName(const QString& organization, JournalWriter& journal) {
  return journalled(m_db, journal, QStringLiteral("Создание Клиента ") + organization, [&] {
    Statement q(m_db, QStringLiteral("INSERT INTO Клиенты (Организация) VALUES (:Организация)"));
    q.bind(QStringLiteral("Организация"), organization);
    return q.insert();
  });
}

Result<void> ClientRepository::update(const ClientRecord& client, JournalWriter& journal) {
  return journalled(m_db, journal, QStringLiteral("Редактирование Клиента ") + client.organization, [&] {
    requireRow(m_db, QStringLiteral("Группы"), client.groupId,
               QStringLiteral("Группа «%1» больше не существует.").arg(client.group));
    Statement q(m_db, QStringLiteral("UPDATE Клиенты SET Организация=:Организация, Группа_ID=:Группа_ID, "
                                     "Контакты=:Контакты WHERE ID=:ID"));
    q.bind(QStringLiteral("Организация"), client.organization)
        .bind(QStringLiteral("Группа_ID"), client.groupId)
        .bind(QStringLiteral("Контакты"), client.contacts)
        .bind(QStringLiteral("ID"), client.id);
    q.exec();
  });
}

} // namespace vh
