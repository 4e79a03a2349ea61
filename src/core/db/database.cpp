// The connection and its transactions. Opening and creating a database are
// in databasefile.cpp and databaseserver.cpp, the schema's migrations in
// migrations.cpp.
#include "core/db/database.h"

#include "core/db/dialect.h"
#include "core/db/enginefailure.h"
#include "core/db/schemainfo.h"
#include "core/db/serverlink.h"
#include "core/db/statement.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace vh {

Result<std::unique_ptr<Database>> Database::open(const QString& location, const ServerTimeouts& timeouts) {
  return isServerAddress(location) ? openPostgres(location, timeouts) : openSqlite(location);
}

QString Database::newConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("verholm-%1").arg(counter.fetchAndAddRelaxed(1));
}

Database::Database(std::unique_ptr<Dialect> dialect, QString connectionName, QString path) :
    Database(std::move(dialect), std::move(connectionName), std::move(path), nullptr) {}

Database::Database(std::unique_ptr<Dialect> dialect, QString connectionName, QString path,
                   std::unique_ptr<ServerLink> server) :
    m_dialect(std::move(dialect)),
    m_connectionName(std::move(connectionName)), m_path(std::move(path)), m_server(std::move(server)) {}

Database::~Database() {
  close();
}

bool Database::isServer() const {
  return m_dialect->isServer();
}

bool Database::authenticatedByServer() const {
  return m_server && m_server->loggedInAsUser();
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

Result<void> Database::runOnOwnConnection(const std::function<void(QSqlDatabase&)>& work) const {
  if (!m_server)
    return Error{QStringLiteral("Отдельное подключение делают только к базе данных на сервере.")};
  const QString name = newConnectionName();
  Result<void> outcome;
  {
    QSqlDatabase own = QSqlDatabase::addDatabase(m_dialect->driverName(), name);
    outcome = m_server->open(own, false);
    if (outcome)
      outcome = attempt([&] {
        m_dialect->prepareConnection(own);
        work(own);
      });
    own.close();
  }
  QSqlDatabase::removeDatabase(name);
  return outcome;
}

namespace {

// Keeps the watchdog over exactly one call, however it ends.
class Watched final {
public:
  explicit Watched(ServerLink& server) : m_server(server) { m_server.watch(); }
  ~Watched() { m_server.unwatch(); }
  Watched(const Watched&) = delete;
  Watched& operator=(const Watched&) = delete;

private:
  ServerLink& m_server;
};

} // namespace

void Database::run(bool repeatable, const std::function<void()>& call) {
  if (!m_server) {
    call();
    return;
  }
  const QSqlDatabase connection = this->connection();
  if (ServerLink::lost(connection)) {
    // A transaction begun on the lost connection went with it.
    if (m_depth > 0)
      fail(Error{engineFailureText(EngineFailure::ConnectionLost)});
    reconnect();
  }
  for (bool repeated = false;; repeated = true) {
    try {
      const Watched watched(*m_server);
      call();
      return;
    } catch (const Failure& failure) {
      if (!ServerLink::lost(connection))
        throw;
      if (m_server->timedOut())
        fail(Error{engineFailureText(EngineFailure::TimedOut), failure.error.detail});
      if (!repeatable || m_depth > 0 || repeated)
        fail(Error{engineFailureText(EngineFailure::ConnectionLost), failure.error.detail});
    }
    reconnect();
  }
}

void Database::reconnect() {
  QSqlDatabase connection = this->connection();
  connection.close();
  ++m_generation;
  // Freed while no connection is open: a prepared statement of the old
  // connection is never deallocated on the new one.
  m_openReads.clear();
  for (Statement* statement : std::as_const(m_statements))
    statement->connectionReset();
  if (const Result<void> opened = m_server->open(connection); !opened)
    fail(opened.error());
  m_server->attach(connection);
  m_dialect->prepareConnection(connection);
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
    run(true, [this] { execRaw(m_dialect->beginWriteTransaction()); });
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
    rollbackQuietly();
    fail(QStringLiteral("Изменения отменены: одна из операций не выполнена."));
  }
  const Result<void> committed = attempt([this] { run(false, [this] { execRaw(QStringLiteral("COMMIT")); }); });
  if (!committed) {
    rollbackQuietly();
    fail(committed.error());
  }
}

void Database::rollbackQuietly() {
  // A lost connection took its transaction with it.
  if (!isOpen())
    return;
  (void)attempt([this] { run(false, [this] { execRaw(QStringLiteral("ROLLBACK")); }); });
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
  rollbackQuietly();
}

} // namespace vh
