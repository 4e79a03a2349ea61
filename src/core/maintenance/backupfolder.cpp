#include "core/maintenance/backupfolder.h"

#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/maintenance/sqlitefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace vh {

namespace {

const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString kPartSuffix = QStringLiteral(".part");
const QString kNotMade = QStringLiteral("Резервная копия базы данных не создана: %1.");
// A copy left half-written by a program that ended during a backup; younger
// ones may belong to another program backing up right now.
constexpr qint64 kLeftoverAgeSeconds = 3600;

// The moment in a backup's name: "_2026-12-11_09-30-15.db" after the
// database's name (whole), or at the end of any name (anywhere).
std::optional<QDateTime> stampOf(QStringView name, bool whole) {
  static const QRegularExpression stamp(QStringLiteral("_(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})\\.db$"));
  const QRegularExpressionMatch match = stamp.match(name);
  if (!match.hasMatch() || (whole ? match.capturedStart() != 0 : match.capturedStart() == 0))
    return std::nullopt;
  const QDateTime moment = QDateTime::fromString(match.captured(1), kStampFormat);
  if (!moment.isValid())
    return std::nullopt;
  return moment;
}

QString samePlace(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

BackupFolder::BackupFolder(const QString& databasePath, const BackupSettings& settings) :
    m_database(databasePath), m_baseName(QFileInfo(databasePath).completeBaseName()),
    m_keep(std::max(1, settings.keep)) {
  const QDir databaseFolder = QFileInfo(databasePath).absoluteDir();
  m_folder = QDir::cleanPath(databaseFolder.absoluteFilePath(settings.folder));
}

QString BackupFolder::fileNameFor(const QDateTime& moment, const QString& mark) const {
  return m_baseName + u'_' + moment.toString(kStampFormat) + mark + QStringLiteral(".db");
}

std::optional<QDateTime> BackupFolder::timeOfName(const QString& name) const {
  if (!name.startsWith(m_baseName))
    return std::nullopt;
  return stampOf(QStringView(name).mid(m_baseName.size()), true);
}

std::optional<QDateTime> BackupFolder::timeOf(const QString& file) const {
  const QFileInfo info(file);
  if (const auto named = stampOf(info.fileName(), false))
    return named;
  const QString folder = samePlace(info.absolutePath());
  if (folder == samePlace(m_folder) ||
      QFileInfo(folder).fileName().compare(QFileInfo(m_folder).fileName(), Qt::CaseInsensitive) == 0)
    return info.lastModified();
  return std::nullopt;
}

QStringList BackupFolder::list() const {
  QList<std::pair<QDateTime, QString>> found;
  const QStringList names = QDir(m_folder).entryList(QDir::Files);
  for (const QString& name : names) {
    if (const auto moment = timeOfName(name))
      found.append({*moment, QDir(m_folder).filePath(name)});
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList files;
  for (const auto& entry : std::as_const(found))
    files.append(entry.second);
  return files;
}

bool BackupFolder::isDue(const QDate& day) const {
  const QStringList files = list();
  return std::none_of(files.cbegin(), files.cend(),
                      [&](const QString& file) { return timeOfName(QFileInfo(file).fileName())->date() == day; });
}

Result<QString> BackupFolder::create(const QDateTime& now, std::optional<DamagedDatabase>* damaged) const {
  auto database = SqliteFile::open(m_database, SqliteFile::Access::Shared);
  if (!database)
    return notMade(database.error());
  return createFrom(**database, now, damaged);
}

Error BackupFolder::notMade(const Error& reason) const {
  QString text = reason.text;
  if (text.endsWith(u'.'))
    text.chop(1);
  return Error{kNotMade.arg(text) +
                   QStringLiteral("\nПапка резервных копий: «%1».").arg(QDir::toNativeSeparators(m_folder)),
               reason.detail};
}

Result<QString> BackupFolder::createFrom(SqliteFile& database, const QDateTime& now,
                                         std::optional<DamagedDatabase>* damaged) const {
  // A damaged database is never copied: its copies would push the good
  // backups out of the rotation one day after another.
  const Result<std::optional<QString>> damage = database.quickCheck();
  if (!damage)
    return notMade(damage.error());
  if (*damage) {
    if (damaged)
      *damaged = DamagedDatabase{**damage, newestGood()};
    return Error{kNotMade.arg(QStringLiteral("файл базы данных поврежден. Прежние резервные копии сохранены")),
                 **damage};
  }
  if (!QDir().mkpath(m_folder))
    return notMade(Error{QStringLiteral("не удалось создать папку")});
  removeLeftovers();

  // Written under another name first, so that a copy cut short or damaged
  // never passes for a backup.
  const QString target = QDir(m_folder).filePath(fileNameFor(now));
  const QString part = target + kPartSuffix;
  Database::removeFiles(part);
  Result<void> written = database.copyTo(part);
  if (written) {
    auto copy = SqliteFile::open(part, SqliteFile::Access::ReadOnly);
    const Result<std::optional<QString>> checked =
        copy ? (*copy)->quickCheck() : Result<std::optional<QString>>(copy.error());
    if (!checked)
      written = checked.error();
    else if (*checked)
      written = Error{QStringLiteral("копия не прошла проверку"), **checked};
  }
  if (written)
    written = SqliteFile::moveInPlace(part, target);
  if (!written) {
    Database::removeFiles(part);
    return notMade(written.error());
  }
  removeOldest(target);
  return target;
}

Result<std::optional<QString>> BackupFolder::createDaily(std::optional<DamagedDatabase>* damaged) const {
  const QDateTime now = Clock::now();
  if (!isDue(now.date()))
    return std::optional<QString>();
  const Result<QString> made = create(now, damaged);
  if (!made)
    return made.error();
  return std::optional<QString>(*made);
}

Result<QString> BackupFolder::keepDamaged(SqliteFile& database, const QDateTime& now) const {
  if (!QDir().mkpath(m_folder))
    return Error{QStringLiteral("Не удалось создать папку «%1».").arg(QDir::toNativeSeparators(m_folder))};
  const QString target = QDir(m_folder).filePath(fileNameFor(now, QStringLiteral("_поврежден")));
  const QString part = target + kPartSuffix;
  Database::removeFiles(part);
  Result<void> written = database.copyPagesTo(part);
  if (written)
    written = SqliteFile::moveInPlace(part, target);
  if (!written) {
    Database::removeFiles(part);
    return Error{QStringLiteral("Поврежденный файл базы данных не сохранен: %1.").arg(written.error().text),
                 written.error().detail};
  }
  return target;
}

std::optional<QString> BackupFolder::newestGood() const {
  const QStringList files = list();
  for (const QString& file : files) {
    auto opened = SqliteFile::open(file, SqliteFile::Access::ReadOnly);
    if (!opened)
      continue;
    const auto damage = (*opened)->quickCheck();
    if (damage && !*damage)
      return file;
  }
  return std::nullopt;
}

void BackupFolder::removeLeftovers() const {
  const QDateTime now = QDateTime::currentDateTime();
  const QFileInfoList entries =
      QDir(m_folder).entryInfoList({m_baseName + QStringLiteral("_*") + kPartSuffix}, QDir::Files);
  for (const QFileInfo& entry : entries) {
    if (timeOfName(entry.fileName().chopped(kPartSuffix.size())) &&
        entry.lastModified().secsTo(now) > kLeftoverAgeSeconds)
      Database::removeFiles(entry.filePath());
  }
}

void BackupFolder::removeOldest(const QString& made) const {
  int kept = 1;
  const QStringList files = list();
  for (const QString& file : files) {
    if (file == made)
      continue;
    if (kept < m_keep)
      ++kept;
    else
      QFile::remove(file);
  }
}

} // namespace vh
