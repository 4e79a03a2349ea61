#include "core/common/clock.h"
#include "core/db/database.h"
#include "core/maintenance/databasemaintenance.h"
#include "core/maintenance/sqlitefile.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include <sqlite3.h>

#include <thread>

using namespace vh;

namespace {

// The work on a thread of its own, as the windows run it.
void onThread(const std::function<void()>& work) {
  std::thread thread(work);
  thread.join();
}

QByteArray fingerprint(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// What the folder holds besides the database's own file and its logs.
QStringList strayFiles(const QString& folder) {
  QStringList stray;
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : names) {
    if (name != u"Verholm.db" && name != u"Verholm.db-wal" && name != u"Verholm.db-shm")
      stray.append(name);
  }
  return stray;
}

void addJournalRows(test::TestDatabase& data, int rows, const QString& action) {
  Transaction transaction(data.db());
  for (int n = 0; n < rows; ++n)
    data.exec(QStringLiteral("INSERT INTO Протокол (Действие, Логин, Детализация) VALUES (:a, 'test', :d)"),
              {{QStringLiteral("a"), action}, {QStringLiteral("d"), QString(400, u'ж')}});
  transaction.commit();
}

// Folds the write-ahead log into the file, so that the file alone holds the data.
void checkpoint(test::TestDatabase& data) {
  QSqlQuery(data.db().connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// A compaction that failed: the message says why, the file is byte for byte
// as it was, no copy is left, and the connection works again.
void verifyRefused(const Result<CompactionOutcome>& compacted, const QStringList& reasons, test::TestDatabase& data,
                   const QByteArray& before) {
  QVERIFY(!compacted);
  // Our sentence in the text, the engine's own words in the detail.
  for (const QString& reason : reasons)
    QVERIFY2(compacted.error().fullText().contains(reason), qPrintable(compacted.error().fullText()));
  QCOMPARE(fingerprint(data.path()), before);
  QCOMPARE(strayFiles(data.folder()), QStringList());
  QVERIFY(data.db().isOpen());
  QCOMPARE(data.count(QStringLiteral("Пользователи")), 1);
}

QDateTime at(int day, int hour = 9) {
  return QDateTime(QDate(2026, 12, 1).addDays(day - 1), QTime(hour, 0));
}

QStringList namesOf(const QStringList& files) {
  QStringList names;
  for (const QString& file : files)
    names.append(QFileInfo(file).fileName());
  return names;
}

// While it lives, the engine's default file system refuses every byte
// written to a file whose name ends in ".part" as a full disk does.
class FullDisk final {
public:
  FullDisk() {
    s_real = sqlite3_vfs_find(nullptr);
    s_vfs = *s_real;
    s_vfs.zName = "verholm-test-full-disk";
    s_vfs.xOpen = &open;
    sqlite3_vfs_register(&s_vfs, 1);
  }
  ~FullDisk() {
    sqlite3_vfs_register(s_real, 1);
    sqlite3_vfs_unregister(&s_vfs);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

private:
  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int opened = s_real->xOpen(s_real, name, file, flags, outFlags);
    if (opened == SQLITE_OK && name && file->pMethods && QByteArray(name).endsWith(".part")) {
      s_methods = *file->pMethods;
      s_methods.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; };
      file->pMethods = &s_methods;
    }
    return opened;
  }
  static inline sqlite3_vfs* s_real = nullptr;
  static inline sqlite3_vfs s_vfs{};
  static inline sqlite3_io_methods s_methods{};
};

} // namespace

class TestDatabaseMaintenance : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void cleanup() { Clock::reset(); }

  // Compacting twice leaves one file under the database's own name, smaller,
  // with every row, the connection open, and no copy behind.
  void compactsInPlace() {
    test::TestDatabase data;
    addJournalRows(data, 3000, QStringLiteral("стереть"));
    data.exec(QStringLiteral("DELETE FROM Протокол WHERE Действие='стереть'"));
    const qint64 rows = data.count(QStringLiteral("Протокол"));
    DatabaseMaintenance maintenance(data.db(), BackupSettings());

    const Result<CompactionOutcome> first = maintenance.compact(onThread);
    VH_VERIFY_OK(first);
    QVERIFY2(first->after < first->before / 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(first->before).arg(first->after)));
    VH_VERIFY_OK(maintenance.compact(onThread));

