#include "core/maintenance/databasemaintenance.h"

#include "core/db/database.h"
#include "core/db/enginefailure.h"
#include "core/maintenance/sqlitefile.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace vh {

namespace {

// The file with its write-ahead log: what the database takes on the disk.
qint64 sizeOnDisk(const QString& path) {
  return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

} // namespace

DatabaseMaintenance::DatabaseMaintenance(Database& db, const BackupSettings& backups) : m_db(db), m_backups(backups) {}

QString DatabaseMaintenance::location() const {
  return m_db.path();
}

BackupFolder DatabaseMaintenance::backups() const {
  return BackupFolder(location(), m_backups);
}

Result<void> DatabaseMaintenance::runOnFileAlone(const RunInBackground& run,
                                                 const std::function<Result<void>(SqliteFile&)>& work) {
  if (m_db.inTransaction())
    return Error{QStringLiteral("База данных занята незавершенной операцией.")};
  const QString path = location();
  m_db.close();
  Result<void> result;
  run([&] {
    auto file = SqliteFile::open(path, SqliteFile::Access::Exclusive);
    result = file ? work(**file) : Result<void>(file.error());
  });
  return result;
}

Result<void> DatabaseMaintenance::reopen() {
  const Result<void> reopened = m_db.switchTo(location());
  if (!reopened)
    return Error{QStringLiteral("База данных не открылась снова: %1").arg(reopened.error().text),
                 reopened.error().detail};
  return {};
}

Result<QString> DatabaseMaintenance::writeCheckedCopy(SqliteFile& source) const {
  const QString copy = SqliteFile::freshNameBeside(location(), QStringLiteral(".tmp"));
  Result<void> written = source.copyTo(copy);
  if (!written) {
    Database::removeFiles(copy);
    return Error{QStringLiteral("Не удалось записать копию базы данных: %1").arg(written.error().text),
                 written.error().detail};
  }
  {
    auto opened = SqliteFile::open(copy, SqliteFile::Access::ReadOnly);
    written = opened ? (*opened)->checkIntegrity() : Result<void>(opened.error());
  }
  if (!written) {
    Database::removeFiles(copy);
    return Error{QStringLiteral("Копия базы данных не прошла проверку целостности: %1").arg(written.error().text),
                 written.error().detail};
  }
  return copy;
}

Result<void> DatabaseMaintenance::putInPlace(SqliteFile& file, const QString& copy) const {
  Result<void> moved = file.leaveWriteAheadLog();
#ifdef Q_OS_WIN
  // Windows renames nothing over an open file: the lock ends the moment
  // before, and a rename that another program's opening beats fails whole.
  if (moved)
    file.close();
#endif
  if (moved)
    moved = SqliteFile::moveInPlace(copy, location());
  if (!moved) {
    Database::removeFiles(copy);
    return Error{QStringLiteral("Копия не заняла место файла базы данных: %1").arg(moved.error().text),
                 moved.error().detail};
  }
  return {};
}

QString DatabaseMaintenance::serverBackupsText() {
  return QStringLiteral("База данных находится на сервере PostgreSQL. Резервные копии базы данных на сервере "
                        "делают средства самого сервера (например, pg_dump), их настраивает администратор сервера; "
                        "программа копий не делает.");
}

Result<CompactionOutcome> DatabaseMaintenance::compactOnServer(const RunInBackground& run) {
  CompactionOutcome outcome;
  const auto size = [](const QSqlDatabase& connection) {
    QSqlQuery query(connection);
    return query.exec(QStringLiteral("SELECT pg_database_size(current_database())")) && query.next()
               ? query.value(0).toLongLong()
               : 0;
  };
  Result<void> done;
  // The server compacts and recounts its tables itself, while the others
  // keep working; it cannot run inside a transaction. A connection serves
  // the thread that made it only: the work makes its own, and takes as long
  // as it needs.
  run([&] {
    done = m_db.runOnOwnConnection([&](QSqlDatabase& connection) {
      outcome.before = size(connection);
      QSqlQuery query(connection);
      if (!query.exec(QStringLiteral("VACUUM (ANALYZE)")))
        fail(engineError(m_db.dialect(), query.lastError()));
      outcome.after = size(connection);
    });
  });
  if (!done)
    return Error{QStringLiteral("База данных не сжата.\n%1").arg(done.error().text), done.error().detail};
  return outcome;
}

Result<CompactionOutcome> DatabaseMaintenance::compact(const RunInBackground& run) {
  if (m_db.isServer())
    return compactOnServer(run);
  CompactionOutcome outcome;
  outcome.before = sizeOnDisk(location());
  const Result<void> done = runOnFileAlone(run, [this](SqliteFile& file) -> Result<void> {
    const Result<QString> copy = writeCheckedCopy(file);
    if (!copy)
      return copy.error();
    return putInPlace(file, *copy);
  });
  const Result<void> reopened = reopen();
  if (!done)
    return Error{QStringLiteral("База данных не сжата, файл базы данных не изменен.\n%1").arg(done.error().text),
                 done.error().detail};
  if (!reopened)
    return reopened.error();
  outcome.after = sizeOnDisk(location());
  return outcome;
}

Result<QString> DatabaseMaintenance::backUp(const RunInBackground& run, const QDateTime& now,
                                            std::optional<DamagedDatabase>* damaged) {
  if (m_db.isServer())
    return Error{serverBackupsText()};
  std::optional<Result<QString>> made;
  const BackupFolder folder = backups();
  run([&] { made = folder.create(now, damaged); });
  return *made;
}

Result<QString> DatabaseMaintenance::restore(const QString& backup, const RunInBackground& run, const QDateTime& now) {
  if (m_db.isServer())
    return Error{serverBackupsText()};
  if (const Result<void> ours = Database::checkSqliteFile(backup); !ours)
    return ours.error();
  std::optional<Result<QString>> saved;
  const Result<void> done = runOnFileAlone(run, [&](SqliteFile& file) -> Result<void> {
    auto source = SqliteFile::open(backup, SqliteFile::Access::ReadOnly);
    if (!source)
      return source.error();
    // The backup is copied before the current content is saved: saving may
    // remove the oldest backups, the chosen one among them.
    const Result<QString> copy = writeCheckedCopy(**source);
    if (!copy)
      return copy.error();
    // Saving may remove the chosen backup as the oldest, and Windows removes no open file.
    source.value().reset();
    std::optional<DamagedDatabase> damaged;
    saved = backups().createFrom(file, now, &damaged);
    if (damaged)
      saved = backups().keepDamaged(file, now);
    if (!*saved) {
      Database::removeFiles(*copy);
      return saved->error();
    }
    return putInPlace(file, *copy);
  });
  const Result<void> reopened = reopen();
  if (!done)
    return Error{
        QStringLiteral("База данных не восстановлена, файл базы данных не изменен.\n%1").arg(done.error().text),
        done.error().detail};
  if (!reopened)
    return reopened.error();
  return **saved;
}

} // namespace vh
