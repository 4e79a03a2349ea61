#include "core/app/databasesetup.h"
#include "core/db/database.h"
#include "core/db/statement.h"
#include "gui/app/startup.h"
#include "support/fakes.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace vh;

namespace {

QString binary() {
  return qEnvironmentVariable("VERHOLM_BINARY");
}

struct Run {
  int exitCode = -1;
  QString out;
  QString err;
};

Run runProgram(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(binary(), arguments);
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
  }
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

void writeFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
    qFatal("cannot write %s", qPrintable(path));
}

} // namespace

class TestStartup : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void createsDatabasesFromTheCommandLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Офис.db"));
    const Run created = runProgram({QStringLiteral("--create-database"), path, QStringLiteral("--demo"),
                                    QStringLiteral("--admin-password"), QStringLiteral("s3cret")});
    QCOMPARE(created.exitCode, 0);
    QVERIFY(created.out.contains(QStringLiteral("s3cret")));
    const QByteArray size = QByteArray::number(QFileInfo(path).size());
    const Run again = runProgram({QStringLiteral("--create-database"), path});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("уже существует")), qPrintable(again.err));
    QCOMPARE(QByteArray::number(QFileInfo(path).size()), size);
    QCOMPARE(runProgram({QStringLiteral("--version")}).exitCode, 0);
    const Run help = runProgram({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains(QStringLiteral("--create-database")));
    // Russian throughout: no heading or description of the parser's own.
    QVERIFY2(help.out.contains(QStringLiteral("Показать эту справку")), qPrintable(help.out));
    for (const char* english : {"Usage", "Options", "Arguments", "Displays", "[options]"})
      QVERIFY2(!help.out.contains(QLatin1String(english)), english);
  }

  void refusesUnknownOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("windowed start") << QStringList{QStringLiteral("--bogus")} << QStringLiteral("--bogus");
    QTest::newRow("with a command") << QStringList{QStringLiteral("--help"), QStringLiteral("--colour")}
                                    << QStringLiteral("--colour");
  }
  void refusesUnknownOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("Неизвестный параметр: ") + named), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("verholm --help")), qPrintable(run.err));
  }

  // The copy reports every table's rows; a target that exists is refused
  // untouched, and a missing target argument is explained.
  void copiesDatabasesFromTheCommandLine() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Офис.db"));
    const QString target = dir.filePath(QStringLiteral("Копия.db"));
    QCOMPARE(runProgram({QStringLiteral("--create-database"), source, QStringLiteral("--demo")}).exitCode, 0);
    const Run copied = runProgram({QStringLiteral("--copy-database"), source, target});
    QCOMPARE(copied.exitCode, 0);
    QVERIFY2(copied.out.contains(QStringLiteral("Заявки: ")), qPrintable(copied.out));
    QVERIFY(copied.out.contains(QStringLiteral("совпадает с источником")));
    const QByteArray size = QByteArray::number(QFileInfo(target).size());
    const Run again = runProgram({QStringLiteral("--copy-database"), source, target});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("уже существует")), qPrintable(again.err));
    QCOMPARE(QByteArray::number(QFileInfo(target).size()), size);
    const Run missing = runProgram({QStringLiteral("--copy-database"), source});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.contains(QStringLiteral("Укажите, куда копировать")));
  }

  // A copy killed midway leaves no file under the target's name, only its
  // hidden unfinished copy, which the retry clears before it copies.
  void interruptedCopyLeavesNoFile() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Офис.db"));
    const QString target = dir.filePath(QStringLiteral("Копия.db"));
    const QString unfinished = dir.filePath(QStringLiteral(".Копия.db.part"));
    QCOMPARE(runProgram({QStringLiteral("--create-database"), source}).exitCode, 0);
    {
      auto db = Database::openSqlite(source);
      VH_VERIFY_OK(db);
      // Enough rows that copying them takes a while.
      Statement fill(**db, QStringLiteral("INSERT INTO Протокол (Действие, Логин, Детализация) WITH RECURSIVE "
                                          "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                                          "SELECT 'запись', 'test', printf('%0400d', i) FROM n"));
      fill.exec();
    }
    QProcess copy;
    copy.start(binary(), {QStringLiteral("--copy-database"), source, target});
    QByteArray said;
    while (!said.contains("Протокол") && copy.waitForReadyRead(60000))
      said += copy.readAllStandardOutput();
    QVERIFY2(said.contains("Протокол"), said.constData());
    copy.kill();
    QVERIFY(copy.waitForFinished(20000));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(QFileInfo::exists(unfinished));

    const Run again = runProgram({QStringLiteral("--copy-database"), source, target});
    QCOMPARE(again.exitCode, 0);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QVERIFY2(left == (QStringList{QStringLiteral("Копия.db"), QStringLiteral("Офис.db")}), qPrintable(left.join(u' ')));
    VH_VERIFY_OK(Database::checkSqliteFile(target));
    QVERIFY2(again.out.contains(QStringLiteral("совпадает с источником")), qPrintable(again.out));
  }

  void saysHowToRunWithoutADisplay() {
#ifdef Q_OS_WIN
    QSKIP("Windows always has a display");
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      environment.remove(QString::fromLatin1(variable));
    const Run run = runProgram({}, environment);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("xvfb-run")), qPrintable(run.err));
  }

  void endsWithAMessageWhenTheDatabaseIsMissing() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("config.ini")), "[Common]\nDataBasePath=/nowhere/deleted.db\n");
    test::RecordingMessages messages;
    QCOMPARE(vh::runProgram(*qApp, dir.path()), 1);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Не найден файл базы данных \"/nowhere/deleted.dbVerholm.db\".\nПуть задан в "
                                        "файле «%1»: DataBasePath=/nowhere/deleted.db\nПрограмма будет закрыта.")
                             .arg(dir.filePath(QStringLiteral("config.ini")))});
    QCOMPARE(messages.last().caption, QStringLiteral("Ошибка"));
    QCOMPARE(messages.last().icon, QMessageBox::Critical);
    QCOMPARE(messages.last().buttons, QMessageBox::Ok);

    // Without config.ini: the default file next to the program.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("config.ini"))));
    QCOMPARE(vh::runProgram(*qApp, dir.path()), 1);
    QCOMPARE(messages.last().text, QStringLiteral("Не найден файл базы данных \"%1\".\nПуть по умолчанию: файл "
                                                  "Verholm.db в папке программы.\nПрограмма будет закрыта.")
                                       .arg(dir.filePath(QStringLiteral("Verholm.db"))));
  }

  // config.ini names a server that does not answer: the message names the
  // address, never a password, and the program ends.
  void endsWithAMessageWhenTheServerIsUnreachable() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("config.ini")),
              "[Common]\nDataBasePath=postgresql://office@127.0.0.1:1/verholm\n");
    test::RecordingMessages messages;
    QCOMPARE(vh::runProgram(*qApp, dir.path()), 1);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.last().text.startsWith(
                 QStringLiteral("Нет связи с сервером базы данных postgresql://office@127.0.0.1:1/verholm.")),
             qPrintable(messages.last().text));
    QVERIFY(messages.last().text.endsWith(QStringLiteral("Программа будет закрыта.")));
  }

  // The unattended start that checks an installation: it logs in without the
  // login window, opens the register and quits; a refused login has its own
  // exit code, and no message box waits for anybody.
  void checksTheLoginWithoutTheLoginWindow() {
    QTemporaryDir dir;
    VH_VERIFY_OK(createDatabaseFile(dir.filePath(QStringLiteral("Verholm.db")),
                                    CreateDatabaseOptions{QStringLiteral("Пароль 1"), false, {}}));
    test::RecordingMessages messages;
    QCOMPARE(vh::runProgram(*qApp, dir.path(), LoginCheck{QStringLiteral("administrator"), QStringLiteral("Пароль 1")}),
             0);
    QCOMPARE(vh::runProgram(*qApp, dir.path(), LoginCheck{QStringLiteral("Administrator"), QStringLiteral("admin")}),
             LoginCheck::kRefused);
    QVERIFY(messages.shown.isEmpty());
    const QTemporaryDir empty;
    QCOMPARE(vh::runProgram(*qApp, empty.path(), LoginCheck{QStringLiteral("Administrator"), QStringLiteral("admin")}),
             1);
  }

  void endsWithAMessageForAForeignFile() {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Verholm.db")), "PK\x03\x04 not a database");
    test::RecordingMessages messages;
    QCOMPARE(vh::runProgram(*qApp, dir.path()), 1);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.last().text.contains(QStringLiteral("не является базой данных программы Verholm")));
    QVERIFY(messages.last().text.endsWith(QStringLiteral("Программа будет закрыта.")));
  }
};

VH_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
