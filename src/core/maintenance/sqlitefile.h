#pragma once

#include "core/common/result.h"

#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

namespace vh {

// A connection of its own to a database file, for work on the file itself
// (copies, checks, exclusive use) on any thread. It speaks to the engine
// directly, so that a file held by another program is told apart from every
// other failure.
class SqliteFile final {
public:
  enum class Access {
    // Reads a file nobody writes to (a backup).
    ReadOnly,
    // Reads a live database beside the program's own connection.
    Shared,
    // Takes the file for this connection alone; refused while any other
    // connection, of this or another running program, has it open.
    Exclusive,
  };

  static Result<std::unique_ptr<SqliteFile>> open(const QString& path, Access access);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Writes a consistent, compacted copy of the whole database to target,
  // which must not exist yet.
  Result<void> copyTo(const QString& target);
  // Writes a copy of every page as it is to target, which must not exist yet:
  // unlike copyTo it reads no table, so a damaged database is copied too.
  Result<void> copyPagesTo(const QString& target);
  // The engine's full consistency check; the error carries its first finding.
  Result<void> checkIntegrity();
  // The engine's quicker check (PRAGMA quick_check): nothing when the file
  // is sound, else the engine's first finding. An error only when the check
  // itself could not run (the file busy or unreadable).
  Result<std::optional<QString>> quickCheck();
  // Ends write-ahead logging, folding the log into the file, so that closing
  // leaves no log behind that could be taken for a log of a file put in this
  // one's place.
  Result<void> leaveWriteAheadLog();
  // Ends the connection and its lock; nothing else may be asked of it then.
  void close();

  // Puts a finished copy in target's place in one step (a rename in the same
  // folder), flushed to the disk first: target is either the old file or the
  // whole copy, never a mix, even after a power cut.
  static Result<void> moveInPlace(const QString& copy, const QString& target);
  // Gives a finished copy the name target, which no file may have, flushed
  // to the disk first like moveInPlace.
  static Result<void> moveToNewName(const QString& copy, const QString& target);
  // A name for a new file in path's folder, beside it, that no file has yet.
  static QString freshNameBeside(const QString& path, const QString& suffix);
  // Whether a connection, of this or another program, is writing to the
  // database file now (holds its write lock).
  static bool beingWritten(const QString& path);

private:
  SqliteFile(sqlite3* handle, QString path);
  Result<void> run(const char* sql, const QString& parameter = QString());
  Result<std::optional<QString>> findDamage(const char* pragma);
  // The failure of the last call in Russian, the engine's own words as the detail.
  Error engineError(int code) const;

  sqlite3* m_handle;
  QString m_path;
};

} // namespace vh
