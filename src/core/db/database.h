#pragma once

#include "core/common/result.h"
#include "core/db/serveraddress.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace vh {

class Dialect;
class ServerLink;
class Statement;

// The program's one connection to its database, with the engine's dialect.
// Every repository runs its statements through it; windows never see it.
class Database final {
public:
  // The schema version this build writes and understands.
  static int currentSchemaVersion();

  // Opens an existing database file of this program, bringing an older schema
  // up to date. A file that is not such a database, or that a newer build
  // wrote, is refused with a message and left untouched.
  static Result<std::unique_ptr<Database>> openSqlite(const QString& path);
  // Creates a new database file with the schema and its fixed rows. Refuses a
  // path where any file exists already.
  static Result<std::unique_ptr<Database>> createSqlite(const QString& path);

  // Whether location names a PostgreSQL server database,
  // "postgresql://user@host:port/database", rather than a file.
  static bool isServerAddress(const QString& location);
  // A location as the user reads it: a file path in the system's form, a
  // server address without any password typed into it.
  static QString shownLocation(const QString& location);
  // Opens the database of this program at a file path or a server address.
  static Result<std::unique_ptr<Database>> open(const QString& location, const ServerTimeouts& timeouts = {});

  // Opens a server database of this program, bringing an older schema up to
  // date. The password comes from the PostgreSQL password file or PGPASSWORD,
  // never from the address. An unreachable server, a refused login, a missing
  // database or one of another program is refused with a message naming the
  // address.
  static Result<std::unique_ptr<Database>> openPostgres(const QString& address, const ServerTimeouts& timeouts = {});
  // Whether location is a server address without a user: each user of the
  // program then logs in to the server with a role of his own
  // (openPostgresAs), and nothing is opened before the login.
  static bool usersLogInToServer(const QString& location);
  // Opens a server database as the role of a user of the program, the
  // server checking the password; nullptr when it refused the login or the
  // password. The password is kept in memory only, for connecting again.
  static Result<std::unique_ptr<Database>> openPostgresAs(const QString& address, const ServerTimeouts& timeouts,
                                                          const QString& login, const QString& password);
  // Creates the schema and its fixed rows in an empty server database, then
  // runs fill on it, all in one transaction: a failure leaves the database
  // empty. A database that holds any table already is refused untouched.
  static Result<std::unique_ptr<Database>> createPostgres(const QString& address,
                                                          const std::function<void(Database&)>& fill = {});

  // Removes a database file with its journal and write-ahead log, for a file
  // this program began to write and could not finish.
  static void removeFiles(const QString& path);
  // The file exists and holds a schema of this program that this build
  // understands; checked without writing to it.
  static Result<void> checkSqliteFile(const QString& path);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  QSqlDatabase connection() const;
  const Dialect& dialect() const { return *m_dialect; }
  // The file's path, or the server's address without any password.
  QString path() const { return m_path; }
  bool isServer() const;
  // Whether the server itself checked the logged-in user's password: the
  // connection is that user's own role.
  bool authenticatedByServer() const;
  int schemaVersion() const;

  // Closes the connection, for work that needs the file to itself; statements
  // fail until switchTo() opens it again.
  void close();
  bool isOpen() const;

  // Runs work on a connection of its own to the same server database, made
  // and closed in the calling thread: for long work (compaction) on a worker
  // thread, which cannot use this connection. Without a statement time-out.
  Result<void> runOnOwnConnection(const std::function<void(QSqlDatabase&)>& work) const;

  // Runs one call to the engine on this connection (Statement, cursors and
  // transactions call it). On a server the call is watched: one that gets no
  // answer within the statement time-out fails with the time-out message.
  // A connection found broken (the server restarted or went away) is made
  // anew, keeping everything else: before the call when it broke earlier,
  // and at once, repeating the call, when the call itself finds it broken
  // and is repeatable (a read or a transaction's start) outside a
  // transaction. Otherwise the call fails with the message that the
  // connection was lost, and the next call outside a transaction connects
  // again. Throws Failure.
  void run(bool repeatable, const std::function<void()>& call);
  // Counts the connections made anew: a cursor of an older one is dead.
  quint64 generation() const { return m_generation; }
  // The user logged in on this connection: the statements that change an
  // order record him as the one who changed it.
  void setUserId(qint64 id) { m_userId = id; }
  qint64 userId() const { return m_userId; }
  // Opens path, a database file of this program, in place of the file open
  // now. Everything that holds this object works on the new file from then on.
  // A file that is missing, foreign or cannot be opened is refused, and the
  // previous file is opened again.
  Result<void> switchTo(const QString& path);

  // Transactions nest: only the outermost begin and commit reach the engine,
  // and a rollback anywhere inside makes the whole one roll back. A write
  // transaction takes the write lock at its start (waiting for another
  // connection's to be released), and no read begun inside it outlives it.
  void begin();
  void commit();
  void rollback();
  bool inTransaction() const { return m_depth > 0; }

private:
  friend class Statement;

  friend void runMigrations(Database& db);

  Database(std::unique_ptr<Dialect> dialect, QString connectionName, QString path);
  Database(std::unique_ptr<Dialect> dialect, QString connectionName, QString path, std::unique_ptr<ServerLink> server);
  // A name of its own for each connection the program makes.
  static QString newConnectionName();
  // Connects to the file (SQLite creates a missing one) and brings its schema up to date.
  static Result<std::unique_ptr<Database>> connectSqlite(const QString& path);
  // Connects to a server database; creating leaves the schema to the caller.
  static Result<std::unique_ptr<Database>> connectPostgres(const QString& address, const ServerTimeouts& timeouts,
                                                           bool creating,
                                                           const std::function<void(ServerLink&)>& login = {});
  // Makes the server connection anew, every statement prepared again at its next call.
  void reconnect();
  Result<void> connect(const QString& path);
  // Runs a statement text as it stands, without parameters: the schema's DDL
  // and the transaction statements.
  void execRaw(const QString& sql);
  // Ends the transaction on the engine; never fails.
  void rollbackQuietly();

  // The reads on this connection whose rows are not all read yet. An
  // unfinished read keeps the snapshot it began with, and a write cannot take
  // the lock from an old snapshot once another connection has written since:
  // the engine refuses at once instead of waiting. So every write outside a
  // transaction, and every transaction's start and end, first finishes them.
  void readOpened(Statement* read);
  void readClosed(Statement* read);
  void finishOpenReads();
  // The statements alive on this connection, which a new connection must
  // prepare again.
  void statementMade(Statement* statement) { m_statements.append(statement); }
  void statementGone(Statement* statement) { m_statements.removeOne(statement); }

  std::unique_ptr<Dialect> m_dialect;
  QString m_connectionName;
  QString m_path;
  int m_depth = 0;
  bool m_rollbackOnly = false;
  QList<Statement*> m_openReads;
  QList<Statement*> m_statements;
  std::unique_ptr<ServerLink> m_server; // on a server only
  quint64 m_generation = 0;
  qint64 m_userId = 0;
};

// Begins a transaction and rolls it back on destruction unless committed.
class Transaction final {
public:
  explicit Transaction(Database& db) : m_db(db) { m_db.begin(); }
  ~Transaction() {
    if (!m_done)
      m_db.rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit() {
    m_done = true;
    m_db.commit();
  }

private:
  Database& m_db;
  bool m_done = false;
};

} // namespace vh
