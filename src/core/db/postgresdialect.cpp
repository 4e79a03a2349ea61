#include "core/db/postgresdialect.h"

#include "core/common/result.h"
#include "core/db/sqlitedialect.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

namespace vh {

void PostgresDialect::prepareConnection(QSqlDatabase& connection) const {
  QSqlQuery query(connection);
  // A row another user keeps locked is waited for as long as a file's busy
  // time-out, then refused with the busy message; notices are not for users.
  for (const char* setting : {"SET lock_timeout = '8s'", "SET client_min_messages = warning"}) {
    if (!query.exec(QLatin1String(setting)))
      fail(engineError(*this, query.lastError()));
  }
  // The moments the server stamps (an order's creation, a journal entry) are
  // in the workplace's local time, as a file's are; a zone the server does
  // not know leaves its own.
  QSqlQuery zone(connection);
  zone.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"));
  zone.addBindValue(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
  zone.exec();
}

EngineFailure PostgresDialect::classify(const QSqlError& error) const {
  const QString state = error.nativeErrorCode();
  if (state == u"40001" || state == u"40P01" || state == u"55P03" || state == u"57014")
    return EngineFailure::Busy;
  if (state == u"53100")
    return EngineFailure::DiskFull;
  if (state == u"42501" || state == u"25006")
    return EngineFailure::ReadOnly;
  if (state == u"XX001" || state == u"XX002")
    return EngineFailure::Damaged;
  if (state.startsWith(u"08") || state.startsWith(u"57P"))
    return EngineFailure::Unreachable;
  // A connection that broke off reports no state, only the library's words.
  const QString text = error.text();
  if (state.isEmpty() && (text.contains(QLatin1String("connection")) || text.contains(QLatin1String("server"))))
    return EngineFailure::Unreachable;
  return EngineFailure::Other;
}

QVariant PostgresDialect::toEngine(const QVariant& value) const {
  // The driver would send a date and time as UTC with a zone; the columns hold
  // local time without one, so it goes as the plain text the column reads.
  switch (value.metaType().id()) {
  case QMetaType::QDateTime:
    return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(SqliteDialect::formatDateTime(value.toDateTime()));
  case QMetaType::QDate:
    return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(SqliteDialect::formatDateTime(value.toDate().startOfDay()));
  default: return value;
  }
}

} // namespace vh
