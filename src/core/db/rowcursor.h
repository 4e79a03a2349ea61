#pragma once

#include "core/common/money.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QVariantMap>

#include <memory>

namespace vh {

class Database;

// The rows of one read, column by position, without a QVariant per value:
// for the large reads (the register) where that work would outweigh the
// engine's own. Values are valid until next() moves on. Every failure throws
// Failure, as a Statement's do.
class RowCursor {
public:
  virtual ~RowCursor() = default;

  // Moves to the next row; false after the last.
  virtual bool next() = 0;
  virtual bool isNull(int column) const = 0;
  virtual qint64 integer(int column) const = 0;
  virtual double number(int column) const = 0;
  // An amount column, exactly as stored; a number is rounded to the minor unit
  // (see Money::fromNumber()).
  virtual Money money(int column) const { return Money::fromNumber(number(column)); }
  // The text in UTF-8; empty for NULL.
  virtual QByteArrayView utf8(int column) const = 0;
  virtual QDateTime dateTime(int column) const = 0;
};

// Runs a read with its named values bound, through the engine's own interface
// where the dialect has one, otherwise through a Statement.
std::unique_ptr<RowCursor> openRowCursor(Database& db, const QString& sql, const QVariantMap& values);
// The generic path alone, as engines without their own read it.
std::unique_ptr<RowCursor> openStatementCursor(Database& db, const QString& sql, const QVariantMap& values);

} // namespace vh
