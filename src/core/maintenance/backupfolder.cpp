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
// A copy left half-written by a program that ended during a backup; younger
// ones may belong to another program backing up right now.
constexpr qint64 kLeftoverAgeSeconds = 3600;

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

QString BackupFolder::fileNameFor(const QDateTime& moment) const {
  return m_baseName + u'_' + moment.toString(kStampFormat) + QStringLiteral(".db");
}

std::optional<QDateTime> BackupFolder::timeOfName(const QString& name) const {
  static const QRegularExpression stamp(QStringLiteral("^_(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})\\.db$"));
  if (!name.startsWith(m_baseName))
    return std::nullopt;
  const QRegularExpressionMatch match = stamp.match(QStringView(name).mid(m_baseName.size()));
  if (!match.hasMatch())
    return std::nullopt;
  const QDateTime moment = QDateTime::fromString(match.captured(1), kStampFormat);
  if (!moment.isValid())
    return std::nullopt;
  return moment;
}

std::optional<QDateTime> BackupFolder::timeOf(const QString& file) const {
  const QFileInfo info(file);
  if (samePlace(info.absolutePath()) != samePlace(m_folder))
    return std::nullopt;
  return timeOfName(info.fileName());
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

Result<QString> BackupFolder::create(const QDateTime& now) const {
  auto database = SqliteFile::open(m_database, SqliteFile::Access::Shared);
  if (!database)
    return Error{QStringLiteral("Резервная копия базы данных не создана: %1").arg(database.error().text)};
  return createFrom(**database, now);
}

Result<QString> BackupFolder::createFrom(SqliteFile& database, const QDateTime& now) const {
  const auto failed = [](const QString& reason) {
    return Error{QStringLiteral("Резервная копия базы данных не создана: %1").arg(reason)};
  };
  if (!QDir().mkpath(m_folder))
    return failed(QStringLiteral("не удалось создать папку «%1».").arg(QDir::toNativeSeparators(m_folder)));
  removeLeftovers();

  // Written under another name first, so that a copy cut short never passes for a backup.
  const QString target = QDir(m_folder).filePath(fileNameFor(now));
  const QString part = target + kPartSuffix;
  Database::removeFiles(part);
  Result<void> written = database.copyTo(part);
  if (written)
    written = SqliteFile::moveInPlace(part, target);
  if (!written) {
    Database::removeFiles(part);
    return failed(written.error().text);
  }
  removeOldest();
  return target;
}

Result<std::optional<QString>> BackupFolder::createDaily() const {
  const QDateTime now = Clock::now();
  if (!isDue(now.date()))
    return std::optional<QString>();
  const Result<QString> made = create(now);
  if (!made)
    return made.error();
  return std::optional<QString>(*made);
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

void BackupFolder::removeOldest() const {
  const QStringList files = list();
  for (qsizetype n = m_keep; n < files.size(); ++n)
    QFile::remove(files[n]);
}

} // namespace vh
