#include "core/db/schemainfo.h"

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vh {

namespace {

const QString kApplicationMark = QStringLiteral("Verholm");

QSqlQuery run(const QSqlDatabase& connection, const Dialect& dialect, const QString& sql) {
  QSqlQuery query(connection);
  if (!query.exec(sql))
    fail(engineError(dialect, query.lastError()));
  return query;
}

} // namespace

QStringList readTableNames(const QSqlDatabase& connection, const Dialect& dialect) {
  QSqlQuery query = run(connection, dialect, dialect.tableNamesQuery());
  QStringList tables;
  while (query.next())
    tables.append(query.value(0).toString());
  return tables;
}

SchemaInfo readSchemaInfo(const QSqlDatabase& connection, const Dialect& dialect) {
  QSqlQuery query = run(connection, dialect, QStringLiteral("SELECT key, value FROM schema_info"));
  SchemaInfo info;
  while (query.next()) {
    if (query.value(0).toString() == u"application")
      info.ours = query.value(1).toString() == kApplicationMark;
    else if (query.value(0).toString() == u"version")
      info.version = query.value(1).toInt();
  }
  return info;
}

QString notOursText(const QString& location, bool server) {
  return (server ? QStringLiteral("База данных %1 не является базой данных программы Verholm.")
                 : QStringLiteral("Файл «%1» не является базой данных программы Verholm."))
      .arg(location);
}

QString newerSchemaText(const QString& location, bool server, int version) {
  return QStringLiteral("База данных %1 создана более новой версией программы Verholm "
                        "(версия схемы %2, эта версия программы знает схемы до %3). Обновите программу.")
      .arg(server ? location : QStringLiteral("«%1»").arg(location))
      .arg(version)
      .arg(Database::currentSchemaVersion());
}

} // namespace vh
