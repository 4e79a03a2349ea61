#pragma once

#include "core/db/enginefailure.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

class QSqlDatabase;
class QSqlError;

namespace vh {

class RowCursor;

// What differs between the database engines the program runs on. Statements
// are written once, in the subset both engines accept (True/False literals,
// lower() on both sides of LIKE ... ESCAPE, COLLATE ru, NULLS FIRST where
// empty values are ordered); the rest lives here.
class Dialect {
public:
  virtual ~Dialect() = default;

  virtual QString driverName() const = 0;
  // Whether the database lives on a server rather than in a file.
  virtual bool isServer() const = 0;
  // The names of the tables in the connection's own schema.
  virtual QString tableNamesQuery() const = 0;
  // Resource folder holding the numbered migrations of this engine.
  virtual QString migrationsFolder() const = 0;
  // Statement that starts a transaction which will write.
  virtual QString beginWriteTransaction() const = 0;
  // Called on every new connection, before the first statement.
  virtual void prepareConnection(QSqlDatabase& connection) const = 0;
  // Converts a value bound by a caller to what the engine stores.
  virtual QVariant toEngine(const QVariant& value) const = 0;
  // Appended to a SELECT that reads rows a transaction is about to change, so
  // that no other connection changes them before the commit.
  virtual QString lockRowsForUpdate() const = 0;
  // Whether a read may stream its rows one by one. A server connection
  // streaming one result cannot run another statement until it is read
  // out, while the program reads nested (a lookup inside a loop over rows).
  virtual bool streamsRows() const = 0;
  // True when an INSERT must end in RETURNING ID to report the new key.
  virtual bool insertReturnsId() const = 0;
  // An amount expression as a whole number of minor units (kopecks): sums of
  // it are exact on every engine, where a file's numbers would drift.
  virtual QString minorUnits(const QString& amount) const = 0;
  // A date-time expression's month as the text "yyyy-MM".
  virtual QString monthOf(const QString& dateTime) const = 0;
  // What kind of failure an error of this engine is, by the engine's own code.
  virtual EngineFailure classify(const QSqlError& error) const = 0;
  // Runs a read (positional parameters, values already as the engine stores
  // them) through the engine's own interface; nullptr where the engine has
  // none, and the caller reads through a Statement instead.
  virtual std::unique_ptr<RowCursor> openCursor(const QSqlDatabase& connection, const QString& sql,
                                                const QVariantList& values) const;
  // Whether openCursor's statements number their placeholders ('$1') rather
  // than mark them with '?'.
  virtual bool numbersPlaceholders() const { return false; }
  // A read whose one value changes whenever another connection committed a
  // change; empty where the engine announces changes itself instead, on the
  // notification channel kChangeChannel.
  virtual QString changeVersionQuery() const = 0;
  // What the engine's own login keeps of a user's password (a server role's
  // SCRAM-SHA-256 verifier, made here so the password never travels); empty
  // where users log in to the program only.
  virtual QString roleVerifier(const QSqlDatabase& connection, const QString& password) const;
  static constexpr const char* kChangeChannel = "verholm";
};

// The engine's own handle behind a connection (sqlite3*, PGconn*), when the
// driver names its type typeName; nullptr otherwise.
void* engineHandle(const QSqlDatabase& connection, const char* typeName);

// Reads a date and time however the engine returned it.
QDateTime dateTimeFromEngine(const QVariant& value);
// The same for a date and time the engine returned as UTF-8 text.
QDateTime dateTimeFromEngineText(QByteArrayView text);

} // namespace vh
