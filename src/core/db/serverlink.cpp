#include "core/db/serverlink.h"

#include "core/db/dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace vh {

Result<void> ServerLink::open(QSqlDatabase& connection, bool limited) const {
  connection.setHostName(m_address.host);
  connection.setPort(m_address.port);
  connection.setUserName(m_role.isEmpty() ? m_address.user : m_role);
  connection.setPassword(m_password);
  connection.setDatabaseName(m_address.database);
  connection.setConnectOptions(connectOptions(m_address));
  if (!connection.open())
    return serverOpenError(m_address, connection.lastError());
  if (!limited || m_timeouts.statement.count() <= 0)
    return {};
  QSqlQuery query(connection);
  query.prepare(QStringLiteral("SELECT set_config('statement_timeout', ?, false)"));
  query.addBindValue(QString::number(std::chrono::milliseconds(m_timeouts.statement).count()));
  if (!query.exec())
    return serverOpenError(m_address, query.lastError());
  return {};
}

bool ServerLink::lost(const QSqlDatabase& connection) {
  // The driver counts a connection open while the library finds it sound.
  return !connection.isOpen();
}

void ServerLink::attach(const QSqlDatabase& connection) {
  // The driver names the handle's type by libpq's struct.
  auto* engine = static_cast<PGconn*>(engineHandle(connection, "pg_conn*"));
  m_socket = engine ? PQsocket(engine) : -1;
}

void ServerLink::watch() {
  if (m_timeouts.statement.count() <= 0 || m_socket < 0)
    return;
  // The server breaks a long statement off itself at the time-out; the
  // watchdog waits a little longer, for a server that cannot.
  const std::chrono::milliseconds limit =
      m_timeouts.statement + std::min(m_timeouts.statement, std::chrono::seconds(5));
  m_watchdog.arm(m_socket, limit);
}

} // namespace vh
