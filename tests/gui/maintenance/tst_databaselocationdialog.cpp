#include "core/app/databasesetup.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/maintenance/databasemaintenance.h"
#include "gui/maintenance/databaselocationdialog.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"
#include "support/windowdriver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace vh;
using test::child;
using test::click;

namespace {

// A location window on a logged-in session, with the hook that stores the
// session's settings counted.
struct LocationFixture {
  test::TestSession session;
  test::TestDatabase& data = session.data();
  test::RecordingMessages messages;
  test::ScriptedFileDialogs files;
  int stored = 0;
  DatabaseLocationDialog dialog{session.context(), [this] {
                                  ++stored;
                                  return Result<void>();
                                }};

  LocationFixture() {
    dialog.show();
    QCoreApplication::processEvents();
  }

  QLineEdit* path() { return child<QLineEdit>(&dialog, "Path"); }
  bool applyEnabled() { return child(&dialog, "ApplyBtn")->isEnabled(); }
  void apply(const QString& file) {
    path()->setText(QDir::toNativeSeparators(file));
    click(&dialog, "ApplyBtn");
  }
  QString iniPath() const { return QDir(data.folder()).filePath(QStringLiteral("config.ini")); }
  QString configuredPath() const { return AppConfig(data.folder()).configuredDatabasePath(); }
};

// The journal entries of a database file, read on a connection of its own.
qint64 entriesIn(const QString& path, const QString& action) {
  auto db = Database::openSqlite(path);
  if (!db)
    return -1;
  Statement count(**db, QStringLiteral("SELECT count(*) FROM Протокол WHERE Действие=:a"));
  count.bind(QStringLiteral("a"), action);
  return count.first() ? count.value(0).toLongLong() : -1;
}

} // namespace

