#pragma once

#include "core/db/database.h"
#include "core/rights/session.h"
#include "gui/app/appcontext.h"

#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>

namespace vh::test {

// A fresh database in a temporary folder: schema and fixed rows, the
// Administrator with the password "admin", and optionally the demo data set.
// Removed with the object. When VERHOLM_TEST_POSTGRES names the state folder
// of the throwaway server (scripts/test-postgres.sh), it is a fresh database
// on that server instead of a file.
class TestDatabase final {
public:
  // Shared: on the server, a copy of the run's template, whose users' roles
  // it shares with every other copy. Own: made afresh, its users' roles
  // named by it alone and checked by password (SCRAM-SHA-256) at login.
  enum class Roles { Shared, Own };
  explicit TestDatabase(bool demo = false, Roles roles = Roles::Shared);
  ~TestDatabase();

  // Whether the tests of this run work on the server.
  static bool onServer();
  // The address of the throwaway server's own "postgres" database.
  static QString serverAddress();
  // The address of a database named name on the throwaway server.
  static QString serverDatabase(const QString& name);
  // The throwaway server lets the users of the database named name (whose
  // roles are its own) log in by SCRAM-SHA-256 password only.
  static void checkPasswordsOf(const QString& name);

  Database& db() { return *m_db; }
  // The address the connection above uses: a file, or the server's
  // administrator's address of the database.
  QString path() const;
  // The server address of the database without a user, as a workplace's
  // config.ini holds it: each user logs in with his own role.
  QString userAddress() const;
  QString folder() const { return m_dir.path(); }

  // First column of the first row of a statement (a test's look at the data).
  // Dates read as the text "yyyy-MM-dd HH:mm:ss" and yes/no as 1 or 0 on
  // either engine, so that one expectation holds for both.
  QVariant scalar(const QString& sql, const QVariantMap& values = {});
  // The first column of every row, as text.
  QStringList texts(const QString& sql, const QVariantMap& values = {});
  qint64 count(const QString& table, const QString& where = QString(), const QVariantMap& values = {});
  // Runs a statement that changes data; returns the new row's ID for an INSERT.
  qint64 exec(const QString& sql, const QVariantMap& values = {});

  qint64 adminId();

  // Makes the engine refuse every event ("INSERT", "UPDATE") on table with
  // message, as a failing disk would, until stopRefusing().
  void refuse(const QString& event, const QString& table, const QString& message);
  // A server only: the server ends the connection that writes an event on
  // table, as a restart in the middle of a change does, until stopRefusing().
  void cutConnection(const QString& event, const QString& table);
  void stopRefusing(const QString& table);

  // A second connection to the same database, as another copy of the program
  // on another workplace has.
  std::unique_ptr<Database> openAnother() const;

  // A file only: damages it as damageTable() or damageFreeList() does, the
  // connection closed meanwhile and open again afterwards.
  void damageTable(const QString& table);
  void damageFreeList();

private:
  void damageFile(const std::function<void(const QString&)>& damage);
  // A trigger before event on table whose function runs body.
  void refuseOnServer(const QString& event, const QString& table, const QString& body);
  void execSchema(const QString& sql);

  QTemporaryDir m_dir;
  QString m_serverName; // the database on the server, when onServer()
  std::unique_ptr<Database> m_db;
};

// Damage a failing disk may do to the database file at path, which no
// connection has open; the file still opens, and the engine's checks find
// it. damageTable overwrites the table's first page with bytes no page starts
// with, so the table cannot be read. damageFreeList makes the file's count of
// unused pages wrong: every table still reads, and a copy carries on without
// a word.
void damageTable(const QString& path, const QString& table);
void damageFreeList(const QString& path);

// A database with a logged-in user, for driving windows.
class TestSession final {
public:
  explicit TestSession(bool demo = false, const QList<PermissionRow>& rights = {});

  TestDatabase& data() { return m_data; }
  Database& db() { return m_data.db(); }
  AppContext& context() { return *m_context; }

private:
  TestDatabase m_data;
  std::unique_ptr<AppContext> m_context;
};

} // namespace vh::test
