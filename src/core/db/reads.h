#pragma once

#include "core/common/money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace vh {

class Database;

// Small reads every area's repositories share. They throw Failure (call them
// inside attempt()).

// The first column of every row of a statement, as texts.
QStringList readTexts(Database& db, const QString& sql, const QVariantMap& values = {});
// The first column of the first row, or nothing when no row comes back.
std::optional<QVariant> readValue(Database& db, const QString& sql, const QVariantMap& values = {});
// Amounts by a key (an expense kind): the statement's first column is the
// key, its second the amount; where a key repeats, its first row counts.
QHash<qint64, Money> readAmountsByKey(Database& db, const QString& sql, const QVariantMap& values);
// Refuses with the text (throws Failure) when the table has no row of this
// ID: a row chosen in a list and deleted by another window meanwhile.
void requireRow(Database& db, const QString& table, qint64 id, const QString& refusal);
// The ID of the first row whose name column equals name exactly, or nothing.
// table and column are the program's own identifiers, never user input.
std::optional<qint64> idByName(Database& db, const QString& table, const QString& column, const QString& name);

} // namespace vh
