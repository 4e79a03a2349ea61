#pragma once

#include "core/app/config.h"
#include "core/common/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vh {

class SqliteFile;

// The backups of one database file: consistent copies in the backup folder,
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
  // The moment a backup of this folder was made; nothing for any other file.
  std::optional<QDateTime> timeOf(const QString& file) const;

  // Copies the database as it is now (the program's connection may stay open)
  // and removes the oldest backups beyond the number kept. Returns the new file.
  Result<QString> create(const QDateTime& now) const;
  // The same from a connection already open on the database.
  Result<QString> createFrom(SqliteFile& database, const QDateTime& now) const;
  // The backup of the day: made at the first start of a day (by the clock),
  // nothing when the day has one already.
  Result<std::optional<QString>> createDaily() const;

private:
  QString fileNameFor(const QDateTime& moment) const;
  std::optional<QDateTime> timeOfName(const QString& name) const;
  void removeLeftovers() const;
  void removeOldest() const;

  QString m_database;
  QString m_baseName;
  QString m_folder;
  int m_keep;
};

} // namespace vh
