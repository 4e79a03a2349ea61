// On a server each user logs in with a role of his own, and the server
// refuses what the user's status denies, whatever client he uses: these tests
// try it with psql, as a manager who wants more than his status gives would.
#include "core/analytics/analyticsrepository.h"
#include "core/directories/namedlistrepository.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "core/rights/loginservice.h"
#include "core/rights/userrepository.h"
#include "gui/app/startup.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

using namespace vh;

namespace {

struct Psql final {
  int exitCode = -1;
  QString out;
  QString err;
};

// One statement through psql as a user of the program, with his password.
Psql psqlAs(const test::TestDatabase& data, const QString& login, const QString& password, const QString& sql) {
  QUrl url(data.userAddress());
  url.setUserName(userRoleName(url.path().mid(1), login));
  QProcess psql;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PGPASSWORD"), password);
  env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
  psql.setProcessEnvironment(env);
  psql.start(QStringLiteral("psql"),
             {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-v"),
              QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), url.toString(), QStringLiteral("-c"), sql});
  if (!psql.waitForFinished(30000))
    qFatal("psql did not finish");
  return {psql.exitCode(), QString::fromUtf8(psql.readAllStandardOutput()).trimmed(),
          QString::fromUtf8(psql.readAllStandardError())};
}

const QString kDemoPassword = QStringLiteral("demo");

} // namespace

class TestServerRights : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<test::TestDatabase> m_data;

  test::TestDatabase& data() { return *m_data; }
  // The demo managers' status, restricted further: no payments, no mail.
  void restrictManagers() {
    for (const char* key : {"PaymentEditor", "WordReportBtn"})
      data().exec(QStringLiteral("INSERT INTO Полномочия (Status_ID, Поле, Изменение) "
                                 "SELECT ID, :key, FALSE FROM Статусы WHERE Название='Менеджер'"),
                  {{"key", QString::fromLatin1(key)}});
  }