class TestDatabaseLocationDialog : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The file's own cases have no server counterpart but the one below.
  void init() {
    if (test::TestDatabase::onServer() && QByteArray(QTest::currentTestFunction()) != "showsTheServersAddress")
      QSKIP("moves and restores database files");
  }

  // On a server the window shows the address config.ini holds and says that
  // copies are the server's own business; an address that cannot be reached
  // is refused naming it, and config.ini keeps the working one.
  void showsTheServersAddress() {
    if (!test::TestDatabase::onServer())
      QSKIP("needs the throwaway PostgreSQL server");
    test::TestSession session;
    test::RecordingMessages messages;
    VH_VERIFY_OK(AppConfig::storeDatabasePath(session.data().folder(), session.data().path()));
    DatabaseLocationDialog dialog(session.context(), [] { return Result<void>(); });
    dialog.show();
    QCoreApplication::processEvents();
    QCOMPARE(child<QLineEdit>(&dialog, "Path")->text(), session.data().path());
    QCOMPARE(child<QLabel>(&dialog, "BackupHint")->text(), DatabaseMaintenance::serverBackupsText());

    const QString unreachable = QStringLiteral("postgresql://postgres@127.0.0.1:1/verholm");
    child<QLineEdit>(&dialog, "Path")->setText(unreachable);
    click(&dialog, "ApplyBtn");
    QVERIFY(dialog.isVisible());
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.last().text.startsWith(QStringLiteral("Нет связи с сервером базы данных %1").arg(unreachable)),
             qPrintable(messages.last().text));
    QCOMPARE(AppConfig(session.data().folder()).databasePath(), session.data().path());

    // A database file takes the server's place at the next start; the
    // running program stays on the server until then.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Офис.db"));
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    VH_VERIFY_OK(createDatabaseFile(file, options));
    child<QLineEdit>(&dialog, "Path")->setText(file);
    click(&dialog, "ApplyBtn");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(messages.last().icon, QMessageBox::Information);
    QVERIFY(messages.last().text.contains(QStringLiteral("после перезапуска")));
    QCOMPARE(AppConfig(session.data().folder()).databasePath(), file);
    QCOMPARE(session.db().path(), session.data().path());
  }

  // Opening shows the path config.ini leads to, with "Применить" off until
  // the path is edited, browsed or set to the default.
  void opensOnTheConfiguredPath() {
    LocationFixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Расположение базы данных"));
    QCOMPARE(QDir::fromNativeSeparators(f.path()->text()), f.data.path());
    QVERIFY(!f.applyEnabled());
    QVERIFY(f.path()->hasFocus() || !f.dialog.isActiveWindow());

    f.files.openAnswers = {QStringLiteral("/srv/базы/Офис.db")};
    click(&f.dialog, "BrowseBtn");
    QCOMPARE(f.files.captions, QStringList{"Укажите файл базы данных..."});
    QCOMPARE(QDir::fromNativeSeparators(f.path()->text()), QStringLiteral("/srv/базы/Офис.db"));
    QVERIFY(f.applyEnabled());

    f.dialog.hide();
    f.dialog.show(); // every opening starts afresh
    QVERIFY(!f.applyEnabled());
    click(&f.dialog, "BrowseBtn"); // cancelled: nothing changes
    QVERIFY(!f.applyEnabled());
    click(&f.dialog, "DefaultBtn");
    QCOMPARE(QDir::fromNativeSeparators(f.path()->text()), QDir(f.data.folder()).filePath("Verholm.db"));
    QVERIFY(f.applyEnabled());
  }

  // A path without a file or with a file that is not a database of the
  // program changes nothing: no config.ini, the same connection, the window stays.
  void refusesBadLocations_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file there") << "нет/Verholm.db"
                                   << "Путь к базе данных указан неверно.";
    QTest::newRow("a folder") << ""
                              << "Путь к базе данных указан неверно.";
    QTest::newRow("not our database") << "чужой.db"
                                      << "не является базой данных программы Verholm";
  }
  void refusesBadLocations() {
    QFETCH(QString, target);
    QFETCH(QString, message);
    LocationFixture f;
    QFile foreign(QDir(f.data.folder()).filePath(QStringLiteral("чужой.db")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("SQLite format 2\n but not really");
    foreign.close();

    f.apply(QDir(f.data.folder()).filePath(target));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.last().text.contains(message), qPrintable(f.messages.last().text));
    QCOMPARE(f.messages.last().caption, QStringLiteral("Ошибка"));
    QCOMPARE(f.messages.last().icon, QMessageBox::Critical);
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!f.dialog.databaseChanged());
    QVERIFY(!QFileInfo::exists(f.iniPath()));
    QCOMPARE(f.stored, 0);
    QCOMPARE(f.data.db().path(), f.data.path());
  }

  // A good file: the session's settings are stored in the old database first,
  // config.ini names the new file, the connection leads there, and the
  // journal entry is written in the new database, not in the old one.
  void movesToAnotherDatabase() {
    LocationFixture f;
    test::TestDatabase other;
    const QString oldPath = f.data.path();
    const QString action = QStringLiteral("Изменение расположения базы данных: %1").arg(other.path());

    f.apply(other.path());
    QCOMPARE(f.stored, 1);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    QVERIFY(f.dialog.databaseChanged());
    QCOMPARE(f.configuredPath(), other.path());
    QCOMPARE(f.data.db().path(), other.path());
    QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("Программа работает с базой данных «%1».\nВойдите в "
                                                            "программу снова.")
                                                 .arg(QDir::toNativeSeparators(other.path()))});
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие=:a"), {{"a", action}}), 1);
    QCOMPARE(entriesIn(oldPath, action), 0);
  }

  // Choosing a backup of the open file restores it, after asking, and keeps
  // the current state as a new backup; config.ini stays as it was.
  void restoresABackupOfTheOpenFile() {
    LocationFixture f;
    DatabaseMaintenance maintenance(f.data.db(), BackupSettings());
    const Result<QString> backup =
        maintenance.backUp([](const auto& work) { work(); }, QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    VH_VERIFY_OK(backup);
    f.data.exec(QStringLiteral("INSERT INTO Протокол (Действие, Логин, Детализация) VALUES ('после копии', 'x', '')"));

    f.messages.answers = {QMessageBox::No};
    f.apply(*backup);
    QCOMPARE(f.messages.last().caption, QStringLiteral("Восстановление базы данных"));
    QVERIFY(f.messages.last().text.startsWith(QStringLiteral("Файл «Verholm_2026-12-01_09-30-00.db» — резервная "
                                                             "копия базы данных от 01.12.2026 09:30:00.")));
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='после копии'")), 1);

    f.messages.clear();
    f.messages.answers = {QMessageBox::Yes};
    click(&f.dialog, "ApplyBtn");
    QCOMPARE(f.messages.shown.size(), 2);
    QVERIFY2(f.messages.last().text.startsWith(
                 QStringLiteral("База данных восстановлена из резервной копии от 01.12.2026 09:30:00.")),
             qPrintable(f.messages.last().text));
    QVERIFY(f.dialog.databaseChanged());
    QCOMPARE(f.stored, 1);
    QCOMPARE(f.data.db().path(), f.data.path());
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='после копии'")), 0);
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие=:a"),
                          {{"a", QStringLiteral("Восстановление базы данных из резервной копии: %1").arg(*backup)}}),
             1);
    QCOMPARE(maintenance.backups().list().size(), 2);
    QVERIFY(!QFileInfo::exists(f.iniPath()));
  }

  // A file that looks like a backup, by its name or by its folder, is
  // restored, never worked in: config.ini and the file stay as they were, and
  // the journal entry goes into the database the program works on.
  void aBackupFromElsewhereIsNeverWorkedIn_data() {
    QTest::addColumn<QString>("copy");
    QTest::newRow("a backup's name in another folder") << "старые/Офис_2026-11-30_18-00-00.db";
    QTest::newRow("any name in a folder called Backups") << "флешка/Backups/перед отпуском.db";
  }
  void aBackupFromElsewhereIsNeverWorkedIn() {
    QFETCH(QString, copy);
    LocationFixture f;
    DatabaseMaintenance maintenance(f.data.db(), BackupSettings());
    const Result<QString> backup =
        maintenance.backUp([](const auto& work) { work(); }, QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    VH_VERIFY_OK(backup);
    const QString elsewhere = QDir(f.data.folder()).filePath(copy);
    QDir().mkpath(QFileInfo(elsewhere).absolutePath());
    QVERIFY(QFile::copy(*backup, elsewhere));
    QVERIFY(QFile::remove(*backup));
    QFile original(elsewhere);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    f.data.exec(QStringLiteral("INSERT INTO Протокол (Действие, Логин, Детализация) VALUES ('после копии', 'x', '')"));

    f.apply(elsewhere);
    QCOMPARE(f.messages.shown.size(), 2);
    QCOMPARE(f.messages.shown.first().caption, QStringLiteral("Восстановление базы данных"));
    QVERIFY2(f.messages.shown.first().text.startsWith(
                 QStringLiteral("Файл «%1» — резервная копия базы данных от ").arg(QFileInfo(elsewhere).fileName())),
             qPrintable(f.messages.shown.first().text));
    QVERIFY(f.dialog.databaseChanged());
    QCOMPARE(f.data.db().path(), f.data.path());
    QVERIFY(!QFileInfo::exists(f.iniPath()));
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие='после копии'")), 0);
    const QString action = QStringLiteral("Восстановление базы данных из резервной копии: %1").arg(elsewhere);
    QCOMPARE(f.data.count(QStringLiteral("Протокол"), QStringLiteral("Действие=:a"), {{"a", action}}), 1);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QVERIFY(original.readAll() == bytes);
    original.close();
    QCOMPARE(entriesIn(elsewhere, action), 0);
  }
};

VH_TEST_MAIN(TestDatabaseLocationDialog)
#include "tst_databaselocationdialog.moc"
