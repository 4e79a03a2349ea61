#pragma once

#include "core/common/result.h"

#include <QString>

class QSqlError;

namespace vh {

// The parts of "postgresql://user@host:port/database".
struct ServerAddress final {
  QString user;
  QString host;
  int port = 5432;
  QString database;
  QString shown; // the address as the user reads it, never with a password
};

// An address the program can connect to, or why not: malformed, or with a
// password written into it (which belongs in the password file).
Result<ServerAddress> parseServerAddress(const QString& address);

// Why a connection to a server could not be made, from the library's words:
// it reports no error code before the session exists.
Error serverOpenError(const ServerAddress& address, const QSqlError& error);

} // namespace vh
