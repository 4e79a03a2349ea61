#include "core/db/databasecopy.h"

#include "core/common/wordforms.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/enginefailure.h"
#include "core/db/statement.h"
#include "core/maintenance/sqlitefile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace vh {

namespace {

// The tables of this program in a database, but the schema's own record,
// which the new target carries already. The names come from the engine's
// catalogue, never from a user.
QStringList tablesOf(Database& db) {
  const QString sql = db.isServer() ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                                                     "table_schema = current_schema() AND table_type = 'BASE TABLE' "
                                                     "ORDER BY table_name")
                                    : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                     "name NOT LIKE 'sqlite%' ORDER BY name");
  QStringList tables;
  Statement q(db, sql);
  q.exec();
  while (q.next()) {
    const QString name = q.value(0).toString();
    if (name.compare(QLatin1String("schema_info"), Qt::CaseInsensitive) != 0)
      tables.append(name);
  }
  // The change counters go last: the copy's own inserts raise them, and the
  // copy is to carry the source's.
  const auto counters = std::find_if(tables.begin(), tables.end(), [](const QString& name) {
    return name.compare(QStringLiteral("Изменения"), Qt::CaseInsensitive) == 0;
  });
  if (counters != tables.end())
    std::rotate(counters, counters + 1, tables.end());
  return tables;
}

qint64 countRows(Database& db, const QString& table) {
  Statement q(db, QStringLiteral("SELECT count(*) FROM %1").arg(table));
  return q.first() ? q.value(0).toLongLong() : 0;
}

// The column types of a table as the target engine reports them.
QSqlRecord columnsOf(Database& db, const QString& table) {
  QSqlQuery query(db.connection());
  if (!query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)))
    fail(engineError(db.dialect(), query.lastError()));
  return query.record();
}

// Copies one table's rows; the target's fixed rows of a new database go first,
// since the source has its own.
void copyTable(Database& source, Database& target, const QString& table) {
  Statement clear(target, QStringLiteral("DELETE FROM %1").arg(table));
  clear.exec();
  const QSqlRecord targetColumns = columnsOf(target, table);
  QSqlQuery rows(source.connection());
  rows.setForwardOnly(true);
  if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(table)))
    fail(engineError(source.dialect(), rows.lastError()));
  const QSqlRecord columns = rows.record();
  QStringList names, values;
  for (int i = 0; i < columns.count(); ++i) {
    names.append(columns.fieldName(i));
    values.append(QStringLiteral(":c%1").arg(i));
  }
  Statement insert(target,
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u", "), values.join(u", ")));
  while (rows.next()) {
    for (int i = 0; i < columns.count(); ++i) {
      const QString parameter = QStringLiteral("c%1").arg(i);
      const QVariant value = rows.value(i);
      if (value.isNull()) {
        insert.bindNull(parameter);
        continue;
      }
      // A file keeps yes/no as 0 or 1, a server as a boolean.
      const int type = targetColumns.field(names.at(i)).metaType().id();
      if (type == QMetaType::Bool && value.metaType().id() != QMetaType::Bool)
        insert.bind(parameter, value.toLongLong() != 0);
      else
        insert.bind(parameter, value);
    }
    insert.exec();
  }
  if (rows.lastError().isValid())
    fail(engineError(source.dialect(), rows.lastError()));
  // A server hands out new keys from a sequence that knows nothing of the
  // copied ones; a file takes the largest key in the table by itself.
  if (target.isServer() && targetColumns.contains(QStringLiteral("id"))) {
    Statement sequence(target, QStringLiteral("SELECT setval(pg_get_serial_sequence(:table, 'id'), max(ID)) FROM %1 "
                                              "HAVING max(ID) IS NOT NULL")
                                   .arg(table));
    sequence.bind(QStringLiteral("table"), table);
    sequence.first();
  }
}

QList<CopiedTable> copyRows(Database& source, Database& target, const std::function<void(const QString&)>& progress) {
  const QStringList tables = tablesOf(source);
  const QStringList targetTables = tablesOf(target);
  QList<CopiedTable> copied;
  for (const QString& table : tables) {
    if (!targetTables.contains(table, Qt::CaseInsensitive))
      fail(QStringLiteral("В новой базе данных нет таблицы %1.").arg(table));
    if (progress)
      progress(table);
    copyTable(source, target, table);
    copied.append({table, countRows(source, table), countRows(target, table)});
  }
  QStringList different;
  for (const CopiedTable& t : copied) {
    if (t.source != t.target)
      different.append(QStringLiteral("%1: %2 в источнике, %3 в копии")
                           .arg(t.table, counted(quint64(t.source), "строка", "строки", "строк"))
                           .arg(t.target));
  }
  if (!different.isEmpty())
    fail(Error{QStringLiteral("Копия не совпадает с источником по числу строк; база данных не скопирована."),
               different.join(u'\n')});
  return copied;
}

