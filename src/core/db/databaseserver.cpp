// Opening and creating a database on a PostgreSQL server.
#include "core/db/database.h"

#include "core/db/migrations.h"
#include "core/db/postgresdialect.h"
#include "core/db/schemainfo.h"
#include "core/db/serveraddress.h"
#include "core/db/serverlink.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vh {

namespace {

// A database to create in must be empty, and fold Cyrillic letters for the
// case-insensitive search: one made with the "C" character classification
// folds Latin only.
void checkEmptyAndCyrillic(const QSqlDatabase& connection, const QStringList& tables, const QString& shown) {
  if (!tables.isEmpty())
    fail(Error{QStringLiteral("База данных %1 уже содержит таблицы. Новая база данных не создана, "
                              "существующие данные не изменены.")
                   .arg(shown),
               QStringLiteral("Создайте на сервере пустую базу данных и укажите ее адрес.")});
  QSqlQuery query(connection);
  if (!query.exec(QStringLiteral("SELECT lower('ЁЖЯ') = 'ёжя'")) || !query.next() || !query.value(0).toBool())
    fail(Error{QStringLiteral("База данных %1 не различает строчные и прописные русские буквы.").arg(shown),
               QStringLiteral("Создайте базу данных в кодировке UTF8 с русской или UTF-8 локалью, например: "
                              "CREATE DATABASE verholm ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' "
                              "TEMPLATE template0.")});
}

} // namespace

Result<std::unique_ptr<Database>> Database::openPostgres(const QString& address, const ServerTimeouts& timeouts) {
  return connectPostgres(address, timeouts, false);
}

bool Database::usersLogInToServer(const QString& location) {
  if (!isServerAddress(location))
    return false;
  const Result<ServerAddress> parsed = parseServerAddress(location);
  return parsed && parsed->user.isEmpty();
}

Result<std::unique_ptr<Database>> Database::openPostgresAs(const QString& address, const ServerTimeouts& timeouts,
                                                           const QString& login, const QString& password) {
  return connectPostgres(address, timeouts, false, [&](ServerLink& server) {
    server.logInAs(userRoleName(server.address().database, login), password);
  });
}

Result<std::unique_ptr<Database>> Database::createPostgres(const QString& address,
                                                           const std::function<void(Database&)>& fill) {
  auto connected = connectPostgres(address, ServerTimeouts(), true);
  if (!connected)
    return connected.error();
  Database& db = **connected;
  const Result<void> made = attempt([&] {
    Transaction transaction(db);
    runMigrations(db);
    if (fill)
      fill(db);
    transaction.commit();
  });
  if (!made)
    return made.error();
  return connected;
}

Result<std::unique_ptr<Database>> Database::connectPostgres(const QString& address, const ServerTimeouts& timeouts,
                                                            bool creating,
                                                            const std::function<void(ServerLink&)>& login) {
  const Result<ServerAddress> parsed = parseServerAddress(address);
  if (!parsed)
    return parsed.error();
  auto link = std::make_unique<ServerLink>(*parsed, timeouts);
  ServerLink& server = *link;
  if (login)
    login(server);
  std::unique_ptr<Database> db(
      new Database(std::make_unique<PostgresDialect>(), newConnectionName(), parsed->shown, std::move(link)));
  {
    QSqlDatabase connection = QSqlDatabase::addDatabase(db->m_dialect->driverName(), db->m_connectionName);
    if (const Result<void> opened = server.open(connection); !opened) {
      // A user's refused login or password is no failure of the database.
      if (server.loggedInAsUser() && loginRefused(connection.lastError()))
        return std::unique_ptr<Database>();
      return opened.error();
    }
    server.attach(connection);
  }
  const Result<void> checked = attempt([&] {
    QSqlDatabase connection = db->connection();
    db->m_dialect->prepareConnection(connection);
    const QStringList tables = readTableNames(connection, *db->m_dialect);
    if (creating) {
      checkEmptyAndCyrillic(connection, tables, parsed->shown);
      return;
    }
    const SchemaInfo info =
        tables.contains(QStringLiteral("schema_info")) ? readSchemaInfo(connection, *db->m_dialect) : SchemaInfo{};
    if (!info.ours)
      fail(notOursText(parsed->shown, true));
    if (info.version > currentSchemaVersion())
      fail(newerSchemaText(parsed->shown, true, info.version));
    runMigrations(*db);
  });
  if (!checked)
    return checked.error();
  return db;
}

} // namespace vh
