#include "core/db/migrations.h"

#include "core/common/result.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/sqlitedialect.h"
#include "core/db/statement.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace vh {

namespace {

// A file's trigger has a body of statements, each ending in a semicolon:
// the trigger itself ends only with the END of its body.
bool insideTriggerBody(const QString& statement) {
  static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\b.*\\bBEGIN\\b"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression end(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
  return trigger.match(statement).hasMatch() && !end.match(statement).hasMatch();
}

} // namespace

QStringList splitSqlScript(const QString& script) {
  QStringList out;
  QString current;
  QChar quote;
  bool lineComment = false;
  bool dollarQuoted = false; // a server function's body between $$ and $$
  for (qsizetype i = 0; i < script.size(); ++i) {
    const QChar c = script.at(i);
    if (lineComment) {
      if (c == u'\n')
        lineComment = false;
      continue;
    }
    if (quote.isNull() && c == u'$' && i + 1 < script.size() && script.at(i + 1) == u'$') {
      dollarQuoted = !dollarQuoted;
      current += QStringLiteral("$$");
      ++i;
      continue;
    }
    if (dollarQuoted) {
      current += c;
      continue;
    }
    if (!quote.isNull()) {
      current += c;
      if (c == quote)
        quote = QChar();
      continue;
    }
    if (c == u'-' && i + 1 < script.size() && script.at(i + 1) == u'-') {
      lineComment = true;
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
      current += c;
      continue;
    }
    if (c == u';') {
      if (insideTriggerBody(current)) {
        current += c;
        continue;
      }
      if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.trimmed().isEmpty())
    out.append(current.trimmed());
  return out;
}

QList<Migration> loadMigrations(const QString& folder) {
  static const QRegularExpression pattern(QStringLiteral("^(\\d+)_.*\\.sql$"));
  QList<Migration> out;
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const auto match = pattern.match(file);
    if (!match.hasMatch())
      continue;
    QFile f(folder + u'/' + file);
    if (!f.open(QIODevice::ReadOnly))
      fail(QStringLiteral("Не удается прочитать сценарий базы данных %1.").arg(file));
    out.append({match.captured(1).toInt(), file, splitSqlScript(QString::fromUtf8(f.readAll()))});
  }
  std::sort(out.begin(), out.end(), [](const Migration& a, const Migration& b) { return a.version < b.version; });
  return out;
}

int Database::currentSchemaVersion() {
  const QList<Migration> migrations = loadMigrations(SqliteDialect().migrationsFolder());
  return migrations.isEmpty() ? 0 : migrations.last().version;
}

void runMigrations(Database& db) {
  const int from = db.schemaVersion();
  const QList<Migration> migrations = loadMigrations(db.dialect().migrationsFolder());
  if (migrations.isEmpty() || migrations.last().version <= from)
    return;
  Transaction transaction(db);
  for (const Migration& migration : migrations) {
    if (migration.version <= from)
      continue;
    for (const QString& sql : migration.statements)
      db.execRaw(sql);
    db.execRaw(QStringLiteral("DELETE FROM schema_info WHERE key='version'"));
    Statement version(db, QStringLiteral("INSERT INTO schema_info (key, value) VALUES ('version', :value)"));
    version.bind(QStringLiteral("value"), QString::number(migration.version));
    version.exec();
  }
  transaction.commit();
}

} // namespace vh
