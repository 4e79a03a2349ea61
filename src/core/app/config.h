#pragma once

#include "core/app/appfolders.h"
#include "core/common/result.h"
#include "core/db/serveraddress.h"

#include <QString>
#include <QUrl>

#include <chrono>

namespace vh {

// [Backups]: where the daily copies of the database go and how many stay.
struct BackupSettings final {
  static constexpr int kDefaultKeep = 14;
  // A relative folder counts from the database's folder.
  QString folder = QStringLiteral("Backups");
  int keep = kDefaultKeep;
};

// [Support]: the maker's addresses shown in the About window and the link line.
struct SupportAddresses final {
  QString email = QStringLiteral("support@verholm.ru");
  // Shown in the main window's link line...
  QString site = QStringLiteral("https://www.verholm.ru");
  // ...which opens the program's own page.
  QString productPage = QStringLiteral("https://www.verholm.ru/transport/");
};

// config.ini next to the program: where the database and its backups are,
// where the exchange rates come from, the maker's addresses, how the mail
// server is waited for and trusted. A missing file or key is not an error.
class AppConfig final {
public:
  static const QString kDefaultDatabaseFileName; // "Verholm.db"
  static const QString kDefaultRatesBaseUrl;     // the Bank of Russia's public site

  // Reads config.ini from the folders of the program in programFolder.
  explicit AppConfig(const QString& programFolder);

  QString programFolder() const { return m_programFolder; }
  const AppFolders& folders() const { return m_folders; }
  QString iniPath() const;
  // The raw [Common] DataBasePath value; empty when missing.
  QString configuredDatabasePath() const { return m_databasePath; }
  // The database file the program opens, by the start-up rules.
  QString databasePath() const { return resolveDatabasePath(m_databasePath, m_folders.data); }

  // Empty value: the default file in the program's folder. A value naming an
  // existing file: that file. Anything else: the value with the default file
  // name appended as it stands, so a folder must end in a separator. A
  // relative value counts from the program's folder, never from the current one.
  static QString resolveDatabasePath(const QString& configured, const QString& programFolder);
  // Writes [Common] DataBasePath into the program's config.ini, keeping the
  // other keys; fails when the file cannot be written.
  static Result<void> storeDatabasePath(const QString& programFolder, const QString& path);

  const BackupSettings& backups() const { return m_backups; }
  const SupportAddresses& support() const { return m_support; }

  // [Rates] BaseUrl: where the daily rates document is asked for; the bank's
  // site unless a mirror or a test server is named.
  QString ratesBaseUrl() const { return m_ratesBaseUrl; }
  // [Rates] TimeoutSeconds: how long a rate request may take, 1 to 15 seconds
  // (15 when missing, unreadable or larger).
  std::chrono::seconds ratesTimeout() const { return m_ratesTimeout; }

  // [Server] StatementTimeoutSeconds: how long a statement on a server
  // database may take before it is broken off (30 when missing or unreadable).
  const ServerTimeouts& serverTimeouts() const { return m_serverTimeouts; }

  // [Documents] Folder: where documents are saved (see resolveDocumentsFolder).
  QString documentsFolder() const;

  // [Mail] TimeoutSeconds: how long the mail server may keep silent at any
  // step before the sending fails (180 when missing or unreadable).
  std::chrono::seconds mailTimeout() const { return m_mailTimeout; }
  // [Mail] CaFile: a PEM file of the certificate authorities that vouch for
  // the mail server, such as an office's own; empty: the system's (relative
  // to the program's folder).
  QString mailCaFile() const;
  // [Reminders] OriginalsDays: how many days after the unloading a carrier's
  // originals not yet received are reminded of (14 when missing or unreadable).
  int originalsDays() const { return m_originalsDays; }

private:
  QString m_programFolder;
  AppFolders m_folders;
  QString m_documentsFolder;
  QString m_databasePath;
  QString m_ratesBaseUrl = kDefaultRatesBaseUrl;
  std::chrono::seconds m_ratesTimeout;
  ServerTimeouts m_serverTimeouts;
  BackupSettings m_backups;
  SupportAddresses m_support;
  std::chrono::seconds m_mailTimeout{180};
  QString m_mailCaFile;
  int m_originalsDays = 14;
};

} // namespace vh