// The name a new file is written under until it is whole: hidden beside it,
// one per target, so that a retry finds what an interrupted copy left.
QString unfinishedName(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.absolutePath()).filePath(u'.' + info.fileName() + QStringLiteral(".part"));
}

// Fills a new database file under a temporary name in its folder and gives
// it its name only once the copy is whole: a copy that fails, or a program
// killed midway, never leaves a database that passes for the copy.
Result<void> copyToNewFile(const QString& to, const std::function<void(Database&)>& fill) {
  if (QFileInfo::exists(to))
    return Error{QStringLiteral("Файл «%1» уже существует. База данных не скопирована, существующий файл не изменен.")
                     .arg(QDir::toNativeSeparators(to))};
  const QString part = unfinishedName(to);
  if (QFileInfo::exists(part)) {
    if (SqliteFile::beingWritten(part))
      return Error{QStringLiteral("В файл «%1» сейчас копирует базу данных другая копия программы.")
                       .arg(QDir::toNativeSeparators(to))};
    Database::removeFiles(part); // left by a copy that was cut short
  }
  auto target = Database::createSqlite(part);
  if (!target)
    return target.error();
  Result<void> done = attempt([&] {
    Transaction transaction(**target);
    fill(**target);
    transaction.commit();
  });
  // Closed first: the last connection folds its log into the file.
  target.value().reset();
  if (done)
    done = SqliteFile::moveToNewName(part, to);
  if (!done) {
    Database::removeFiles(part);
    return done.error();
  }
  return {};
}

// Letters and digits no one misreads from a printed list.
QString randomPassword() {
  static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyzACDEFGHJKLMNPQRSTUVWXYZ23456789");
  QString out;
  for (int i = 0; i < 12; ++i)
    out.append(alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))));
  return out;
}

QList<FirstLogin> giveFirstPasswords(Database& target) {
  QList<std::pair<qint64, QString>> users;
  {
    Statement q(target, QStringLiteral("SELECT ID, Логин FROM Пользователи ORDER BY ID"));
    q.exec();
    while (q.next())
      users.append({q.integer(QStringLiteral("ID")), q.text(QStringLiteral("Логин"))});
  }
  // The column keeps the copied hash as it was: the server's trigger takes the
  // verifier on the line after it for the role.
  QList<FirstLogin> out;
  Statement update(target, QStringLiteral("UPDATE Пользователи SET Пароль=Пароль || :Проверка WHERE ID=:ID"));
  for (const auto& [id, login] : std::as_const(users)) {
    const QString password = randomPassword();
    update.bind(QStringLiteral("Проверка"), u'\n' + target.dialect().roleVerifier(target.connection(), password))
        .bind(QStringLiteral("ID"), id);
    update.exec();
    out.append({login, password});
  }
  return out;
}

} // namespace

Result<QList<CopiedTable>> copyDatabase(const QString& from, const QString& to,
                                        const std::function<void(const QString&)>& progress,
                                        QList<FirstLogin>* firstLogins) {
  if (from.trimmed() == to.trimmed() || (!Database::isServerAddress(from) && !Database::isServerAddress(to) &&
                                         QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath()))
    return Error{QStringLiteral("База данных не может быть скопирована сама в себя.")};
  auto source = Database::open(from);
  if (!source)
    return source.error();
  QList<CopiedTable> copied;
  const auto fill = [&](Database& target) { copied = copyRows(**source, target, progress); };
  if (Database::isServerAddress(to)) {
    QList<FirstLogin> logins;
    const auto target = Database::createPostgres(to, [&](Database& target) {
      fill(target);
      logins = giveFirstPasswords(target);
    });
    if (target && firstLogins)
      *firstLogins = logins;
    if (!target)
      return target.error();
    return copied;
  }
  if (const Result<void> written = copyToNewFile(to, fill); !written)
    return written.error();
  return copied;
}

} // namespace vh
