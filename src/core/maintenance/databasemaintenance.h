#pragma once

#include "core/app/config.h"
#include "core/common/result.h"
#include "core/maintenance/backupfolder.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace vh {

class Database;
class SqliteFile;

// Runs work away from the GUI thread and returns once it is done, while the
// caller shows that the program is busy. Tests may run the work in place.
using RunInBackground = std::function<void(const std::function<void()>& work)>;

// Sizes of the database file (or the server database) around a compaction, in bytes.
struct CompactionOutcome final {
  qint64 before = 0;
  qint64 after = 0;
};

// The commands that work on the open database as a whole. For the embedded
// file they copy and replace the file itself; a server database answers them
// its own way: the server compacts, and its own tools make the copies.
class DatabaseMaintenance final {
public:
  DatabaseMaintenance(Database& db, const BackupSettings& backups);

  // The file the program works on, or the server database's address.
  QString location() const;
  // Why the program makes no backups of a server database.
  static QString serverBackupsText();
  BackupFolder backups() const;

  // On a server, runs VACUUM (ANALYZE) on the database. For a file:
  // writes a compacted copy beside the file, checks and flushes it, then puts
  // it in the file's place in one rename. On any failure the file stays as it
  // was and no copy is left behind. Refused while another program has the
  // file open. The connection is open again afterwards in every case.
  Result<CompactionOutcome> compact(const RunInBackground& run);
  // Writes a backup of the open database now; returns the new file. A
  // damaged database is not copied (see BackupFolder::create).
  Result<QString> backUp(const RunInBackground& run, const QDateTime& now,
                         std::optional<DamagedDatabase>* damaged = nullptr);
  // Puts the content of a backup of this database in its place, the way
  // compaction puts its copy, after saving the current content as a new
  // backup (returned), so that restoring loses nothing; a damaged database
  // is kept as it is beside the backups instead.
  Result<QString> restore(const QString& backup, const RunInBackground& run, const QDateTime& now);

private:
  Result<CompactionOutcome> compactOnServer(const RunInBackground& run);
  // Closes the program's connection and runs work on the file taken for one
  // connection alone; the caller opens the connection again.
  Result<void> runOnFileAlone(const RunInBackground& run, const std::function<Result<void>(SqliteFile&)>& work);
  Result<void> reopen();
  // A checked copy of source's content beside the database file.
  Result<QString> writeCheckedCopy(SqliteFile& source) const;
  // Puts the copy in the file's place; a copy that cannot take it is removed.
  Result<void> putInPlace(SqliteFile& file, const QString& copy) const;

  Database& m_db;
  BackupSettings m_backups;
};

} // namespace vh
