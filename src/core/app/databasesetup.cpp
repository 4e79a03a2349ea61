#include "core/app/databasesetup.h"

#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/rights/loginservice.h"

namespace vh {

namespace {

// The Administrator's password and the demo data of a new database.
void fill(Database& db, const CreateDatabaseOptions& options) {
  Statement admin(db, QStringLiteral("SELECT ID FROM Пользователи WHERE Логин='Administrator'"));
  if (!admin.first())
    fail(QStringLiteral("В новой базе данных нет пользователя Administrator."));
  const Result<void> set = LoginService(db).setPassword(admin.integer(QStringLiteral("ID")), options.adminPassword);
  if (!set)
    throw Failure{set.error()};
  if (options.demo) {
    const Result<void> demo = fillDemoData(db, options.demoData);
    if (!demo)
      throw Failure{demo.error()};
  }
}

} // namespace

Result<void> createDatabaseFile(const QString& path, const CreateDatabaseOptions& options) {
  if (options.adminPassword.isEmpty())
    return Error{QStringLiteral("Пароль администратора не может быть пустым.")};
  if (Database::isServerAddress(path)) {
    const auto created = Database::createPostgres(path, [&](Database& db) { fill(db, options); });
    return created ? Result<void>() : Result<void>(created.error());
  }
  auto db = Database::createSqlite(path);
  if (!db)
    return db.error();
  Result<void> filled = attempt([&] { fill(**db, options); });
  if (!filled) {
    db.value().reset();
    Database::removeFiles(path);
  }
  return filled;
}

} // namespace vh