private Q_SLOTS:
  void initTestCase() {
    if (!test::TestDatabase::onServer())
      QSKIP("a database file has no roles: the operating system's permissions protect it");
  }
  void init() {
    if (m_data)
      return;
    m_data = std::make_unique<test::TestDatabase>(true, test::TestDatabase::Roles::Own);
    restrictManagers();
    data().exec(QStringLiteral("UPDATE Константы SET Значение='почтовый-секрет' WHERE Ключ='MAIL_PASS'"));
    data().exec(QStringLiteral("INSERT INTO Платежи (Заявка_ID, Сумма) SELECT min(ID), 500 FROM Заявки"));
    data().exec(QStringLiteral("INSERT INTO Протокол (Действие, Логин) VALUES ('Вход в программу', 'petrova'), "
                               "('Вход в программу', 'Administrator'), ('Вход в программу', 'smirnov')"));
  }
  void cleanup() {
    // A refused action changes nothing (each row checks it): its rows share one database.
    if (QTest::currentTestFunction() != QLatin1String("forbiddenActionsAreRefused"))
      m_data.reset();
  }

  // Each action the status denies, tried directly: refused, and the data as before.
  void forbiddenActionsAreRefused_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    const QString firstOrder = QStringLiteral("(SELECT min(ID) FROM Заявки)");
    QTest::newRow("delete an order") << "DELETE FROM Заявки WHERE ID=" + firstOrder << "SELECT count(*) FROM Заявки"
                                     << "Статус «Менеджер» не позволяет удалять заказы.";
    QTest::newRow("tick a payment") << "UPDATE Заявки SET ОплатаКлиента=NOT ОплатаКлиента WHERE ID=" + firstOrder
                                    << "SELECT string_agg(ОплатаКлиента::text, ',' ORDER BY ID) FROM Заявки"
                                    << "не позволяет изменять оплату заказов";
    QTest::newRow("change an amount paid") << "UPDATE Платежи SET Сумма=Сумма+1"
                                           << "SELECT sum(Сумма) FROM Платежи"
                                           << "не позволяет изменять оплату заказов";
    QTest::newRow("add a payment") << "INSERT INTO Платежи (Заявка_ID, Сумма) SELECT " + firstOrder + ", 100"
                                   << "SELECT count(*) FROM Платежи"
                                   << "не позволяет изменять оплату заказов";
    QTest::newRow("raise the own status")
        << "UPDATE Пользователи SET Status_ID=(SELECT Status_ID FROM Пользователи WHERE Логин='Administrator') "
           "WHERE Логин='petrova'"
        << "SELECT Status_ID FROM Пользователи WHERE Логин='petrova'"
        << "не позволяет изменять пользователей";
    QTest::newRow("insert a right") << "INSERT INTO Полномочия (Status_ID, Поле, Изменение) "
                                       "SELECT Status_ID, 'OrderDelete', TRUE FROM Пользователи WHERE Логин='petrova'"
                                    << "SELECT count(*) FROM Полномочия"
                                    << "не позволяет изменять полномочия статусов";
    QTest::newRow("delete the status's rights") << "DELETE FROM Полномочия"
                                                << "SELECT count(*) FROM Полномочия"
                                                << "не позволяет изменять полномочия статусов";
    QTest::newRow("rename a status") << "UPDATE Статусы SET Название='Администратор'"
                                     << "SELECT string_agg(Название, ',' ORDER BY ID) FROM Статусы"
                                     << "не позволяет изменять статусы полномочий";
    QTest::newRow("delete journal rows") << "DELETE FROM Протокол"
                                         << "SELECT count(*) FROM Протокол"
                                         << "permission denied";
    QTest::newRow("update a journal row") << "UPDATE Протокол SET Действие='' WHERE Логин='petrova'"
                                          << "SELECT string_agg(Действие, ',' ORDER BY ID) FROM Протокол"
                                          << "permission denied";
    QTest::newRow("empty the journal") << "TRUNCATE Протокол"
                                       << "SELECT count(*) FROM Протокол"
                                       << "permission denied";
    QTest::newRow("read the password hashes") << "SELECT Пароль FROM Пользователи"
                                              << "SELECT 1"
                                              << "permission denied";
    QTest::newRow("read the mail password") << "SELECT verholm_mail_password()"
                                            << "SELECT 1"
                                            << "не позволяет читать пароль почты";
    QTest::newRow("change the mail server") << "UPDATE Константы SET Значение='evil.example' WHERE Ключ='SMTP'"
                                            << "SELECT Значение FROM Константы WHERE Ключ='SMTP'"
                                            << "не позволяет изменять настройки заявки и почты";
    QTest::newRow("delete a client") << "DELETE FROM Клиенты"
                                     << "SELECT count(*) FROM Клиенты"
                                     << "не позволяет удалять клиентов";
    QTest::newRow("delete a currency") << "DELETE FROM Валюты"
                                       << "SELECT count(*) FROM Валюты"
                                       << "не позволяет удалять валюты";
    QTest::newRow("drop a table") << "DROP TABLE Протокол"
                                  << "SELECT count(*) FROM pg_tables WHERE tablename='протокол' OR tablename='Протокол'"
                                  << "must be owner";
    QTest::newRow("turn the journal's guard off") << "ALTER TABLE Протокол DISABLE ROW LEVEL SECURITY"
                                                  << "SELECT relrowsecurity::text FROM pg_class "
                                                     "WHERE relname='Протокол'"
                                                  << "must be owner";
    QTest::newRow("make a role") << "CREATE ROLE intruder LOGIN"
                                 << "SELECT count(*) FROM pg_roles WHERE rolname='intruder'"
                                 << "permission denied";
    QTest::newRow("act as the owner") << "SET ROLE {owner}"
                                      << "SELECT 1"
                                      << "permission denied";
  }
  void forbiddenActionsAreRefused() {
    QFETCH(QString, sql);
    QFETCH(QString, state);
    QFETCH(QString, message);
    sql.replace(QStringLiteral("{owner}"), data().scalar("SELECT verholm_role('owner')").toString());
    const QVariant before = data().scalar(state);
    const Psql tried = psqlAs(data(), QStringLiteral("petrova"), kDemoPassword, sql);
    QVERIFY2(tried.exitCode != 0, qPrintable(tried.out));
    QVERIFY2(tried.err.contains(message), qPrintable(tried.err));
    QCOMPARE(data().scalar(state), before);
  }

  // The mail password's row is not even there for a status without the mail right.
  void theMailPasswordIsHiddenWithoutTheMailRight() {
    const Psql hidden = psqlAs(data(), QStringLiteral("petrova"), kDemoPassword,
                               "SELECT Значение FROM Константы WHERE Ключ='MAIL_PASS'");
    QCOMPARE(hidden.exitCode, 0);
    QCOMPARE(hidden.out, QString());
    const Psql admin =
        psqlAs(data(), QStringLiteral("Administrator"), QStringLiteral("admin"), "SELECT verholm_mail_password()");
    QCOMPARE(admin.out, QStringLiteral("почтовый-секрет"));
  }

  // Whatever author and moment an insert names, the row carries the session's.
  void theJournalsAuthorCannotBeForged() {
    const Psql forged = psqlAs(data(), QStringLiteral("petrova"), kDemoPassword,
                               "INSERT INTO Протокол (Действие, Логин, ДатаВремя) "
                               "VALUES ('Подделка', 'Administrator', '2001-01-01 00:00:00')");
    QCOMPARE(forged.exitCode, 0);
    QCOMPARE(data().scalar("SELECT Логин FROM Протокол WHERE Действие='Подделка'").toString(),
             QStringLiteral("petrova"));
    QVERIFY(data()
                .scalar("SELECT ДатаВремя > LOCALTIMESTAMP - INTERVAL '1 hour' FROM Протокол "
                        "WHERE Действие='Подделка'")
                .toBool());
  }

  // A user reads his own journal rows and those his journal rights open.
  void theJournalShowsTheUsersTheRightCovers() {
    const QString rows = QStringLiteral("SELECT string_agg(DISTINCT Логин, ',') FROM Протокол");
    QCOMPARE(psqlAs(data(), QStringLiteral("petrova"), kDemoPassword, rows).out, QStringLiteral("petrova"));
    data().exec(QStringLiteral("INSERT INTO Полномочия (Status_ID, Поле, Чтение) "
                               "SELECT p.Status_ID, '#' || s.ID, TRUE FROM Пользователи p, Пользователи s "
                               "WHERE p.Логин='petrova' AND s.Логин='smirnov'"));
    QCOMPARE(psqlAs(data(), QStringLiteral("petrova"), kDemoPassword, rows).out, QStringLiteral("petrova,smirnov"));
  }

  // The same user's work through the program: logged in by the server, it
  // does what the status allows, and a denied action reads in Russian.
  void permittedWorkThroughTheProgramSucceeds() {
    auto opened = Database::openPostgresAs(data().userAddress(), {}, QStringLiteral("Petrova"), kDemoPassword);
    VH_VERIFY_OK(opened);
    QVERIFY(*opened);
    Database& db = **opened;
    QVERIFY(db.authenticatedByServer());
    const auto login = LoginService(db).login(QStringLiteral("Petrova"), kDemoPassword);
    VH_VERIFY_OK(login);
    QVERIFY(login->has_value());
    QCOMPARE((*login)->session.user.fullName, QStringLiteral("Петрова Анна Сергеевна"));

    JournalWriter journal(db, QStringLiteral("Petrova"));
    NamedListRepository sources(db, orderSourcesTable());
    VH_VERIFY_OK(sources.insert(QStringLiteral("Выставка"), journal));
    VH_VERIFY_OK(sources.rename(QStringLiteral("Выставка"), QStringLiteral("Выставка в Минске"), journal));
    QCOMPARE(data().count("Источники", "Наименование='Выставка в Минске'"), 1);
    QCOMPARE(data().count("Протокол", "Логин='petrova' AND Действие='Переименование Источника Заказов Выставка на "
                                      "Выставка в Минске'"),
             1);

    // The analytics and the managers' bonuses read the users' open columns only.
    const Period year{QDate(2000, 1, 1), QDate(2100, 12, 31)};
    VH_VERIFY_OK(AnalyticsRepository(db).rows(Grouping::Manager, year));
    const auto bonuses = AnalyticsRepository(db).bonuses(year);
    VH_VERIFY_OK(bonuses);
    QVERIFY(!bonuses->isEmpty());

    const qint64 order = data().scalar("SELECT min(ID) FROM Заявки").toLongLong();
    const Result<void> removed = OrderRepository(db).remove(order, journal);
    QVERIFY(!removed);
    QVERIFY2(removed.error().text.startsWith(QStringLiteral("Нет доступа")), qPrintable(removed.error().text));
    QVERIFY2(removed.error().detail.contains(QStringLiteral("не позволяет")), qPrintable(removed.error().fullText()));
    QCOMPARE(data().count("Заявки", "ID=:id", {{"id", order}}), 1);
  }

  // A workplace's config.ini holds the address alone; the login typed is the
  // server's login, and a refused one is the login's refusal.
  void aWorkplaceLogsInWithTheTypedLogin() {
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Common]\nDataBasePath=%1\n").arg(data().userAddress()).toUtf8());
    ini.close();
    const QString logins = QStringLiteral("Логин='petrova' AND Действие='Вход в программу'");
    const qint64 before = data().count("Протокол", logins);
    QCOMPARE(runProgram(*qApp, folder.path(), LoginCheck{QStringLiteral("petrova"), kDemoPassword}), 0);
    QCOMPARE(runProgram(*qApp, folder.path(), LoginCheck{QStringLiteral("petrova"), QStringLiteral("admin")}),
             LoginCheck::kRefused);
    QCOMPARE(data().count("Протокол", logins), before + 1);
  }

  // The server checks the password: a wrong one, or a login without a user, is refused.
  void theServerChecksThePassword_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "petrova"
                                    << "Demo";
    QTest::newRow("unknown login") << "nobody"
                                   << "demo";
    QTest::newRow("empty password") << "petrova"
                                    << "";
  }
  void theServerChecksThePassword() {
    QFETCH(QString, login);
    QFETCH(QString, password);
    auto opened = Database::openPostgresAs(data().userAddress(), {}, login, password);
    VH_VERIFY_OK(opened);
    QVERIFY(!*opened);
  }

  // The users window keeps each user's role: created with the user, given
  // the new password, and gone with the user.
  void theUsersWindowKeepsTheRoles() {
    auto opened =
        Database::openPostgresAs(data().userAddress(), {}, QStringLiteral("Administrator"), QStringLiteral("admin"));
    VH_VERIFY_OK(opened);
    QVERIFY(*opened);
    Database& admin = **opened;
    JournalWriter journal(admin, QStringLiteral("Administrator"));
    UserRepository users(admin);
    UserRecord user;
    user.fullName = QStringLiteral("Иванов Иван");
    user.login = QStringLiteral("Иванов");
    user.statusId = data().scalar("SELECT ID FROM Статусы WHERE Название='Менеджер'").toLongLong();
    user.status = QStringLiteral("Менеджер");
    const auto id = users.insert(user, QStringLiteral("первый"), journal);
    VH_VERIFY_OK(id);
    user.id = *id;
    const auto logsIn = [&](const QString& password) {
      auto attempt = Database::openPostgresAs(data().userAddress(), {}, QStringLiteral("иванов"), password);
      return attempt && *attempt;
    };
    QVERIFY(logsIn(QStringLiteral("первый")));
    QCOMPARE(data().count("Пользователи", "ID=:id AND Пароль LIKE 'SCRAM%'", {{"id", *id}}), 0);

    VH_VERIFY_OK(users.update(user, QStringLiteral("второй"), journal));
    QVERIFY(!logsIn(QStringLiteral("первый")));
    QVERIFY(logsIn(QStringLiteral("второй")));

    VH_VERIFY_OK(users.remove({*id, user.fullName}, journal));
    QVERIFY(!logsIn(QStringLiteral("второй")));
    QCOMPARE(data().count("pg_roles", "rolname=:role",
                          {{"role", userRoleName(QUrl(data().userAddress()).path().mid(1), user.login)}}),
             0);
  }

  // A manager whose status denies the users' window cannot delete a user
  // through the program either.
  void aRestrictedUserCannotChangeUsersThroughTheProgram() {
    auto opened = Database::openPostgresAs(data().userAddress(), {}, QStringLiteral("smirnov"), kDemoPassword);
    VH_VERIFY_OK(opened);
    QVERIFY(*opened);
    JournalWriter journal(**opened, QStringLiteral("smirnov"));
    const qint64 petrova = data().scalar("SELECT ID FROM Пользователи WHERE Логин='petrova'").toLongLong();
    const Result<void> removed = UserRepository(**opened).remove({petrova, QStringLiteral("Петрова")}, journal);
    QVERIFY(!removed);
    QVERIFY2(removed.error().text.startsWith(QStringLiteral("Нет доступа")), qPrintable(removed.error().text));
    QCOMPARE(data().count("Пользователи", "ID=:id", {{"id", petrova}}), 1);
  }
};

VH_TEST_MAIN(TestServerRights)
#include "tst_serverrights.moc"
