#include "core/maintenance/sqlitefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vh {

namespace {

// How long an exclusive open waits for another program's statement to end.
// An idle copy of the program keeps its connection open for good, so waiting
// longer would not help.
constexpr int kExclusiveWaitMs = 2000;
constexpr int kSharedWaitMs = 8000;

QString busyText(const QString& path) {
  return QStringLiteral("Файл базы данных «%1» занят: с ним работает другая копия программы (на этом или "
                        "другом компьютере). Закройте ее и повторите команду.")
      .arg(QDir::toNativeSeparators(path));
}

#ifdef Q_OS_WIN
// Flushes a file to the disk. A folder needs no flush: a rename written
// through lasts once it returns.
bool sync(const QString& path) {
  if (QFileInfo(path).isDir())
    return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite))
    return false;
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())));
}

// A failure of the file system in Russian, the system's own words as the detail.
Error systemError() {
  const DWORD code = GetLastError();
  const QString system = qt_error_string(int(code));
  switch (code) {
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL: return Error{QStringLiteral("на диске закончилось место"), system};
  case ERROR_ACCESS_DENIED:
  case ERROR_WRITE_PROTECT: return Error{QStringLiteral("нет права на запись в файл или папку"), system};
  default: return Error{QStringLiteral("ошибка файловой системы: %1").arg(system)};
  }
}

bool moveFile(const QString& from, const QString& to, DWORD flags) {
  return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                     reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                     flags | MOVEFILE_WRITE_THROUGH);
}
#else
// Flushes a file or a folder (the names in it) to the disk.
bool sync(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const int saved = errno;
  if (fd >= 0)
    ::close(fd);
  errno = saved;
  return synced;
}

// A failure of the file system in Russian, the system's own words as the detail.
Error systemError() {
  const int code = errno;
  const QString system = QString::fromLocal8Bit(std::strerror(code));
  switch (code) {
  case ENOSPC: return Error{QStringLiteral("на диске закончилось место"), system};
  case EACCES:
  case EPERM:
  case EROFS: return Error{QStringLiteral("нет права на запись в файл или папку"), system};
  default: return Error{QStringLiteral("ошибка файловой системы: %1").arg(system)};
  }
}
#endif

Error existsError(const QString& target) {
  return Error{QStringLiteral("файл «%1» уже существует").arg(QDir::toNativeSeparators(target))};
}

} // namespace

SqliteFile::SqliteFile(sqlite3* handle, QString path) : m_handle(handle), m_path(std::move(path)) {}

SqliteFile::~SqliteFile() {
  close();
}

void SqliteFile::close() {
  sqlite3_close_v2(m_handle);
  m_handle = nullptr;
}

Result<std::unique_ptr<SqliteFile>> SqliteFile::open(const QString& path, Access access) {
  if (!QFileInfo(path).isFile())
    return Error{QStringLiteral("Не найден файл «%1».").arg(QDir::toNativeSeparators(path))};
  sqlite3* handle = nullptr;
  const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  // SQLite takes UTF-8 names everywhere, also on Windows.
  const int opened = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
  std::unique_ptr<SqliteFile> file(new SqliteFile(handle, path));
  if (opened != SQLITE_OK)
    return file->engineError(opened);
  sqlite3_busy_timeout(handle, access == Access::Exclusive ? kExclusiveWaitMs : kSharedWaitMs);
  if (access == Access::Exclusive) {
    // The lock is taken by the first read and then kept until the connection closes.
    if (const auto mode = file->run("PRAGMA locking_mode=EXCLUSIVE"); !mode)
      return mode.error();
    const int read = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (read != SQLITE_OK)
      return file->engineError(read);
  }
  return file;
}

Error SqliteFile::engineError(int code) const {
  const QString engine = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("out of memory");
  const auto said = [&engine](const QString& text) { return Error{text, engine}; };
  switch (code & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED: return said(busyText(m_path));
  case SQLITE_FULL: return said(QStringLiteral("на диске закончилось место"));
  case SQLITE_READONLY:
  case SQLITE_PERM:
  case SQLITE_AUTH: return said(QStringLiteral("нет права на запись в файл или папку"));
  case SQLITE_CANTOPEN: return said(QStringLiteral("файл не открывается: его нет или к нему нет доступа"));
  case SQLITE_IOERR: return said(QStringLiteral("ошибка чтения или записи на диске"));
  case SQLITE_CORRUPT:
  case SQLITE_NOTADB: return said(QStringLiteral("файл базы данных поврежден"));
  case SQLITE_NOMEM: return said(QStringLiteral("не хватает памяти"));
  default: return said(QStringLiteral("ошибка базы данных: %1").arg(engine));
  }
}

