#include "core/db/sqlitedialect.h"

#include "core/common/result.h"
#include "core/db/rowcursor.h"
#include "core/db/sqlitefunctions.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace vh {

namespace {

// The register's read stepped straight through SQLite: no QVariant, no copy
// of a text until the caller wants one.
class SqliteCursor final : public RowCursor {
public:
  SqliteCursor(const SqliteDialect& dialect, sqlite3* engine, const QString& sql, const QVariantList& values) :
      m_dialect(dialect), m_engine(engine) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int prepared = sqlite3_prepare_v2(m_engine, text.constData(), int(text.size()), &stmt, nullptr);
    // Owned from here on, so that a failing bind finalizes it too.
    m_stmt.reset(stmt);
    if (prepared != SQLITE_OK)
      failHere();
    for (int i = 0; i < values.size(); ++i)
      bind(i + 1, values[i]);
  }

  bool next() override {
    switch (sqlite3_step(m_stmt.get())) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    default: failHere();
    }
  }
  bool isNull(int column) const override { return sqlite3_column_type(m_stmt.get(), column) == SQLITE_NULL; }
  qint64 integer(int column) const override { return sqlite3_column_int64(m_stmt.get(), column); }
  double number(int column) const override { return sqlite3_column_double(m_stmt.get(), column); }
  QByteArrayView utf8(int column) const override {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt.get(), column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt.get(), column)) : QByteArrayView();
  }
  QDateTime dateTime(int column) const override {
    if (isNull(column))
      return {};
    return dateTimeFromEngineText(utf8(column));
  }

private:
  void bind(int position, const QVariant& value) {
    int rc = SQLITE_OK;
    switch (value.isNull() ? int(QMetaType::UnknownType) : value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: rc = sqlite3_bind_int64(m_stmt.get(), position, value.toLongLong()); break;
    case QMetaType::Double: rc = sqlite3_bind_double(m_stmt.get(), position, value.toDouble()); break;
    case QMetaType::UnknownType: rc = sqlite3_bind_null(m_stmt.get(), position); break;
    default: {
      // As the Qt driver binds: a null text is NULL.
      const QString text = value.toString();
      if (text.isNull()) {
        rc = sqlite3_bind_null(m_stmt.get(), position);
      } else {
        const QByteArray utf8 = text.toUtf8();
        rc = sqlite3_bind_text(m_stmt.get(), position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
      }
    }
    }
    if (rc != SQLITE_OK)
      failHere();
  }

  [[noreturn]] void failHere() const {
    const QSqlError error(QStringLiteral("Unable to execute statement"), QString::fromUtf8(sqlite3_errmsg(m_engine)),
                          QSqlError::StatementError, QString::number(sqlite3_extended_errcode(m_engine)));
    fail(engineError(m_dialect, error));
  }

  struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };

  const SqliteDialect& m_dialect;
  sqlite3* m_engine;
  std::unique_ptr<sqlite3_stmt, Finalize> m_stmt;
};

} // namespace

std::unique_ptr<RowCursor> SqliteDialect::openCursor(const QSqlDatabase& connection, const QString& sql,
                                                     const QVariantList& values) const {
  auto* engine = static_cast<sqlite3*>(engineHandle(connection, "sqlite3*"));
  if (!engine)
    return nullptr;
  return std::make_unique<SqliteCursor>(*this, engine, sql, values);
}

void SqliteDialect::prepareConnection(QSqlDatabase& connection) const {
  registerSqliteFunctions(connection);
  QSqlQuery query(connection);
  // WAL lets a reader and a writer work at once (two copies of the program on a
  // shared folder); foreign keys stay off because directory rows are deleted
  // without touching the orders that name them.
  for (const char* pragma : {"PRAGMA foreign_keys=OFF", "PRAGMA journal_mode=WAL"}) {
    if (!query.exec(QLatin1String(pragma)))
      fail(engineError(*this, query.lastError()));
  }
}

EngineFailure SqliteDialect::classify(const QSqlError& error) const {
  bool numeric = false;
  // The primary result code is the low byte of an extended one.
  const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
  if (!numeric)
    return EngineFailure::Other;
  switch (code) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED: return EngineFailure::Busy;
  case SQLITE_FULL: return EngineFailure::DiskFull;
  case SQLITE_READONLY:
  case SQLITE_PERM:
  case SQLITE_AUTH: return EngineFailure::ReadOnly;
  case SQLITE_CORRUPT:
  case SQLITE_NOTADB: return EngineFailure::Damaged;
  // A file on a shared folder whose server went away fails to open or to
  // read and write; locally these mean a removed disk or a vanished folder.
  case SQLITE_CANTOPEN:
  case SQLITE_IOERR:
  case SQLITE_PROTOCOL: return EngineFailure::Unreachable;
  default: return EngineFailure::Other;
  }
}

QString SqliteDialect::formatDateTime(const QDateTime& value) {
  return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant SqliteDialect::toEngine(const QVariant& value) const {
  switch (value.metaType().id()) {
  case QMetaType::QDateTime:
    return value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(formatDateTime(value.toDateTime()));
  case QMetaType::QDate:
    return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(formatDateTime(value.toDate().startOfDay()));
  case QMetaType::Bool: return value.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(value.toBool() ? 1 : 0);
  default: return value;
  }
}

} // namespace vh
