#pragma once

#include "core/db/dialect.h"

namespace vh {

// A PostgreSQL server shared by the managers of an office. Dates are
// `timestamp` columns; Russian ordering comes from the ICU collation "ru" the
// schema creates, and a lock held too long by another user ends in a refusal
// the user can repeat, as the busy time-out does on a file.
class PostgresDialect final : public Dialect {
public:
  QString driverName() const override { return QStringLiteral("QPSQL"); }
  bool isServer() const override { return true; }
  QString tableNamesQuery() const override {
    return QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()");
  }
  QString migrationsFolder() const override { return QStringLiteral(":/schema/postgres"); }
  QString beginWriteTransaction() const override { return QStringLiteral("BEGIN"); }
  void prepareConnection(QSqlDatabase& connection) const override;
  QVariant toEngine(const QVariant& value) const override;
  QString lockRowsForUpdate() const override { return QStringLiteral(" FOR UPDATE"); }
  QString changeVersionQuery() const override { return QString(); }
  bool streamsRows() const override { return false; }
  bool insertReturnsId() const override { return true; }
  QString minorUnits(const QString& amount) const override {
    return QStringLiteral("CAST((%1)*100 AS BIGINT)").arg(amount);
  }
  QString monthOf(const QString& dateTime) const override {
    return QStringLiteral("to_char(%1, 'YYYY-MM')").arg(dateTime);
  }
  EngineFailure classify(const QSqlError& error) const override;
  std::unique_ptr<RowCursor> openCursor(const QSqlDatabase& connection, const QString& sql,
                                        const QVariantList& values) const override;
  bool numbersPlaceholders() const override { return true; }
  QString roleVerifier(const QSqlDatabase& connection, const QString& password) const override;
};

} // namespace vh
