#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace vh {

class Dialect;

// What schema_info says of a database: whether this program made it, and
// the version of its schema.
struct SchemaInfo final {
  bool ours = false;
  int version = 0;
};

// The names of the tables in the connection's own schema. Throws Failure.
QStringList readTableNames(const QSqlDatabase& connection, const Dialect& dialect);
// The rows of schema_info, which the caller found among the tables. Throws Failure.
SchemaInfo readSchemaInfo(const QSqlDatabase& connection, const Dialect& dialect);

// The refusals of a database file (at a path) or a server database (at an
// address): one that is not this program's, and one that a newer build wrote.
QString notOursText(const QString& location, bool server);
QString newerSchemaText(const QString& location, bool server, int version);

} // namespace vh
