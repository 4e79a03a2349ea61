#pragma once

#include "core/db/dialect.h"

namespace vh {

// The embedded SQLite file. Dates are stored as ISO-8601 text with a blank
// between date and time, the form SQLite's own date functions and defaults use,
// so that text comparison orders them chronologically.
class SqliteDialect final : public Dialect {
public:
  QString driverName() const override { return QStringLiteral("QSQLITE"); }
  bool isServer() const override { return false; }
  QString tableNamesQuery() const override {
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'");
  }
  QString migrationsFolder() const override { return QStringLiteral(":/schema/sqlite"); }
  QString beginWriteTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
  void prepareConnection(QSqlDatabase& connection) const override;
  QVariant toEngine(const QVariant& value) const override;
  // A write transaction holds the whole file from its start.
  QString lockRowsForUpdate() const override { return {}; }
  QString changeVersionQuery() const override { return QStringLiteral("PRAGMA data_version"); }
  bool streamsRows() const override { return true; }
  bool insertReturnsId() const override { return false; }
  QString minorUnits(const QString& amount) const override {
    return QStringLiteral("CAST(ROUND((%1)*100) AS INTEGER)").arg(amount);
  }
  QString monthOf(const QString& dateTime) const override { return QStringLiteral("substr(%1, 1, 7)").arg(dateTime); }
  EngineFailure classify(const QSqlError& error) const override;
  std::unique_ptr<RowCursor> openCursor(const QSqlDatabase& connection, const QString& sql,
                                        const QVariantList& values) const override;

  static QString formatDateTime(const QDateTime& value);
};

} // namespace vh
