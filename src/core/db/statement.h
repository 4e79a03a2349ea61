#pragma once

#include "core/common/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vh {

class Database;

// A statement text with its named parameters turned into positional ones.
struct PositionalStatement final {
  QString text;      // ':Имя' replaced by '?' (or '$1', '$2', ...)
  QStringList names; // the name behind each placeholder, in order; a name may repeat
};

// Rewrites ":Имя" (letters of any alphabet, digits, '_') to '?', leaving
// quoted literals, quoted identifiers, comments and '::' casts untouched. Qt
// binds only ASCII names, so the statements can keep their readable Cyrillic
// parameter names this way. Numbered, the placeholders are '$1', '$2', ...,
// as PostgreSQL's own interface takes them.
PositionalStatement toPositional(const QString& sql, bool numbered = false);

// Escapes '%', '_' and '\' in a user's text and wraps it in '%', for
// "lower(col) LIKE lower(:p) ESCAPE '\'": the text matches anywhere, literally.
QString likeContains(const QString& text);

// An amount as the amount columns store it: a number of double precision.
inline QVariant storedAmount(Money amount) {
  return amount.toNumber();
}

// An amount as an engine returned it: a server's exact decimal text, or a
// file's number, rounded to the minor unit (see Money::fromNumber()).
Money moneyFromEngine(const QVariant& value);

// A value as a statement binds it: in the engine's form, a null text as an empty one.
QVariant boundValue(const Database& db, const QVariant& value);

// One statement on the program's connection: prepare, bind by name, run, read
// columns by name. Every failure throws Failure, our message for its kind with
// the engine's text as the detail, to be caught by attempt() at the
// repository's edge.
//
// A read holds the engine's snapshot only while its rows are walked: the
// result is finished when next() runs out of rows, when first() has read its
// row, or when the statement goes. A loop left early keeps it until a write
// on the connection (see Database), which finishes it first; walking such an
// interrupted read further fails instead of handing out stale or empty rows.
class Statement final {
public:
  Statement(Database& db, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(const QString& name, const QVariant& value);
  // Binds an amount as the amount columns store it.
  Statement& bind(const QString& name, Money amount) { return bind(name, storedAmount(amount)); }
  // Binds SQL NULL.
  Statement& bindNull(const QString& name);

  void exec();
  // Runs an INSERT and returns the key the database gave the new row.
  qint64 insert();
  bool next();
  // Runs the statement and reports whether it returned at least one row. The
  // row's values stay readable; the result itself is finished at once.
  bool first();

  QVariant value(const QString& column) const;
  bool isNull(const QString& column) const;
  QString text(const QString& column) const;
  qint64 integer(const QString& column) const;
  double number(const QString& column) const;
  // An amount column, exactly as stored (see moneyFromEngine()).
  Money money(const QString& column) const { return moneyFromEngine(value(column)); }
  bool boolean(const QString& column) const;
  QDateTime dateTime(const QString& column) const;
  QByteArray bytes(const QString& column) const;
  QVariant value(int column) const {
    if (m_state != State::Walking)
      return rowValue(column);
    return m_query.value(column);
  }

  int rowsAffected() const { return m_query.numRowsAffected(); }

private:
  friend class Database;

  enum class State {
    Idle,        // not run, a write, or a read whose rows are all read
    Walking,     // a read whose rows are being read
    FirstRow,    // first() kept its row; the result is finished
    Interrupted, // a read finished early by a write on the connection
    Lost,        // a read whose connection was lost and made anew
  };

  // Prepares the statement on the connection as it is now.
  void prepare();
  int columnIndex(const QString& column) const;
  QVariant rowValue(int column) const;
  void finishRead(State next);
  // Called by the database before a write: finishes an unfinished read.
  void interrupt() { finishRead(State::Interrupted); }
  // Called by the database when it connects anew: the prepared statement
  // went with the old connection.
  void connectionReset();
  [[noreturn]] void failWithEngineError() const;
  [[noreturn]] void failUnreadable() const;

  Database& m_db;
  QString m_sql;
  PositionalStatement m_positional;
  QHash<QString, QVariant> m_values;
  QSqlQuery m_query;
  QSqlRecord m_record; // the columns; after first() also the row's values
  bool m_writes = false;
  bool m_returning = false;
  bool m_prepared = false;
  State m_state = State::Idle;
};

} // namespace vh
