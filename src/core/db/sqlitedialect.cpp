#include "core/db/sqlitedialect.h"

#include "core/common/result.h"
#include "core/db/sqlitefunctions.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace vh {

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
