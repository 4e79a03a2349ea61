// The connection and its transactions. Opening and creating a database are
// in databasefile.cpp and databaseserver.cpp, the schema's migrations in
// migrations.cpp.
#include "core/db/database.h"

#include "core/db/dialect.h"
#include "core/db/enginefailure.h"
#include "core/db/schemainfo.h"
#include "core/db/statement.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace vh {

Result<std::unique_ptr<Database>> Database::open(const QString& location) {
  return isServerAddress(location) ? openPostgres(location) : openSqlite(location);
}

QString Database::newConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("verholm-%1").arg(counter.fetchAndAddRelaxed(1));
}

Database::Database(std::unique_ptr<Dialect> dialect, QString connectionName, QString path) :
    m_dialect(std::move(dialect)), m_connectionName(std::move(connectionName)), m_path(std::move(path)) {}

Database::~Database() {
  close();
}

bool Database::isServer() const {
  return m_dialect->isServer();
}

void Database::close() {
  finishOpenReads();
  {
    QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    if (connection.isOpen())
      connection.close();
  }
  QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::isOpen() const {
  return connection().isOpen();
}

QSqlDatabase Database::connection() const {
  return QSqlDatabase::database(m_connectionName, false);
}

int Database::schemaVersion() const {
  // Looked for first: a failed statement would spoil a server's transaction.
  const Result<int> version = attempt([&] {
    const QSqlDatabase db = connection();
    if (!readTableNames(db, *m_dialect).contains(QStringLiteral("schema_info")))
      return 0;
    return readSchemaInfo(db, *m_dialect).version;
  });
  return version ? *version : 0;
}

void Database::execRaw(const QString& sql) {
  QSqlQuery query(connection());
  if (!query.exec(sql))
    fail(engineError(*m_dialect, query.lastError()));
}

void Database::readOpened(Statement* read) {
  if (!m_openReads.contains(read))
    m_openReads.append(read);
}

void Database::readClosed(Statement* read) {
  m_openReads.removeOne(read);
}

void Database::finishOpenReads() {
  // interrupt() unregisters the read: walk a copy.
  const QList<Statement*> reads = m_openReads;
  for (Statement* read : reads)
    read->interrupt();
}

void Database::begin() {
  if (m_depth == 0) {
    finishOpenReads();
    execRaw(m_dialect->beginWriteTransaction());
    m_rollbackOnly = false;
  }
  ++m_depth;
}

void Database::commit() {
  if (m_depth <= 0)
    return;
  if (--m_depth > 0)
    return;
  finishOpenReads();
  if (m_rollbackOnly) {
    execRaw(QStringLiteral("ROLLBACK"));
    fail(QStringLiteral("Изменения отменены: одна из операций не выполнена."));
  }
  QSqlQuery query(connection());
  if (!query.exec(QStringLiteral("COMMIT"))) {
    const Error error = engineError(*m_dialect, query.lastError());
    QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
    fail(error);
  }
}

void Database::rollback() {
  if (m_depth <= 0)
    return;
  if (--m_depth > 0) {
    m_rollbackOnly = true;
    return;
  }
  m_rollbackOnly = false;
  finishOpenReads();
  QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
}

} // namespace vh
