#include "core/app/appfolders.h"

#include "core/documents/documentfile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vh {

namespace {

#ifdef Q_OS_WIN
const QString kOwnFolder = QStringLiteral("Verholm");
#else
const QString kOwnFolder = QStringLiteral("verholm");
#endif
const QString kInstalledFiles = QStringLiteral("share/verholm"); // below the prefix, beside bin/

// Installed by the installer or the package manager, whether or not this user
// may write there (an administrator may; Wine lets everyone).
bool isInstalled(const QString& folder) {
  const QString path = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef Q_OS_WIN
  for (const char* variable : {"ProgramFiles", "ProgramW6432", "ProgramFiles(x86)"}) {
    const QString programs = QDir::cleanPath(QDir::fromNativeSeparators(qEnvironmentVariable(variable)));
    if (!programs.isEmpty() && programs != u"." && path.startsWith(programs + u'/', Qt::CaseInsensitive))
      return true;
  }
  return false;
#else
  return path.endsWith(u'/' + kInstalledFiles);
#endif
}

// Windows calls a folder in Program Files writable by its attributes alone;
// only a file made there tells.
bool canCreateFilesIn(const QString& folder) {
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".verholm-XXXXXX")));
  return probe.open();
}

QString userFolder(QStandardPaths::StandardLocation location, const QString& name) {
  const QString base = QStandardPaths::writableLocation(location);
  return QDir(base.isEmpty() ? QDir::homePath() : base).filePath(name);
}

} // namespace

AppFolders AppFolders::locate(const QString& programFolder) {
  AppFolders folders;
  folders.program = programFolder;
  folders.portable = !isInstalled(programFolder) && canCreateFilesIn(programFolder);
  if (folders.portable) {
    folders.config = programFolder;
    folders.data = programFolder;
    folders.documents = resolveDocumentsFolder(QString(), programFolder);
    return folders;
  }
  // On Windows both are %LOCALAPPDATA%: a database does not roam with the profile.
  folders.config = userFolder(QStandardPaths::GenericConfigLocation, kOwnFolder);
  folders.data = userFolder(QStandardPaths::GenericDataLocation, kOwnFolder);
  folders.documents = userFolder(QStandardPaths::DocumentsLocation, QStringLiteral("Verholm/Отчеты"));
  return folders;
}

QString AppFolders::shippedFilesFolder(const QString& executableFolder) {
  const QDir executable(executableFolder);
  const QString installed = QDir::cleanPath(executable.filePath(QStringLiteral("../") + kInstalledFiles));
  if (executable.dirName() == u"bin" && QDir(installed).exists())
    return installed;
  return executableFolder;
}

} // namespace vh
