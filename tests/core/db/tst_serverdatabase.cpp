#include "core/app/databasesetup.h"
#include "core/db/database.h"
#include "core/db/databasecopy.h"
#include "core/db/enginefailure.h"
#include "core/db/statement.h"
#include "core/journal/journalwriter.h"
#include "core/maintenance/databasemaintenance.h"
#include "core/order/orderrepository.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <thread>

using namespace vh;

namespace {

// A statement on the throwaway server's own database.
void onServer(const QString& sql) {
  const QUrl url(test::TestDatabase::serverAddress());
  const QString name = QStringLiteral("server-admin");
  {
    QSqlDatabase server = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    server.setHostName(url.host());
    server.setPort(url.port());
    server.setUserName(url.userName());
    server.setDatabaseName(QStringLiteral("postgres"));
    QVERIFY2(server.isOpen() || server.open(), qPrintable(server.lastError().text()));
    QSqlQuery query(server);
    query.exec(QStringLiteral("SET client_min_messages = warning"));
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text() + u'\n' + sql));
  }
}

// An empty database on the throwaway server, dropped with the object.
struct EmptyServerDatabase final {
  explicit EmptyServerDatabase(const QString& name) : name(name) {
    onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    onServer(QStringLiteral("CREATE DATABASE %1").arg(name));
  }
  ~EmptyServerDatabase() { onServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)); }
  QString address() const { return test::TestDatabase::serverDatabase(name); }
  QString name;
};

// Every row of every table, in ID order, as engine-neutral text: what a copy
// must keep exactly.
QStringList contentOf(const QString& location) {
  auto opened = Database::open(location);
  if (!opened)
    return {opened.error().text};
  Database& db = **opened;
  QStringList out;
  const bool server = db.isServer();
  QStringList tables;
  {
    Statement q(db, server ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                            "WHERE table_schema = current_schema() ORDER BY 1")
                           : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                            "'sqlite%' ORDER BY 1"));
    q.exec();
    while (q.next())
      tables.append(q.value(0).toString());
  }
  tables.sort();
  for (const QString& table : tables) {
    QSqlQuery q(db.connection());
    q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    while (q.next()) {
      QStringList row{table};
      for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
          row.append(QStringLiteral("NULL"));
        else if (v.metaType().id() == QMetaType::QDateTime)
          row.append(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        else if (v.metaType().id() == QMetaType::Bool)
          row.append(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (v.metaType().id() == QMetaType::Double)
          row.append(QString::number(v.toDouble(), 'g', 15));
        else if (v.metaType().id() == QMetaType::QByteArray)
          row.append(QString::fromLatin1(v.toByteArray().toHex()));
        else
          row.append(v.toString());
      }
      out.append(row.join(u'|'));
    }
  }
  return out;
}

} // namespace