Result<void> SqliteFile::run(const char* sql, const QString& parameter) {
  sqlite3_stmt* statement = nullptr;
  if (const int prepared = sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr); prepared != SQLITE_OK)
    return engineError(prepared);
  if (!parameter.isNull()) {
    const QByteArray text = parameter.toUtf8();
    sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  }
  int step = sqlite3_step(statement);
  while (step == SQLITE_ROW)
    step = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE)
    return engineError(step);
  return {};
}

Result<void> SqliteFile::copyTo(const QString& target) {
  return run("VACUUM INTO ?1", target);
}

Result<void> SqliteFile::copyPagesTo(const QString& target) {
  if (QFileInfo::exists(target))
    return Error{QStringLiteral("файл «%1» уже существует").arg(QDir::toNativeSeparators(target))};
  sqlite3* handle = nullptr;
  const int opened = sqlite3_open_v2(target.toUtf8().constData(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  const SqliteFile copy(handle, target);
  if (opened != SQLITE_OK)
    return copy.engineError(opened);
  sqlite3_backup* backup = sqlite3_backup_init(handle, "main", m_handle, "main");
  if (!backup)
    return copy.engineError(sqlite3_errcode(handle));
  int code = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (code == SQLITE_DONE)
    code = finished;
  if (code == SQLITE_OK)
    return {};
  // Either side may have failed: the code tells what happened, not where.
  Error failed = engineError(code);
  failed.detail = QString::fromUtf8(sqlite3_errstr(code));
  return failed;
}

Result<std::optional<QString>> SqliteFile::findDamage(const char* pragma) {
  const auto unreadable = [](int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; };
  sqlite3_stmt* statement = nullptr;
  if (const int prepared = sqlite3_prepare_v2(m_handle, pragma, -1, &statement, nullptr); prepared != SQLITE_OK) {
    if (unreadable(prepared))
      return std::optional<QString>(engineError(prepared).detail);
    return engineError(prepared);
  }
  const int step = sqlite3_step(statement);
  QString first;
  if (step == SQLITE_ROW)
    first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  const Error failed = step == SQLITE_ROW ? Error() : engineError(step);
  sqlite3_finalize(statement);
  // A page the check cannot even read is a finding too.
  if (unreadable(step))
    return std::optional<QString>(failed.detail);
  if (step != SQLITE_ROW)
    return failed;
  return first == u"ok" ? std::optional<QString>() : std::optional<QString>(first);
}

Result<void> SqliteFile::checkIntegrity() {
  const auto damage = findDamage("PRAGMA integrity_check");
  if (!damage)
    return damage.error();
  if (*damage)
    return Error{**damage};
  return {};
}

Result<std::optional<QString>> SqliteFile::quickCheck() {
  return findDamage("PRAGMA quick_check");
}

Result<void> SqliteFile::leaveWriteAheadLog() {
  return run("PRAGMA journal_mode=DELETE");
}

Result<void> SqliteFile::moveInPlace(const QString& copy, const QString& target) {
  if (!sync(copy))
    return systemError();
#ifdef Q_OS_WIN
  // Windows replaces a file by a rename only when asked to.
  if (!moveFile(copy, target, MOVEFILE_REPLACE_EXISTING))
    return systemError();
#else
  if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
    return systemError();
  // The rename itself lasts only once the folder is flushed.
  if (!sync(QFileInfo(target).absolutePath()))
    return systemError();
#endif
  return {};
}

Result<void> SqliteFile::moveToNewName(const QString& copy, const QString& target) {
  if (!sync(copy))
    return systemError();
    // Never over a file that appeared meanwhile.
#ifdef Q_OS_WIN
  if (!moveFile(copy, target, 0)) {
    const DWORD code = GetLastError();
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? existsError(target) : systemError();
  }
#else
  if (::link(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0) {
    if (errno == EEXIST)
      return existsError(target);
    // A file system without hard links: a rename after a last look.
    if (QFileInfo::exists(target))
      return existsError(target);
    if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
      return systemError();
  } else {
    ::unlink(QFile::encodeName(copy).constData());
  }
  if (!sync(QFileInfo(target).absolutePath()))
    return systemError();
#endif
  return {};
}

bool SqliteFile::beingWritten(const QString& path) {
  sqlite3* handle = nullptr;
  const int opened =
      sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The write lock is asked for once, without waiting; closing gives it back.
  const int taken = opened == SQLITE_OK ? sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : opened;
  sqlite3_close_v2(handle);
  return (taken & 0xff) == SQLITE_BUSY || (taken & 0xff) == SQLITE_LOCKED;
}

QString SqliteFile::freshNameBeside(const QString& path, const QString& suffix) {
  const QFileInfo info(path);
  for (;;) {
    const QString name = QStringLiteral("%1/.%2.%3%4")
                             .arg(info.absolutePath(), info.fileName())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                             .arg(suffix);
    if (!QFileInfo::exists(name))
      return name;
  }
}

} // namespace vh
