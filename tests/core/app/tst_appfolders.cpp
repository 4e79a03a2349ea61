#include "core/app/appfolders.h"
#include "core/app/config.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace vh;

namespace {

// A folder where the installer or the package manager would put the
// program's files: in Program Files on Windows, below <prefix>/share on Linux.
struct InstalledCopy final {
  std::unique_ptr<QTemporaryDir> root;
  QString executable;
  QString files;

  InstalledCopy() {
#ifdef Q_OS_WIN
    root = std::make_unique<QTemporaryDir>(QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles")) +
                                           QStringLiteral("/verholm-test-XXXXXX"));
    executable = root->path();
    files = executable;
#else
    root = std::make_unique<QTemporaryDir>();
    executable = root->filePath(QStringLiteral("usr/bin"));
    files = root->filePath(QStringLiteral("usr/share/verholm"));
    QDir().mkpath(executable);
    QDir().mkpath(files);
#endif
  }
};

QString userFolder(QStandardPaths::StandardLocation location, const QString& name) {
  return QDir(QStandardPaths::writableLocation(location)).filePath(name);
}

} // namespace

class TestAppFolders : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // A copy in a folder the user may write to keeps everything beside itself.
  void portableCopyKeepsEverythingBesideItself() {
    QTemporaryDir dir;
    QCOMPARE(AppFolders::shippedFilesFolder(dir.path()), dir.path());
    const AppFolders folders = AppFolders::locate(dir.path());
    QVERIFY(folders.portable);
    QCOMPARE(folders.config, dir.path());
    QCOMPARE(folders.data, dir.path());
    QCOMPARE(folders.documents, dir.filePath(QStringLiteral("Отчеты")));
    const AppConfig config(dir.path());
    QCOMPARE(config.iniPath(), dir.filePath(QStringLiteral("config.ini")));
    QCOMPARE(config.databasePath(), dir.filePath(QStringLiteral("Verholm.db")));
    // A build's bin folder without installed files beside it is a copy like any other.
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QCOMPARE(AppFolders::shippedFilesFolder(dir.filePath(QStringLiteral("bin"))), dir.filePath(QStringLiteral("bin")));
  }

  // An installed copy reads and writes config.ini and finds its default
  // database in the user's folders, never beside the program, even where it
  // could write there; the shipped files stay where they were installed.
  void installedCopyKeepsDataInUserFolders() {
    const InstalledCopy copy;
    if (!copy.root->isValid())
      QSKIP("no folder could be made where the program would be installed");
    QCOMPARE(AppFolders::shippedFilesFolder(copy.executable), copy.files);
    const AppFolders folders = AppFolders::locate(copy.files);
    QVERIFY(!folders.portable);
    QCOMPARE(folders.program, copy.files);
#ifdef Q_OS_WIN
    const QString own = QStringLiteral("Verholm");
#else
    const QString own = QStringLiteral("verholm");
#endif
    QCOMPARE(folders.config, userFolder(QStandardPaths::GenericConfigLocation, own));
    QCOMPARE(folders.data, userFolder(QStandardPaths::GenericDataLocation, own));
    QCOMPARE(folders.documents, userFolder(QStandardPaths::DocumentsLocation, QStringLiteral("Verholm/Отчеты")));

    QFile::remove(QDir(folders.config).filePath(QStringLiteral("config.ini")));
    QCOMPARE(AppConfig(copy.files).databasePath(), QDir(folders.data).filePath(QStringLiteral("Verholm.db")));
    QCOMPARE(AppConfig(copy.files).documentsFolder(), folders.documents);
    // Relative paths count from the data folder.
    VH_VERIFY_OK(AppConfig::storeDatabasePath(copy.files, QStringLiteral("Офис/")));
    QVERIFY(QFile::exists(QDir(folders.config).filePath(QStringLiteral("config.ini"))));
    QVERIFY(!QFile::exists(QDir(copy.files).filePath(QStringLiteral("config.ini"))));
    QCOMPARE(AppConfig(copy.files).databasePath(), QDir(folders.data).filePath(QStringLiteral("Офис/Verholm.db")));
    QFile::remove(QDir(folders.config).filePath(QStringLiteral("config.ini")));
  }
};

VH_TEST_MAIN(TestAppFolders)
#include "tst_appfolders.moc"
