#pragma once

#include "core/common/result.h"
#include "core/db/serveraddress.h"
#include "core/db/serverwatchdog.h"

class QSqlDatabase;

namespace vh {

// What the program knows of its connection to a server database beyond the
// connection itself: the address to connect to again, the time-outs, and the
// watchdog over calls that get no answer.
class ServerLink final {
public:
  ServerLink(ServerAddress address, ServerTimeouts timeouts) : m_address(std::move(address)), m_timeouts(timeouts) {}

  const ServerAddress& address() const { return m_address; }

  // Connects as a role of its own with its password instead of the address's
  // user with the password file's: a user of the program logging in.
  void logInAs(QString role, QString password) {
    m_role = std::move(role);
    m_password = std::move(password);
  }
  bool loggedInAsUser() const { return !m_role.isEmpty(); }

  // Connects connection (of the PostgreSQL driver) to the address. With
  // limited, a statement that runs longer than the statement time-out is
  // broken off by the server; work meant to take long goes without.
  Result<void> open(QSqlDatabase& connection, bool limited = true) const;
  // Whether the connection broke: the server went away, restarted, or the
  // watchdog broke a call off.
  static bool lost(const QSqlDatabase& connection);

  // The connection whose calls are watched from now on: the program's own,
  // once it is open.
  void attach(const QSqlDatabase& connection);
  // Around one call to the server.
  void watch();
  void unwatch() { m_watchdog.disarm(); }
  // Whether the call watched last got no answer in time.
  bool timedOut() const { return m_watchdog.fired(); }

private:
  ServerAddress m_address;
  ServerTimeouts m_timeouts;
  ServerWatchdog m_watchdog;
  qintptr m_socket = -1; // of the connection attached
  QString m_role;
  QString m_password; // kept for connecting again after a broken connection
};

} // namespace vh
