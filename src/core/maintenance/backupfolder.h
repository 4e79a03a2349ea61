#pragma once

#include "core/app/config.h"
#include "core/common/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

class SqliteFile;

// A database that failed the engine's check when a backup was due: what the
// engine found, and the newest backup that passes the check, to restore from.
struct DamagedDatabase final {
  QString finding;
  std::optional<QString> goodBackup;
};

// The backups of one database file: checked copies in the backup folder,
// named after the file and the moment they were made
// ("Verholm_2026-12-11_09-30-15.db"). The newest ones are kept, the oldest
// beyond the number kept are removed. Works on files only, from any thread.
class BackupFolder final {
public:
  BackupFolder(const QString& databasePath, const BackupSettings& settings);

  QString path() const { return m_folder; }
  // The backups present, newest first.
  QStringList list() const;
  // True when no backup of the day is there yet.
  bool isDue(const QDate& day) const;
  // The moment a file that looks like a backup was made, by the name a
  // backup gets (of this database or another), else by the file's time when
  // it lies in this backup folder or in another folder of that name (a copy
  // of the folder); nothing for any other file.
  std::optional<QDateTime> timeOf(const QString& file) const;

  // Checks the database as it is now (the program's connection may stay
  // open), copies it, checks the copy, and only then gives it a backup's name
  // and removes the oldest backups beyond the number kept. A database that
  // fails the check is not copied and nothing is removed: the error says so,
  // and damaged (when given) learns the finding and the newest good backup.
  // Returns the new file.
  Result<QString> create(const QDateTime& now, std::optional<DamagedDatabase>* damaged = nullptr) const;
  // The same from a connection already open on the database.
  Result<QString> createFrom(SqliteFile& database, const QDateTime& now,
                             std::optional<DamagedDatabase>* damaged = nullptr) const;
  // The backup of the day: made at the first start of a day (by the clock),
  // nothing when the day has one already.
  Result<std::optional<QString>> createDaily(std::optional<DamagedDatabase>* damaged = nullptr) const;
  // Keeps every page of a damaged database as it is, in the backup folder
  // under a name no rotation removes ("Verholm_2026-12-11_09-30-15_поврежден.db").
  Result<QString> keepDamaged(SqliteFile& database, const QDateTime& now) const;
  // The newest backup that passes the engine's quick check.
  std::optional<QString> newestGood() const;

private:
  QString fileNameFor(const QDateTime& moment, const QString& mark = {}) const;
  std::optional<QDateTime> timeOfName(const QString& name) const;
  // Why no backup was made, with the folder it was meant for.
  Error notMade(const Error& reason) const;
  void removeLeftovers() const;
  // Keeps made, which passed the check, whatever the clock said, and the
  // newest others up to the number kept.
  void removeOldest(const QString& made) const;

  QString m_database;
  QString m_baseName;
  QString m_folder;
  int m_keep;
};

} // namespace vh
