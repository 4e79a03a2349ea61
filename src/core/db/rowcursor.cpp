#include "core/db/rowcursor.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/enginefailure.h"
#include "core/db/statement.h"

namespace vh {

namespace {

// Any engine: the values come through the driver's QVariants.
class StatementCursor final : public RowCursor {
public:
  StatementCursor(Database& db, const QString& sql, const QVariantMap& values) : m_statement(db, sql) {
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      m_statement.bind(it.key(), it.value());
    m_statement.exec();
  }

  bool next() override {
    m_texts.clear();
    return m_statement.next();
  }
  bool isNull(int column) const override { return m_statement.value(column).isNull(); }
  qint64 integer(int column) const override { return m_statement.value(column).toLongLong(); }
  double number(int column) const override { return m_statement.value(column).toDouble(); }
  Money money(int column) const override { return moneyFromEngine(m_statement.value(column)); }
  QByteArrayView utf8(int column) const override {
    // Kept until the next row, as the view promises.
    return m_texts.insert(column, m_statement.value(column).toString().toUtf8()).value();
  }
  QDateTime dateTime(int column) const override { return dateTimeFromEngine(m_statement.value(column)); }

private:
  Statement m_statement;
  mutable QHash<int, QByteArray> m_texts;
};

// A server's cursor: every wait for rows watched for the statement
// time-out, and none read from a connection since made anew.
class WatchedCursor final : public RowCursor {
public:
  WatchedCursor(Database& db, std::unique_ptr<RowCursor> cursor) :
      m_db(db), m_cursor(std::move(cursor)), m_generation(db.generation()) {}

  bool next() override {
    if (m_db.generation() != m_generation)
      fail(Error{engineFailureText(EngineFailure::ConnectionLost)});
    bool found = false;
    m_db.run(false, [&] { found = m_cursor->next(); });
    return found;
  }
  bool isNull(int column) const override { return m_cursor->isNull(column); }
  qint64 integer(int column) const override { return m_cursor->integer(column); }
  double number(int column) const override { return m_cursor->number(column); }
  Money money(int column) const override { return m_cursor->money(column); }
  QByteArrayView utf8(int column) const override { return m_cursor->utf8(column); }
  QDateTime dateTime(int column) const override { return m_cursor->dateTime(column); }

private:
  Database& m_db;
  std::unique_ptr<RowCursor> m_cursor;
  quint64 m_generation;
};

} // namespace

std::unique_ptr<RowCursor> openRowCursor(Database& db, const QString& sql, const QVariantMap& values) {
  const PositionalStatement positional = toPositional(sql, db.dialect().numbersPlaceholders());
  QVariantList bound;
  bound.reserve(positional.names.size());
  for (const QString& name : positional.names) {
    const auto it = values.constFind(name);
    if (it == values.constEnd())
      fail(QStringLiteral("Не задано значение параметра :%1 в запросе\n%2").arg(name, sql));
    bound.append(boundValue(db, *it));
  }
  std::unique_ptr<RowCursor> cursor;
  // Opening reads the first answer: on a connection found broken it is made
  // anew and the read runs again.
  db.run(true, [&] { cursor = db.dialect().openCursor(db.connection(), positional.text, bound); });
  if (!cursor)
    return openStatementCursor(db, sql, values);
  if (db.isServer())
    return std::make_unique<WatchedCursor>(db, std::move(cursor));
  return cursor;
}

std::unique_ptr<RowCursor> openStatementCursor(Database& db, const QString& sql, const QVariantMap& values) {
  return std::make_unique<StatementCursor>(db, sql, values);
}

} // namespace vh
