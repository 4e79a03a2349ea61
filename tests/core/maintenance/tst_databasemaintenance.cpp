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
  for (const QString& reason : reasons)
    QVERIFY2(compacted.error().text.contains(reason), qPrintable(compacted.error().text));
  QCOMPARE(fingerprint(data.path()), before);
  QCOMPARE(strayFiles(data.folder()), QStringList());
  QVERIFY(data.db().isOpen());
  QCOMPARE(data.count(QStringLiteral("Пользователи")), 1);
}

QDateTime at(int day, int hour = 9) {
  return QDateTime(QDate(2026, 12, 1).addDays(day - 1), QTime(hour, 0));
}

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
    const int page = data.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    const qint64 root =
        data.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='Протокол'")).toLongLong();
    checkpoint(data);
    data.db().close();
    {
      QFile file(data.path());
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.seek((root - 1) * page));
      file.write(QByteArray(16, '\xff')); // no valid b-tree page starts like this
    }
    VH_VERIFY_OK(data.db().switchTo(data.path()));
    const QByteArray damaged = fingerprint(data.path());

    const Result<CompactionOutcome> compacted = DatabaseMaintenance(data.db(), BackupSettings()).compact(onThread);
    verifyRefused(compacted, {"Не удалось записать копию базы данных: ", "malformed"}, data, damaged);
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
