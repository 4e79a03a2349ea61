#include "core/db/reads.h"

#include "core/common/result.h"
#include "core/db/statement.h"

namespace vh {

namespace {
void bindAll(Statement& statement, const QVariantMap& values) {
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    statement.bind(it.key(), it.value());
}
} // namespace

QStringList readTexts(Database& db, const QString& sql, const QVariantMap& values) {
  Statement q(db, sql);
  bindAll(q, values);
  q.exec();
  QStringList out;
  while (q.next())
    out.append(q.value(0).toString());
  return out;
}

std::optional<QVariant> readValue(Database& db, const QString& sql, const QVariantMap& values) {
  Statement q(db, sql);
  bindAll(q, values);
  if (!q.first())
    return std::nullopt;
  return q.value(0);
}

QHash<qint64, Money> readAmountsByKey(Database& db, const QString& sql, const QVariantMap& values) {
  Statement q(db, sql);
  bindAll(q, values);
  q.exec();
  QHash<qint64, Money> out;
  while (q.next()) {
    const qint64 key = q.value(0).toLongLong();
    if (!out.contains(key))
      out.insert(key, Money::fromNumber(q.value(1).toDouble()));
  }
  return out;
}

void requireRow(Database& db, const QString& table, qint64 id, const QString& refusal) {
  if (!readValue(db, QStringLiteral("SELECT ID FROM %1 WHERE ID=:id").arg(table), {{QStringLiteral("id"), id}}))
    fail(refusal);
}

std::optional<qint64> idByName(Database& db, const QString& table, const QString& column, const QString& name) {
  const auto id = readValue(db, QStringLiteral("SELECT ID FROM %1 WHERE %2=:name ORDER BY ID").arg(table, column),
                            {{QStringLiteral("name"), name}});
  if (!id)
    return std::nullopt;
  return id->toLongLong();
}

} // namespace vh
