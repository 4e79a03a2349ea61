#include "core/app/config.h"

#include "core/app/inifile.h"
#include "core/db/database.h"
#include "core/documents/documentfile.h"
#include "core/rates/cbrratesource.h"

#include <QDir>
#include <QFileInfo>

namespace vh {

const QString AppConfig::kDefaultDatabaseFileName = QStringLiteral("Verholm.db");
const QString AppConfig::kDefaultRatesBaseUrl = QStringLiteral("https://www.cbr.ru");

namespace {

constexpr auto kMaxRatesTimeout = std::chrono::duration_cast<std::chrono::seconds>(CbrRateSource::kMaxTimeout);

std::chrono::seconds readTimeout(const QString& configured) {
  bool ok = false;
  const int seconds = configured.trimmed().toInt(&ok);
  if (!ok || seconds <= 0)
    return kMaxRatesTimeout;
  return std::min(std::chrono::seconds(seconds), kMaxRatesTimeout);
}

QString readValue(const IniFile& ini, const char* section, const char* key) {
  return ini.value(QLatin1String(section), QLatin1String(key)).trimmed();
}

// An empty or missing value keeps the default.
void readText(const IniFile& ini, const char* section, const char* key, QString& value) {
  const QString configured = readValue(ini, section, key);
  if (!configured.isEmpty())
    value = configured;
}

// A whole number above zero, or the default.
int readPositive(const IniFile& ini, const char* section, const char* key, int fallback) {
  bool ok = false;
  const int configured = readValue(ini, section, key).toInt(&ok);
  return ok && configured > 0 ? configured : fallback;
}

} // namespace

AppConfig::AppConfig(const QString& programFolder) :
    m_programFolder(programFolder), m_folders(AppFolders::locate(programFolder)), m_ratesTimeout(kMaxRatesTimeout) {
  const IniFile ini = IniFile::read(iniPath());
  m_databasePath = readValue(ini, "Common", "DataBasePath");
  readText(ini, "Rates", "BaseUrl", m_ratesBaseUrl);
  m_ratesTimeout = readTimeout(readValue(ini, "Rates", "TimeoutSeconds"));
  m_serverTimeouts.statement = std::chrono::seconds(
      readPositive(ini, "Server", "StatementTimeoutSeconds", int(m_serverTimeouts.statement.count())));
  m_documentsFolder = readValue(ini, "Documents", "Folder");
  readText(ini, "Backups", "Folder", m_backups.folder);
  m_backups.keep = readPositive(ini, "Backups", "Keep", m_backups.keep);
  m_originalsDays = readPositive(ini, "Reminders", "OriginalsDays", m_originalsDays);
  readText(ini, "Support", "Email", m_support.email);
  readText(ini, "Support", "Site", m_support.site);
  readText(ini, "Support", "ProductPage", m_support.productPage);
  m_mailTimeout = std::chrono::seconds(readPositive(ini, "Mail", "TimeoutSeconds", int(m_mailTimeout.count())));
  readText(ini, "Mail", "CaFile", m_mailCaFile);
}

QString AppConfig::iniPath() const {
  return QDir(m_folders.config).filePath(QStringLiteral("config.ini"));
}

QString AppConfig::documentsFolder() const {
  if (m_documentsFolder.isEmpty())
    return m_folders.documents;
  return resolveDocumentsFolder(m_documentsFolder, m_folders.data);
}

QString AppConfig::mailCaFile() const {
  if (m_mailCaFile.isEmpty())
    return {};
  return QDir(m_folders.data).absoluteFilePath(m_mailCaFile);
}

QString AppConfig::resolveDatabasePath(const QString& configured, const QString& programFolder) {
  const QDir folder(programFolder);
  if (configured.isEmpty())
    return folder.filePath(kDefaultDatabaseFileName);
  if (Database::isServerAddress(configured))
    return configured.trimmed();
  const QString absolute = QDir::isAbsolutePath(configured) ? configured : folder.filePath(configured);
  if (QFileInfo(absolute).isFile())
    return absolute;
  // Appended as it stands, like the configuration always worked: "D:/data/" works, "D:/data" does not.
  if (QDir::isAbsolutePath(configured))
    return configured + kDefaultDatabaseFileName;
  return folder.path() + u'/' + configured + kDefaultDatabaseFileName;
}

Result<void> AppConfig::storeDatabasePath(const QString& programFolder, const QString& path) {
  const QString file = AppConfig(programFolder).iniPath();
  // The other keys are written back: a file that cannot be read is not overwritten.
  if (QFileInfo::exists(file) && !QFileInfo(file).isReadable())
    return Error{QStringLiteral("Не удалось прочитать файл настроек «%1».").arg(QDir::toNativeSeparators(file))};
  IniFile ini = IniFile::read(file);
  ini.setValue(QStringLiteral("Common"), QStringLiteral("DataBasePath"), path);
  return ini.write(file);
}

} // namespace vh
