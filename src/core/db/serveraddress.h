#pragma once

#include "core/common/result.h"

#include <QList>
#include <QString>

#include <chrono>
#include <utility>

class QSqlError;

namespace vh {

// The parts of "postgresql://user@host:port/database?sslmode=verify-full".
struct ServerAddress final {
  static constexpr std::chrono::seconds kDefaultConnectTimeout{10};

  QString user;
  QString host;
  int port = 5432;
  QString database;
  // The connection parameters of the address's query, passed on to the
  // server's client library as they stand: sslmode, sslrootcert, sslcert,
  // sslkey, sslcrl, connect_timeout, application_name.
  QList<std::pair<QString, QString>> parameters;
  QString shown; // the address as the user typed it, never with a password

  // The value of a parameter of the query; empty when it has none.
  QString parameter(const QString& name) const;
  // How long a connection may take to be made: connect_timeout, or 10 s.
  std::chrono::seconds connectTimeout() const;
};

// How long the program waits for its server database once connected.
struct ServerTimeouts final {
  static constexpr std::chrono::seconds kDefaultStatement{30};
  // A statement the server has not finished by then is broken off; 0: never.
  std::chrono::seconds statement = kDefaultStatement;
};

// An address the program can connect to, or why not: malformed, a port that
// is not a number from 1 to 65535, a parameter the program does not pass
// on, or a password written into it (which belongs in the password file).
Result<ServerAddress> parseServerAddress(const QString& address);

// A server address as typed, with any password in it (user:password@ or
// password=) taken out: what the program shows of an address, even of one
// it cannot read.
QString addressWithoutPassword(const QString& address);

// The connection options of the Qt driver for an address: its parameters,
// and the program's own where the address sets none (a connect time-out of
// 10 s, the program's name for the server's views, TCP keep-alives, so that
// a server that went away unnoticed is found out before the next action).
QString connectOptions(const ServerAddress& address);

// The server role a user of the program logs in as: the database's name, a
// dot and the login in lower case (roles are shared by every database of a
// server; the server's schema makes the same name of a login).
QString userRoleName(const QString& database, const QString& login);

// Whether the server refused the user name or the password, rather than
// could not be reached.
bool loginRefused(const QSqlError& error);

// Why a connection to a server could not be made, from the library's words:
// it reports no error code before the session exists.
Error serverOpenError(const ServerAddress& address, const QSqlError& error);

} // namespace vh
