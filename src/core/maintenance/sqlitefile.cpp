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
    return Error{file->engineText()};
  sqlite3_busy_timeout(handle, access == Access::Exclusive ? kExclusiveWaitMs : kSharedWaitMs);
  if (access == Access::Exclusive) {
    // The lock is taken by the first read and then kept until the connection closes.
    if (const auto mode = file->run("PRAGMA locking_mode=EXCLUSIVE"); !mode)
      return mode.error();
    const int read = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (read == SQLITE_BUSY || read == SQLITE_LOCKED)
      return Error{busyText(path)};
    if (read != SQLITE_OK)
      return Error{file->engineText()};
  }
  return file;
}

QString SqliteFile::engineText() const {
  return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("out of memory");
}

Result<void> SqliteFile::run(const char* sql, const QString& parameter) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK)
    return Error{engineText()};
  if (!parameter.isNull()) {
    const QByteArray text = parameter.toUtf8();
    sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  }
  int step = sqlite3_step(statement);
  while (step == SQLITE_ROW)
    step = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (step != SQLITE_DONE)
    return Error{step == SQLITE_BUSY ? busyText(m_path) : engineText()};
  return {};
}

Result<void> SqliteFile::copyTo(const QString& target) {
  return run("VACUUM INTO ?1", target);
}

Result<void> SqliteFile::checkIntegrity() {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_handle, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
    return Error{engineText()};
  QString finding;
  const int step = sqlite3_step(statement);
  if (step == SQLITE_ROW)
    finding = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  else
    finding = engineText();
  sqlite3_finalize(statement);
  if (finding != u"ok")
    return Error{finding};
  return {};
}

Result<void> SqliteFile::leaveWriteAheadLog() {
  return run("PRAGMA journal_mode=DELETE");
}

Result<void> SqliteFile::moveInPlace(const QString& copy, const QString& target) {
#ifdef Q_OS_WIN
  // Windows replaces a file by a rename only when asked to; written through,
  // the rename lasts once it returns.
  QFile file(copy);
  if (!file.open(QIODevice::ReadWrite))
    return Error{file.errorString()};
  if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
    return Error{qt_error_string(int(GetLastError()))};
  file.close();
  if (!MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(copy).utf16()),
                   reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return Error{qt_error_string(int(GetLastError()))};
  return {};
#else
  const auto systemError = [] { return Error{QString::fromLocal8Bit(std::strerror(errno))}; };
  const auto sync = [](const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int saved = errno;
    if (fd >= 0)
      ::close(fd);
    errno = saved;
    return synced;
  };
  if (!sync(copy))
    return systemError();
  if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
    return systemError();
  // The rename itself lasts once the folder is flushed.
  if (!sync(QFileInfo(target).absolutePath()))
    return systemError();
  return {};
#endif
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