class TestServerDatabase : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    if (!test::TestDatabase::onServer())
      QSKIP("runs against the throwaway PostgreSQL server only");
  }

  // What the user reads when the server database cannot be used: the
  // address, never a password, and what to do.
  void unusableAddressesAreExplained_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing listens") << "postgresql://postgres@127.0.0.1:1/verholm"
                                     << "Нет связи с сервером";
    QTest::newRow("wrong password") << "postgresql://verholm_password@{server}/postgres"
                                    << "Сервер базы данных не принял вход пользователя «verholm_password»";
    QTest::newRow("no such database") << "postgresql://postgres@{server}/verholm_none"
                                      << "На сервере нет базы данных «verholm_none»";
    QTest::newRow("another program's") << "postgresql://postgres@{server}/verholm_foreign"
                                       << "не является базой данных программы Verholm";
    QTest::newRow("empty database") << "postgresql://postgres@{server}/verholm_empty"
                                    << "не является базой данных программы Verholm";
    QTest::newRow("password in the address") << "postgresql://postgres:secret@{server}/postgres"
                                             << "В адресе базы данных";
    QTest::newRow("no database named") << "postgresql://postgres@{server}"
                                       << "Неверный адрес базы данных";
    // The throwaway server speaks no TLS: the address's demand is kept.
    QTest::newRow("encryption required") << "postgresql://postgres@{server}/postgres?sslmode=require"
                                         << "не поддерживает шифрованное соединение, которого требует адрес "
                                            "(sslmode=require)";
  }
  void unusableAddressesAreExplained() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    const QUrl server(test::TestDatabase::serverAddress());
    address.replace(QStringLiteral("{server}"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    onServer(QStringLiteral("DROP ROLE IF EXISTS verholm_password"));
    onServer(QStringLiteral("CREATE ROLE verholm_password LOGIN PASSWORD 'right'"));
    EmptyServerDatabase foreign(QStringLiteral("verholm_foreign"));
    EmptyServerDatabase empty(QStringLiteral("verholm_empty"));
    {
      auto db = Database::openPostgres(foreign.address());
      QVERIFY(!db); // empty yet: refused, nothing created
      QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("foreign"));
      raw.setHostName(server.host());
      raw.setPort(server.port());
      raw.setUserName(server.userName());
      raw.setDatabaseName(foreign.name);
      QVERIFY(raw.open());
      QSqlQuery(raw).exec(QStringLiteral("CREATE TABLE notes (id integer, text text)"));
      raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    qputenv("PGPASSWORD", "wrong");
    const auto opened = Database::open(address);
    qunsetenv("PGPASSWORD");
    QVERIFY(!opened);
    QVERIFY2(opened.error().text.contains(expected), qPrintable(opened.error().fullText()));
    QVERIFY(!opened.error().fullText().contains(QLatin1String("secret")));
    QVERIFY(!opened.error().fullText().contains(QLatin1String("wrong")));
  }

  // The password comes from PGPASSWORD (or the password file), never from
  // the address.
  void passwordComesFromTheEnvironment() {
    onServer(QStringLiteral("DROP ROLE IF EXISTS verholm_password"));
    onServer(QStringLiteral("CREATE ROLE verholm_password LOGIN PASSWORD 'right'"));
    EmptyServerDatabase target(QStringLiteral("verholm_by_password"));
    onServer(QStringLiteral("ALTER DATABASE verholm_by_password OWNER TO verholm_password"));
    QUrl address(target.address());
    address.setUserName(QStringLiteral("verholm_password"));
    qputenv("PGPASSWORD", "right");
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    // Each user of the program gets a role: the creator must be able to make them.
    const Result<void> refused = createDatabaseFile(address.toString(), options);
    QVERIFY(!refused);
    QVERIFY2(refused.error().detail.contains(QStringLiteral("CREATEROLE")), qPrintable(refused.error().fullText()));
    onServer(QStringLiteral("ALTER ROLE verholm_password CREATEROLE"));
    const Result<void> created = createDatabaseFile(address.toString(), options);
    const auto opened = Database::open(address.toString());
    qunsetenv("PGPASSWORD");
    VH_VERIFY_OK(created);
    VH_VERIFY_OK(opened);
  }

  // The server's schema holds the same tables and columns as the file's,
  // and a database with tables of its own is refused untouched.
  void createdSchemaMatchesTheFile() {
    test::TestDatabase server;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Verholm.db"));
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    VH_VERIFY_OK(createDatabaseFile(file, options));
    auto local = Database::open(file);
    VH_VERIFY_OK(local);

    const auto columns = [](Database& db) {
      QStringList out;
      Statement q(db, db.isServer() ? QStringLiteral("SELECT table_name || '.' || column_name FROM "
                                                     "information_schema.columns WHERE table_schema = current_schema()")
                                    : QStringLiteral("SELECT m.name || '.' || p.name FROM sqlite_master m, "
                                                     "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name "
                                                     "NOT LIKE 'sqlite%'"));
      q.exec();
      while (q.next())
        out.append(q.value(0).toString().toLower()); // a server folds unquoted Latin names to lower case
      out.sort();
      return out;
    };
    QCOMPARE(columns(server.db()), columns(**local));
    QCOMPARE(contentOf(server.path()).filter(QRegularExpression("^(Константы|Статусы|ТС|Валюты|Источники)\\|")),
             contentOf(file).filter(QRegularExpression("^(Константы|Статусы|ТС|Валюты|Источники)\\|")));

    const Result<void> again = createDatabaseFile(server.path(), options);
    QVERIFY(!again);
    QVERIFY(again.error().text.contains(QStringLiteral("уже содержит таблицы")));
    QCOMPARE(server.count("Пользователи"), 1);
  }

  // A database whose character classification knows Latin letters only
  // would find "Иванов" by "иванов" nowhere: creating the schema there is
  // refused, with the way to make a fitting one.
  void createRefusesADatabaseBlindToRussianCase() {
    onServer(QStringLiteral("DROP DATABASE IF EXISTS verholm_latin WITH (FORCE)"));
    onServer(QStringLiteral("CREATE DATABASE verholm_latin LC_CTYPE 'C' LC_COLLATE 'C' TEMPLATE template0"));
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    const Result<void> created = createDatabaseFile(test::TestDatabase::serverDatabase("verholm_latin"), options);
    onServer(QStringLiteral("DROP DATABASE verholm_latin WITH (FORCE)"));
    QVERIFY(!created);
    QVERIFY2(created.error().text.contains(QStringLiteral("не различает строчные и прописные русские буквы")),
             qPrintable(created.error().text));
    QVERIFY(created.error().detail.contains(QStringLiteral("LC_CTYPE")));
  }

  // An order another workplace holds locked in its unfinished save: after
  // the lock time-out the save is refused with the busy message, and works
  // once the other is done.
  void lockedOrderIsExplainedAsBusy() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    OrderRepository orders(data.db());
    const auto id = orders.insert(fixture.order(), data.adminId(), journal);
    VH_VERIFY_OK(id);
    auto other = data.openAnother();
    other->begin();
    VH_VERIFY_OK(attempt([&] {
      Statement(*other, QStringLiteral("UPDATE Заявки SET Груз='Мебель' WHERE ID=:id")).bind("id", *id).exec();
    }));
    QVERIFY(QSqlQuery(data.db().connection()).exec(QStringLiteral("SET lock_timeout = '200ms'")));
    OrderInput changed = fixture.order();
    changed.route = QStringLiteral("Москва — Рига");
    const auto loaded = orders.load(*id);
    const auto busy = orders.update(*id, **loaded, changed, {}, journal);
    QVERIFY(!busy);
    QCOMPARE(busy.error().text, engineFailureText(EngineFailure::Busy));
    other->rollback();
    VH_VERIFY_OK(orders.update(*id, **loaded, changed, {}, journal));
  }

  // The command line creates the schema with the demo data in an empty
  // server database, and refuses to do it twice.
  void commandLineCreatesOnTheServer() {
    EmptyServerDatabase target(QStringLiteral("verholm_command_line"));
    const auto run = [](const QStringList& arguments) {
      QProcess process;
      process.start(qEnvironmentVariable("VERHOLM_BINARY"), arguments);
      if (!process.waitForFinished(120000))
        process.kill();
      process.waitForFinished();
      return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAllStandardError()));
    };
    const auto created = run({QStringLiteral("--create-database"), target.address(), QStringLiteral("--demo")});
    QCOMPARE(created.first, 0);
    auto db = Database::open(target.address());
    VH_VERIFY_OK(db);
    Statement orders(**db, QStringLiteral("SELECT count(*) FROM Заявки"));
    QVERIFY(orders.first() && orders.value(0).toLongLong() > 100);
    const auto again = run({QStringLiteral("--create-database"), target.address()});
    QCOMPARE(again.first, 1);
    QVERIFY2(again.second.contains(QStringLiteral("уже содержит таблицы")), qPrintable(again.second));
  }

  // On a server the server compacts, on a worker thread as the window runs
  // it; copies are its own tools' work.
  void maintenanceLeavesCopiesToTheServer() {
    test::TestDatabase data(true);
    DatabaseMaintenance maintenance(data.db(), BackupSettings());
    const RunInBackground inPlace = [](const std::function<void()>& work) { work(); };
    const RunInBackground onWorker = [](const std::function<void()>& work) { std::thread(work).join(); };
    data.exec("DELETE FROM Протокол");
    const QString vacuumed = QStringLiteral("SELECT count(*) FROM pg_stat_user_tables WHERE last_vacuum IS NOT NULL");
    QCOMPARE(data.scalar(vacuumed).toLongLong(), 0);
    const auto compacted = maintenance.compact(onWorker);
    VH_VERIFY_OK(compacted);
    QVERIFY(compacted->before > 0 && compacted->after > 0);
    QCOMPARE(data.scalar(vacuumed).toLongLong(), data.scalar("SELECT count(*) FROM pg_stat_user_tables").toLongLong());
    QCOMPARE(maintenance.location(), data.path());
    const auto backup = maintenance.backUp(inPlace, QDateTime::currentDateTime());
    QVERIFY(!backup);
    QCOMPARE(backup.error().text, DatabaseMaintenance::serverBackupsText());
    QVERIFY(!maintenance.restore(QStringLiteral("/tmp/копия.db"), inPlace, QDateTime::currentDateTime()));
    QVERIFY(data.count("Заявки") > 0);
  }

  // Russian ordering and letter case on the server, as on the file.
  void russianTextSortsAndMatches() {
    test::TestDatabase data;
    for (const char* name : {"ёж", "Яблоко", "еда", "Жук", "арбуз"})
      data.exec("INSERT INTO Группы (Наименование) VALUES (:n)", {{"n", QString::fromUtf8(name)}});
    QStringList sorted;
    Statement q(data.db(), QStringLiteral("SELECT Наименование FROM Группы ORDER BY Наименование COLLATE ru"));
    q.exec();
    while (q.next())
      sorted.append(q.value(0).toString());
    QCOMPARE(sorted, QString::fromUtf8("арбуз еда ёж Жук Яблоко").split(u' '));
    QCOMPARE(data.count("Группы", "lower(Наименование) LIKE lower(:p) ESCAPE '\\'", {{"p", QStringLiteral("%жУ%")}}),
             1);
  }

  // The demo database goes to the server and back into a new file with
  // every row and ID as it was; new rows on the server get new IDs.
  void copyRoundTripKeepsEverything() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    const QString back = dir.filePath(QStringLiteral("back.db"));
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    options.demo = true;
    options.demoData.today = QDate(2026, 12, 11);
    options.demoData.orders = 150;
    VH_VERIFY_OK(createDatabaseFile(file, options));
    EmptyServerDatabase server(QStringLiteral("verholm_copy"));

    QList<FirstLogin> firstLogins;
    const auto there = copyDatabase(file, server.address(), {}, &firstLogins);
    VH_VERIFY_OK(there);
    const auto returned = copyDatabase(server.address(), back);
    VH_VERIFY_OK(returned);
    QCOMPARE(there->size(), returned->size());
    for (qsizetype i = 0; i < there->size(); ++i) {
      QCOMPARE(there->at(i).source, there->at(i).target);
      QCOMPARE(returned->at(i).target, there->at(i).source);
    }
    const QStringList original = contentOf(file);
    QVERIFY(original.size() > 500);
    QCOMPARE(contentOf(server.address()), original);
    QCOMPARE(contentOf(back), original);

    // The copied hashes are no passwords the server checks: each user's role
    // has a new one, printed for the first login.
    QCOMPARE(firstLogins.size(), 5);
    test::TestDatabase::checkPasswordsOf(server.name);
    QUrl workplace(server.address());
    workplace.setUserName(QString());
    for (const FirstLogin& login : std::as_const(firstLogins)) {
      QCOMPARE(login.password.size(), 12);
      auto printed = Database::openPostgresAs(workplace.toString(), {}, login.login, login.password);
      VH_VERIFY_OK(printed);
      QVERIFY2(*printed, qPrintable(login.login));
    }
    auto old =
        Database::openPostgresAs(workplace.toString(), {}, QStringLiteral("Administrator"), QStringLiteral("admin"));
    VH_VERIFY_OK(old);
    QVERIFY(!*old);

    auto db = Database::open(server.address());
    VH_VERIFY_OK(db);
    const qint64 largest = [&] {
      Statement q(**db, QStringLiteral("SELECT max(ID) FROM Заявки"));
      return q.first() ? q.value(0).toLongLong() : 0;
    }();
    Statement insert(**db, QStringLiteral("INSERT INTO Заявки (Маршрут) VALUES (:m)"));
    insert.bind(QStringLiteral("m"), QStringLiteral("новый"));
    QCOMPARE(insert.insert(), largest + 1);
  }

  // A row the server will not take stops the copy with the target empty;
  // a target holding tables is refused before anything is written.
  void failedCopyLeavesTheTargetEmpty() {
    test::TestDatabase source(false);
    EmptyServerDatabase target(QStringLiteral("verholm_copy_failed"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bad.db"));
    VH_VERIFY_OK(copyDatabase(source.path(), file)); // a file holds what the server will not
    {
      auto local = Database::open(file);
      Statement bad(**local, QStringLiteral("INSERT INTO Заявки (Клиент_ID) VALUES ('не число')"));
      bad.exec();
    }
    const auto copied = copyDatabase(file, target.address());
    QVERIFY(!copied);
    const auto opened = Database::open(target.address());
    QVERIFY(!opened);
    QVERIFY(opened.error().text.contains(QStringLiteral("не является базой данных программы Verholm")));

    const auto refused = copyDatabase(file, source.path());
    QVERIFY(!refused);
    QVERIFY(refused.error().text.contains(QStringLiteral("уже содержит таблицы")));
    QCOMPARE(source.count("Заявки"), 0);
  }
};

VH_TEST_MAIN(TestServerDatabase)
#include "tst_serverdatabase.moc"
