#include "core/app/databasesetup.h"
#include "core/db/database.h"
#include "core/db/enginefailure.h"
#include "core/db/reads.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "support/orderfixture.h"
#include "support/ownserver.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vh;
using namespace std::chrono_literals;

namespace {

qint64 orderCount(Database& db) {
  return readValue(db, QStringLiteral("SELECT count(*) FROM Заявки"))->toLongLong();
}

QString setting(Database& db, const char* name) {
  return readValue(db, QStringLiteral("SELECT current_setting(:n)"), {{QStringLiteral("n"), QLatin1String(name)}})
      ->toString();
}

// A port where connections are taken by the system and never answered.
class SilentPort final {
public:
  SilentPort() {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_socket, 4) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      qFatal("cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(m_socket); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  int port() const { return m_port; }

private:
  int m_socket = -1;
  int m_port = 0;
};

} // namespace

class TestServerConnection : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() {
    if (!test::TestDatabase::onServer())
      QSKIP("runs against a throwaway PostgreSQL server only");
  }

  // A maintenance restart between two actions: the next read connects anew
  // and runs again, a save after the next restart is stored at the first
  // try, and the new connection is set up as the first one was.
  void restartedServerIsConnectedAgain() {
    test::OwnServer server;
    CreateDatabaseOptions options;
    options.adminPassword = QStringLiteral("admin");
    VH_VERIFY_OK(createDatabaseFile(server.address(), options));
    ServerTimeouts timeouts;
    timeouts.statement = 7s;
    auto opened = Database::open(server.address(), timeouts);
    VH_VERIFY_OK(opened);
    Database& db = **opened;
    JournalWriter journal(db, QStringLiteral("Administrator"));
    OrderRepository orders(db);
    OrderInput order;
    order.route = QStringLiteral("Москва — Минск");
    const qint64 admin = readValue(db, QStringLiteral("SELECT ID FROM Пользователи"))->toLongLong();
    const auto first = orders.insert(order, OrderStamp(admin), journal);
    VH_VERIFY_OK(first);

    server.restart();
    const auto loaded = orders.load(*first);
    VH_VERIFY_OK(loaded);
    QVERIFY(loaded->has_value());
    QCOMPARE((*loaded)->route, order.route);

    server.restart();
    VH_VERIFY_OK(orders.insert(order, OrderStamp(admin), journal));
    QCOMPARE(orderCount(db), 2);
    QCOMPARE(readValue(db, QStringLiteral("SELECT count(*) FROM Протокол WHERE Действие LIKE 'Создание заказа%'"))
                 ->toLongLong(),
             2);
    QCOMPARE(setting(db, "statement_timeout"), QStringLiteral("7s"));
    QCOMPARE(setting(db, "lock_timeout"), QStringLiteral("8s"));
    QCOMPARE(setting(db, "TimeZone"), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
  }

  // The connection breaks in the middle of a save: the save is refused with
  // the message that the connection was lost, nothing of it is stored, and
  // the same save works at the next try.
  void lossInsideASaveFailsAndTheNextSaveWorks() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    data.cutConnection("INSERT", "Заявки");
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    OrderRepository orders(data.db());
    const auto cut = orders.insert(fixture.order(), data.adminId(), journal);
    QVERIFY(!cut);
    QCOMPARE(cut.error().text, engineFailureText(EngineFailure::ConnectionLost));

    auto other = data.openAnother();
    QCOMPARE(orderCount(*other), 0);
    data.stopRefusing("Заявки");
    VH_VERIFY_OK(orders.insert(fixture.order(), data.adminId(), journal));
    QCOMPARE(orderCount(*other), 1);
    QCOMPARE(data.count("Протокол", "Действие LIKE 'Создание заказа%'"), 1);
  }

  // A statement the server works on longer than the time-out is broken off
  // by the server, and the connection serves on. A server process that
  // keeps the connection and stops answering is given up on soon after the
  // time-out. Both end in the time-out message, and once the server answers
  // again the next action works.
  void slowOrSilentServerEndsInTheTimeOutMessage() {
    test::TestDatabase data;
    ServerTimeouts timeouts;
    timeouts.statement = 1s;
    auto opened = Database::open(data.path(), timeouts);
    VH_VERIFY_OK(opened);
    Database& db = **opened;
    const auto slept = attempt([&] { return readValue(db, QStringLiteral("SELECT pg_sleep(3)")); });
    QVERIFY(!slept);
    QCOMPARE(slept.error().text, engineFailureText(EngineFailure::TimedOut));

    const qint64 backend = readValue(db, QStringLiteral("SELECT pg_backend_pid()"))->toLongLong();
    {
      const test::PausedBackend paused(backend);
      QElapsedTimer clock;
      clock.start();
      const auto read = attempt([&] { return orderCount(db); });
      QVERIFY(!read);
      QCOMPARE(read.error().text, engineFailureText(EngineFailure::TimedOut));
      QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }
    VH_VERIFY_OK(attempt([&] { return orderCount(db); }));
    QVERIFY(readValue(db, QStringLiteral("SELECT pg_backend_pid()"))->toLongLong() != backend);
  }

  // A server that takes the connection and never answers: refused after the
  // address's connect time-out, with the seconds waited.
  void silentServerEndsInTheConnectTimeOut() {
    const SilentPort silent;
    QElapsedTimer clock;
    clock.start();
    const auto opened = Database::open(
        QStringLiteral("postgresql://postgres@127.0.0.1:%1/verholm?connect_timeout=2").arg(silent.port()));
    QVERIFY(!opened);
    QVERIFY2(opened.error().text.contains(QStringLiteral("не ответил за 2 с")), qPrintable(opened.error().text));
    QVERIFY(clock.elapsed() < 10000);
  }
};

VH_TEST_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
