#include "core/db/database.h"
#include "core/db/serveraddress.h"
#include "support/testmain.h"

using namespace vh;

class TestServerAddress : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The parts of an address reach the driver: the parameters as typed, the
  // program's own where the address sets none.
  void readableAddressesArePassedOn_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QStringList>("options");

    const QString keepAlive = QStringLiteral("keepalives=1");
    QTest::newRow("verified") << "postgresql://office@db.local:5432/verholm?sslmode=verify-full&sslrootcert=/etc/"
                                 "verholm/root.crt"
                              << "db.local" << 5432 << "verholm"
                              << QStringList{"sslmode=verify-full", "sslrootcert=/etc/verholm/root.crt",
                                             "connect_timeout=10", "application_name=Verholm", keepAlive};
    QTest::newRow("default port, short scheme")
        << "postgres://office@db.local/verholm"
        << "db.local" << 5432 << "verholm" << QStringList{"connect_timeout=10", "application_name=Verholm", keepAlive};
    QTest::newRow("own time-out and name, quoted")
        << "postgresql://office@10.0.0.5:6543/verholm?connect_timeout=3&application_name=Office%20North"
        << "10.0.0.5" << 6543 << "verholm"
        << QStringList{"connect_timeout=3", "application_name='Office North'", keepAlive};
    QTest::newRow("IPv6") << "postgresql://office@[::1]:5433/verholm"
                          << "::1" << 5433 << "verholm" << QStringList{"connect_timeout=10"};
    QTest::newRow("Cyrillic database, encoded") << "postgresql://office@db.local/%D0%B1%D0%B0%D0%B7%D0%B0"
                                                << "db.local" << 5432 << "база" << QStringList{};
  }
  void readableAddressesArePassedOn() {
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QStringList, options);
    const Result<ServerAddress> parsed = parseServerAddress(address);
    VH_VERIFY_OK(parsed);
    QCOMPARE(parsed->user, QStringLiteral("office"));
    QCOMPARE(parsed->host, host);
    QCOMPARE(parsed->port, port);
    QCOMPARE(parsed->database, database);
    QCOMPARE(parsed->shown, address);
    const QStringList given = connectOptions(*parsed).split(u';');
    for (const QString& option : options)
      QVERIFY2(given.contains(option), qPrintable(given.join(u' ')));
    QCOMPARE(given.filter(QStringLiteral("connect_timeout=")).size(), 1);
  }

  // Without a user the address is a workplace's: each user logs in to the
  // server with a role of his own, named by the database and his login.
  void anAddressWithoutUserHasEachUserLogIn() {
    const Result<ServerAddress> parsed = parseServerAddress(QStringLiteral("postgresql://db.local:5433/verholm"));
    VH_VERIFY_OK(parsed);
    QVERIFY(parsed->user.isEmpty());
    QCOMPARE(parsed->database, QStringLiteral("verholm"));
    QVERIFY(Database::usersLogInToServer(QStringLiteral("postgresql://db.local:5433/verholm")));
    QVERIFY(!Database::usersLogInToServer(QStringLiteral("postgresql://office@db.local/verholm")));
    QVERIFY(!Database::usersLogInToServer(QStringLiteral("/home/office/Verholm.db")));
    QCOMPARE(userRoleName(QStringLiteral("verholm"), QStringLiteral("Petrova")), QStringLiteral("verholm.petrova"));
    QCOMPARE(userRoleName(QStringLiteral("офис"), QStringLiteral("ПЕТРОВА")), QStringLiteral("офис.петрова"));
  }

  // What is wrong with an address, said so that it can be mended; the
  // address shown as typed, a password never.
  void unreadableAddressesAreExplained_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("shown");

    const QString password = QStringLiteral("В адресе базы данных «postgresql://office@db/verholm» указан пароль.");
    QTest::newRow("password in the user info") << "postgresql://office:secret@db/verholm" << password << "";
    QTest::newRow("password in the query") << "postgresql://office@db/verholm?password=secret" << password << "";
    QTest::newRow("password among parameters")
        << "postgresql://office@db/verholm?sslmode=require&PassWord=secret"
        << "В адресе базы данных «postgresql://office@db/verholm?sslmode=require» указан пароль."
        << "";
    QTest::newRow("password with @ / ? unencoded") << "postgresql://office:se@cr/e?t@db/verholm" << password << "";
    QTest::newRow("non-numeric port") << "postgresql://office@db:54x2/verholm"
                                      << "Неверный порт «54x2» в адресе базы данных «postgresql://office@db:54x2/"
                                         "verholm»."
                                      << "";
    QTest::newRow("port 0") << "postgresql://office@db:0/verholm"
                            << "Неверный порт «0»"
                            << "";
    QTest::newRow("port 65536") << "postgresql://office@db:65536/verholm"
                                << "Неверный порт «65536»"
                                << "";
    QTest::newRow("no database") << "postgresql://office@db:5432"
                                 << "Неверный адрес базы данных «postgresql://office@db:5432»."
                                 << "";
    QTest::newRow("broken IPv6") << "postgresql://office@[::1/verholm"
                                 << "Неверный адрес базы данных «postgresql://office@[::1/verholm»."
                                 << "";
    QTest::newRow("unknown parameter") << "postgresql://office@db/verholm?host=other"
                                       << "Параметр «host» в адресе базы данных"
                                       << "";
    QTest::newRow("bad sslmode") << "postgresql://office@db/verholm?sslmode=always"
                                 << "Неверное значение параметра sslmode=always"
                                 << "verify-full";
    QTest::newRow("bad connect_timeout") << "postgresql://office@db/verholm?connect_timeout=soon"
                                         << "Неверное значение параметра connect_timeout=soon"
                                         << "";
    QTest::newRow("semicolon in a value") << "postgresql://office@db/verholm?application_name=a;b"
                                          << "Неверное значение параметра application_name=a;b"
                                          << "";
  }
  void unreadableAddressesAreExplained() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QFETCH(QString, shown);
    const Result<ServerAddress> parsed = parseServerAddress(address);
    QVERIFY(!parsed);
    QVERIFY2(parsed.error().text.startsWith(expected), qPrintable(parsed.error().text));
    QVERIFY(parsed.error().detail.contains(shown));
    for (const char* secret : {"secret", "se@cr", "e?t"}) {
      QVERIFY(!parsed.error().fullText().contains(QLatin1String(secret)));
      QVERIFY(!Database::shownLocation(address).contains(QLatin1String(secret)));
    }
  }
};

VH_TEST_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