    QVERIFY(data.db().isOpen());
    QCOMPARE(data.db().path(), data.path());
    QCOMPARE(data.count(QStringLiteral("Протокол")), rows);
    QCOMPARE(strayFiles(data.folder()), QStringList());
    VH_VERIFY_OK(Database::checkSqliteFile(data.path()));
  }

  // Another program on the file: refused before anything is written, the file
  // as it was, the connection open again.
  void refusesAFileInUse() {
    test::TestDatabase data;
    checkpoint(data);
    const QByteArray before = fingerprint(data.path());
    // A second program: it has read from the database and keeps it open, idle.
    QProcess other;
    other.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sqlite3, sys\n"
                                "c = sqlite3.connect(sys.argv[1])\n"
                                "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                                "print('ready', flush=True)\n"
                                "sys.stdin.read()\n"),
                 data.path()});
    QVERIFY(other.waitForReadyRead(20000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));

    const Result<CompactionOutcome> compacted = DatabaseMaintenance(data.db(), BackupSettings()).compact(onThread);
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(20000));
    verifyRefused(compacted, {"занят", "файл базы данных не изменен"}, data, before);
  }

  // A damaged table cannot be copied: the message names the step and the
  // engine's finding, and the file stays byte for byte as it was.
  void failedCompactionLeavesTheFileIntact() {
    test::TestDatabase data;
    addJournalRows(data, 500, QStringLiteral("запись"));
    data.damageTable(QStringLiteral("Протокол"));
    const QByteArray damaged = fingerprint(data.path());

    const Result<CompactionOutcome> compacted = DatabaseMaintenance(data.db(), BackupSettings()).compact(onThread);
    verifyRefused(compacted, {"Не удалось записать копию базы данных: файл базы данных поврежден", "malformed"}, data,
                  damaged);
  }

  // The first start of each day writes a backup; later starts that day do
  // not; the newest fourteen stay, and files that are not backups are never
  // touched.
  void backupOfTheDayAndRotation() {
    test::TestDatabase data;
    const BackupFolder folder(data.path(), BackupSettings());
    QCOMPARE(folder.path(), QDir(data.folder()).filePath(QStringLiteral("Backups")));
    QDir().mkpath(folder.path());
    for (const char* name : {"notes.txt", "Other_2026-11-01_09-00-00.db", "Verholm_копия.db"}) {
      QFile other(QDir(folder.path()).filePath(QLatin1String(name)));
      QVERIFY(other.open(QIODevice::WriteOnly));
    }

    Clock::setNow([] { return at(1, 9); });
    const auto first = folder.createDaily();
    VH_VERIFY_OK(first);
    QVERIFY(first->has_value());
    QCOMPARE(QFileInfo(**first).fileName(), QStringLiteral("Verholm_2026-12-01_09-00-00.db"));
    Clock::setNow([] { return at(1, 17); });
    const auto sameDay = folder.createDaily();
    VH_VERIFY_OK(sameDay);
    QVERIFY(!sameDay->has_value());

    for (int day = 2; day <= 20; ++day) {
      Clock::setNow([day] { return at(day, 8); });
      VH_VERIFY_OK(folder.createDaily());
    }
    const QStringList kept = folder.list();
    QCOMPARE(kept.size(), BackupSettings::kDefaultKeep);
    QCOMPARE(QFileInfo(kept.first()).fileName(), QStringLiteral("Verholm_2026-12-20_08-00-00.db"));
    QCOMPARE(QFileInfo(kept.last()).fileName(), QStringLiteral("Verholm_2026-12-07_08-00-00.db"));
    for (const char* name : {"notes.txt", "Other_2026-11-01_09-00-00.db", "Verholm_копия.db"})
      QVERIFY2(QFileInfo::exists(QDir(folder.path()).filePath(QLatin1String(name))), name);
    QVERIFY(QDir(folder.path()).entryList({QStringLiteral("*.part")}).isEmpty());
    // A backup is a database of the program in its own right.
    VH_VERIFY_OK(Database::checkSqliteFile(kept.first()));
    QVERIFY(folder.timeOf(kept.first()).has_value());
    QVERIFY(!folder.timeOf(data.path()).has_value());
  }

  // A damaged database is never copied, on any day: the good backups stay,
  // none is removed, and the newest one that passes the check is offered;
  // a backup damaged in turn is passed over.
  void damagedDatabaseIsNotBackedUp() {
    test::TestDatabase data;
    BackupSettings settings;
    settings.keep = 3;
    const BackupFolder folder(data.path(), settings);
    for (int day = 1; day <= 3; ++day) {
      Clock::setNow([day] { return at(day); });
      VH_VERIFY_OK(folder.createDaily());
    }
    const QStringList good = folder.list();
    addJournalRows(data, 300, QStringLiteral("запись"));
    // Damage a copy would carry along without a word.
    data.damageFreeList();
    for (int day = 4; day <= 7; ++day) {
      Clock::setNow([day] { return at(day); });
      std::optional<DamagedDatabase> damaged;
      const auto made = folder.createDaily(&damaged);
      QVERIFY(!made);
      QCOMPARE(made.error().text, QStringLiteral("Резервная копия базы данных не создана: файл базы данных "
                                                 "поврежден. Прежние резервные копии сохранены."));
      QVERIFY(damaged.has_value());
      QVERIFY(!damaged->finding.isEmpty());
      QCOMPARE(damaged->goodBackup, std::optional<QString>(good.first()));
    }
    QCOMPARE(folder.list(), good);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), good.size());

    test::damageFreeList(good.first());
    QCOMPARE(folder.newestGood(), std::optional<QString>(good.at(1)));
  }

  // The backup just made stays when the clock says it is older than the
  // others (a clock set back): it is the one known to be good.
  void rotationKeepsTheNewBackup() {
    test::TestDatabase data;
    BackupSettings settings;
    settings.keep = 2;
    DatabaseMaintenance maintenance(data.db(), settings);
    for (const int day : {5, 6, 1})
      VH_VERIFY_OK(maintenance.backUp(onThread, at(day)));
    QCOMPARE(namesOf(maintenance.backups().list()),
             (QStringList{"Verholm_2026-12-06_09-00-00.db", "Verholm_2026-12-01_09-00-00.db"}));
  }

  // A full disk is said in Russian, the engine's words kept as the detail,
  // and the unfinished copy is removed.
  void fullDiskIsSaidInRussian() {
    test::TestDatabase data;
    addJournalRows(data, 200, QStringLiteral("запись"));
    const BackupFolder folder(data.path(), BackupSettings());
    Result<QString> made = Error();
    {
      FullDisk full;
      made = folder.create(at(1));
    }
    QVERIFY(!made);
    QCOMPARE(made.error().text, QStringLiteral("Резервная копия базы данных не создана: на диске закончилось место.\n"
                                               "Папка резервных копий: «%1».")
                                    .arg(QDir::toNativeSeparators(folder.path())));
    QVERIFY2(made.error().detail.contains(QStringLiteral("full")), qPrintable(made.error().detail));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // A damaged database is restored from a good backup all the same; its own
  // file is kept as it is beside the backups, where no rotation removes it.
  void restoringADamagedDatabaseKeepsItsFile() {
    test::TestDatabase data;
    DatabaseMaintenance maintenance(data.db(), BackupSettings());
    addJournalRows(data, 1, QStringLiteral("до копии"));
    const Result<QString> chosen = maintenance.backUp(onThread, at(1));
    VH_VERIFY_OK(chosen);
    addJournalRows(data, 300, QStringLiteral("после копии"));
    data.damageTable(QStringLiteral("Протокол"));

    const Result<QString> saved = maintenance.restore(*chosen, onThread, at(2));
    VH_VERIFY_OK(saved);
    QCOMPARE(QFileInfo(*saved).fileName(), QStringLiteral("Verholm_2026-12-02_09-00-00_поврежден.db"));
    QCOMPARE(data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='до копии'")), 1);
    QCOMPARE(data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='после копии'")), 0);
    QCOMPARE(maintenance.backups().list(), QStringList{*chosen});
    auto kept = SqliteFile::open(*saved, SqliteFile::Access::ReadOnly);
    VH_VERIFY_OK(kept);
    const auto damage = (*kept)->quickCheck();
    VH_VERIFY_OK(damage);
    QVERIFY(damage->has_value());
    QCOMPARE(strayFiles(data.folder()), QStringList());
  }

  // What looks like a backup: a backup's name in any folder, or any file in
  // a folder of the backup folder's name.
  void backupsAreKnownByNameAndPlace() {
    test::TestDatabase data;
    const BackupFolder folder(data.path(), BackupSettings());
    const QString elsewhere = QDir(data.folder()).filePath(QStringLiteral("старое"));
    QCOMPARE(folder.timeOf(QDir(elsewhere).filePath(QStringLiteral("Офис_2026-11-30_18-45-00.db"))),
             std::optional<QDateTime>(QDateTime(QDate(2026, 11, 30), QTime(18, 45))));
    QVERIFY(!folder.timeOf(QDir(elsewhere).filePath(QStringLiteral("Офис.db"))));
    QVERIFY(!folder.timeOf(QDir(elsewhere).filePath(QStringLiteral("_2026-11-30_18-45-00.db"))));
    QVERIFY(!folder.timeOf(data.path()));
    const QString copied = QDir(data.folder()).filePath(QStringLiteral("флешка/backups/копия.db"));
    QDir().mkpath(QFileInfo(copied).absolutePath());
    QFile file(copied);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(folder.timeOf(copied), std::optional<QDateTime>(QFileInfo(copied).lastModified()));
  }

  // A backup that cannot be written is an error with the reason, and leaves nothing behind.
  void failedBackupIsReported() {
    test::TestDatabase data;
    QFile blocker(QDir(data.folder()).filePath(QStringLiteral("Backups")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const auto made = BackupFolder(data.path(), BackupSettings()).createDaily();
    QVERIFY(!made);
    QVERIFY2(made.error().text.startsWith(QStringLiteral("Резервная копия базы данных не создана: ")),
             qPrintable(made.error().text));
    QCOMPARE(strayFiles(data.folder()), QStringList{QStringLiteral("Backups")});
  }

  // Restoring puts the backup's content in place and first saves the current
  // content, even when that saving removes the chosen backup as the oldest.
  void restoreKeepsTheCurrentState() {
    test::TestDatabase data;
    BackupSettings settings;
    settings.keep = 2;
    DatabaseMaintenance maintenance(data.db(), settings);
    addJournalRows(data, 1, QStringLiteral("до копии"));
    const Result<QString> chosen = maintenance.backUp(onThread, at(1));
    VH_VERIFY_OK(chosen);
    VH_VERIFY_OK(maintenance.backUp(onThread, at(2)));
    addJournalRows(data, 1, QStringLiteral("после копии"));

    const Result<QString> saved = maintenance.restore(*chosen, onThread, at(3));
    VH_VERIFY_OK(saved);
    QCOMPARE(data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='до копии'")), 1);
    QCOMPARE(data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='после копии'")), 0);
    QVERIFY(!QFileInfo::exists(*chosen)); // the oldest of three, with two kept
    QCOMPARE(QFileInfo(*saved).fileName(), QStringLiteral("Verholm_2026-12-03_09-00-00.db"));
    {
      auto saving = SqliteFile::open(*saved, SqliteFile::Access::ReadOnly);
      VH_VERIFY_OK(saving);
    }
    QCOMPARE(strayFiles(data.folder()), QStringList());

    // The saved state can be brought back in turn.
    VH_VERIFY_OK(maintenance.restore(*saved, onThread, at(4)));
    QCOMPARE(data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='после копии'")), 1);
  }

  void restoreRefusesAForeignFile() {
    test::TestDatabase data;
    const QString foreign = QDir(data.folder()).filePath(QStringLiteral("чужой.db"));
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a database at all");
    file.close();
    const QByteArray before = fingerprint(data.path());
    const Result<QString> restored = DatabaseMaintenance(data.db(), BackupSettings()).restore(foreign, onThread, at(1));
    QVERIFY(!restored);
    QVERIFY(restored.error().text.contains(QStringLiteral("не является базой данных программы Verholm")));
    QCOMPARE(fingerprint(data.path()), before);
    QVERIFY(data.db().isOpen());
  }

  // Switching files inside the one Database object: everything holding it
  // works on the new file; a refused file leaves the old one open.
  void switchesTheConnection_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal"); // empty: the switch succeeds
    QTest::newRow("another database") << "other"
                                      << "";
    QTest::newRow("missing file") << "missing"
                                  << "Не найден файл базы данных";
    QTest::newRow("not our database") << "foreign"
                                      << "не является базой данных программы Verholm";
  }
  void switchesTheConnection() {
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    test::TestDatabase data;
    test::TestDatabase other;
    other.exec(QStringLiteral("INSERT INTO Протокол (Действие, Логин, Детализация) VALUES ('чужая', 'x', '')"));
    QString path = other.path();
    if (target == u"missing") {
      path = QDir(data.folder()).filePath(QStringLiteral("нет.db"));
    } else if (target == u"foreign") {
      path = QDir(data.folder()).filePath(QStringLiteral("foreign.db"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(4096, 'x'));
    }
    const qint64 marks = data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='чужая'"));

    const Result<void> switched = data.db().switchTo(path);
    if (refusal.isEmpty()) {
      VH_VERIFY_OK(switched);
      QCOMPARE(data.db().path(), path);
      QCOMPARE(data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='чужая'")), 1);
    } else {
      QVERIFY(!switched);
      QVERIFY2(switched.error().text.contains(refusal), qPrintable(switched.error().text));
      QCOMPARE(data.db().path(), data.path());
      QCOMPARE(data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='чужая'")), marks);
    }
  }
};

VH_TEST_MAIN(TestDatabaseMaintenance)
#include "tst_databasemaintenance.moc"
