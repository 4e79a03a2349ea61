// Opening, checking and creating a database file. A file is looked at on a
// read-only connection before the program writes to it, so that a foreign
// file is never touched.
#include "core/db/database.h"

#include "core/db/migrations.h"
#include "core/db/schemainfo.h"
#include "core/db/sqlitedialect.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace vh {

namespace {

constexpr int kSqliteNotADatabase = 26;

Result<SchemaInfo> probeSqliteFile(const QString& path, const QString& name) {
  const SqliteDialect dialect;
  QSqlDatabase probe = QSqlDatabase::addDatabase(dialect.driverName(), name);
  probe.setDatabaseName(path);
  probe.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
  if (!probe.open())
    return engineError(dialect, probe.lastError());
  const Result<SchemaInfo> read = attempt([&] {
    // A file of another kind fails the first read.
    QSqlQuery tables(probe);
    if (!tables.exec(dialect.tableNamesQuery()))
      fail(tables.lastError().nativeErrorCode().toInt() == kSqliteNotADatabase
               ? Error{notOursText(path, false)}
               : engineError(dialect, tables.lastError()));
    bool described = false;
    while (tables.next())
      described = described || tables.value(0).toString() == u"schema_info";
    const SchemaInfo info = described ? readSchemaInfo(probe, dialect) : SchemaInfo{};
    if (!info.ours)
      fail(notOursText(path, false));
    return info;
  });
  probe.close();
  return read;
}

} // namespace

Result<void> Database::checkSqliteFile(const QString& path) {
  if (!QFileInfo(path).isFile())
    return Error{QStringLiteral("Не найден файл базы данных «%1».").arg(path)};
  const QString name = newConnectionName();
  const Result<SchemaInfo> probe = probeSqliteFile(path, name);
  QSqlDatabase::removeDatabase(name);
  if (!probe)
    return probe.error();
  if (probe->version > currentSchemaVersion())
    return Error{newerSchemaText(path, false, probe->version)};
  return {};
}

Result<std::unique_ptr<Database>> Database::openSqlite(const QString& path) {
  const Result<void> checked = checkSqliteFile(path);
  if (!checked)
    return checked.error();
  return connectSqlite(path);
}

Result<std::unique_ptr<Database>> Database::createSqlite(const QString& path) {
  if (QFileInfo::exists(path))
    return Error{QStringLiteral("Файл «%1» уже существует. Новая база данных не создана, "
                                "существующий файл не изменен.")
                     .arg(path)};
  auto created = connectSqlite(path);
  if (!created)
    removeFiles(path); // leave nothing half-made behind
  return created;
}

void Database::removeFiles(const QString& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    QFile::remove(path + QLatin1String(suffix));
}

Result<std::unique_ptr<Database>> Database::connectSqlite(const QString& path) {
  std::unique_ptr<Database> db(new Database(std::make_unique<SqliteDialect>(), newConnectionName(), path));
  const Result<void> connected = db->connect(path);
  if (!connected)
    return connected.error();
  return db;
}

Result<void> Database::connect(const QString& path) {
  QSqlDatabase connection = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
  connection.setDatabaseName(path);
  connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=8000"));
  if (!connection.open())
    return engineError(*m_dialect, connection.lastError());
  m_path = path;
  return attempt([&] {
    m_dialect->prepareConnection(connection);
    runMigrations(*this);
  });
}

Result<void> Database::switchTo(const QString& path) {
  if (isServer())
    return Error{
        QStringLiteral("Программа работает с базой данных на сервере %1: ее адрес меняют в config.ini.").arg(m_path)};
  if (inTransaction())
    return Error{QStringLiteral("База данных занята незавершенной операцией.")};
  const Result<void> checked = checkSqliteFile(path);
  if (!checked)
    return checked.error();
  const QString previous = m_path;
  close();
  const Result<void> connected = connect(path);
  if (connected)
    return {};
  close();
  if (!connect(previous))
    close(); // the previous file is gone too; statements report that the connection is closed
  return connected.error();
}

} // namespace vh
