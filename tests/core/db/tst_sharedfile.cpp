#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/directories/namedlistrepository.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "core/rights/loginservice.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace vh;
using namespace std::chrono_literals;

// Two copies of the program on one database file: each has its own
// connection, and neither may fail because the other wrote meanwhile.
namespace {

std::unique_ptr<Database> openSecond(const test::TestDatabase& data) {
  auto opened = Database::openSqlite(data.path());
  if (!opened)
    qFatal("cannot open the second connection: %s", qPrintable(opened.error().fullText()));
  return std::move(opened).value();
}

qint64 insertGroup(Database& db, const QString& name) {
  return attempt([&] {
           Statement insert(db, QStringLiteral("INSERT INTO Группы (Наименование) VALUES (:Наименование)"));
           insert.bind(QStringLiteral("Наименование"), name);
           return insert.insert();
         })
      .value();
}

// Client groups whose changes are journalled, so that every change also writes.
NamedTable journalledGroups() {
  NamedTable t = clientGroupsTable();
  t.createAction = [](const QString&) { return QStringLiteral("Группа добавлена"); };
  t.renameAction = [](const QString&, const QString&) { return QStringLiteral("Группа переименована"); };
  return t;
}
const NamedTable kGroups = journalledGroups();

} // namespace

class TestSharedFile : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // A read of this connection, finished or not, never stands in the way of
  // its next write after the other connection wrote.
  void aReadLeftOpenDoesNotBlockTheNextWrite_data() {
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("write");
    for (const char* read : {"loop left early", "first row kept", "left early inside a transaction"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, then a single write").arg(QLatin1String(read)))) << read << "single";
      QTest::newRow(qPrintable(QStringLiteral("%1, then a transaction").arg(QLatin1String(read))))
          << read << "transaction";
    }
  }
  void aReadLeftOpenDoesNotBlockTheNextWrite() {
    QFETCH(QString, read);
    QFETCH(QString, write);
    test::TestDatabase data;
    Database& mine = data.db();
    const auto other = openSecond(data);
    insertGroup(mine, QStringLiteral("первая"));
    insertGroup(mine, QStringLiteral("вторая"));

    JournalWriter journal(mine, QStringLiteral("Administrator"));
    VH_VERIFY_OK(attempt([&] {
      Statement groups(mine, QStringLiteral("SELECT ID, Наименование FROM Группы ORDER BY ID"));
      if (read == u"first row kept") {
        QVERIFY(groups.first());
      } else if (read == u"loop left early") {
        groups.exec();
        QVERIFY(groups.next());
      } else {
        Transaction transaction(mine);
        groups.exec();
        QVERIFY(groups.next());
        journal.record(QStringLiteral("внутри"));
        transaction.commit();
      }

      insertGroup(*other, QStringLiteral("от другого"));

      if (write == u"single") {
        journal.record(QStringLiteral("после чужой записи"));
      } else {
        Transaction transaction(mine);
        insertGroup(mine, QStringLiteral("моя"));
        journal.record(QStringLiteral("после чужой записи"));
        transaction.commit();
      }
      // The row first() kept stays readable.
      if (read == u"first row kept")
        QCOMPARE(groups.text(QStringLiteral("Наименование")), QStringLiteral("первая"));
    }));
    // A new read sees what the other connection wrote.
    QCOMPARE(data.count("Группы", "Наименование='от другого'"), 1);
    QCOMPARE(data.count("Протокол", "Действие='после чужой записи'"), 1);
  }

  // A loop that writes between its rows outside a transaction would read on
  // from a finished result: it fails at once rather than stop short quietly.
  void walkingAReadPastAWriteFails() {
    test::TestDatabase data;
    insertGroup(data.db(), QStringLiteral("первая"));
    insertGroup(data.db(), QStringLiteral("вторая"));
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    const auto recordEach = [&] {
      Statement groups(data.db(), QStringLiteral("SELECT Наименование FROM Группы ORDER BY ID"));
      groups.exec();
      while (groups.next())
        journal.record(groups.text(QStringLiteral("Наименование")));
    };
    const auto walked = attempt(recordEach);
    QVERIFY(!walked);
    QVERIFY2(walked.error().text.contains(QStringLiteral("прервано")), qPrintable(walked.error().text));
    QCOMPARE(data.count("Протокол"), 1);

    // Inside a transaction the write lock is held, so the same loop is sound.
    VH_VERIFY_OK(attempt([&] {
      Transaction transaction(data.db());
      recordEach();
      transaction.commit();
    }));
    QCOMPARE(data.count("Протокол"), 3);
  }

  // Logins, saved orders and directory changes of two users at once: each of
  // them succeeds, and every one is found afterwards.
  void twoUsersWorkSideBySide() {
    test::TestDatabase data;
    const test::OrderFixture fixture(data);
    const OrderInput order = fixture.order();
    const qint64 admin = data.adminId();
    const QString path = data.path();

    constexpr int kRounds = 12;
    std::atomic<bool> stop = false;
    std::mutex mutex;
    QStringList otherErrors;
    int otherOrders = 0;
    int otherGroups = 0;
    // The other user, in a thread of his own with his own connection, saves an
    // order and adds a client group every few milliseconds.
    std::thread otherUser([&] {
      auto opened = Database::openSqlite(path);
      if (!opened) {
        const std::lock_guard lock(mutex);
        otherErrors.append(opened.error().fullText());
        return;
      }
      Database& db = **opened;
      JournalWriter journal(db, QStringLiteral("petrova"));
      OrderRepository orders(db);
      NamedListRepository groups(db, kGroups);
      while (!stop) {
        const auto saved = orders.insert(order, admin, journal);
        const auto added = groups.insert(QStringLiteral("Группа %1").arg(otherGroups), journal);
        const std::lock_guard lock(mutex);
        if (!saved)
          otherErrors.append(saved.error().fullText());
        else
          ++otherOrders;
        if (!added)
          otherErrors.append(added.error().fullText());
        else
          ++otherGroups;
        std::this_thread::sleep_for(3ms);
      }
    });

    QStringList errors;
    Database& db = data.db();
    JournalWriter journal(db, QStringLiteral("Administrator"));
    OrderRepository orders(db);
    NamedListRepository groups(db, kGroups);
    const qint64 renamed = insertGroup(db, QStringLiteral("Имя 0"));
    for (int round = 0; round < kRounds; ++round) {
      const auto login = LoginService(db).login(QStringLiteral("Administrator"), QStringLiteral("admin"));
      if (!login || !login->has_value())
        errors.append(login ? QStringLiteral("login refused") : login.error().fullText());
      if (const auto saved = orders.insert(order, admin, journal); !saved)
        errors.append(saved.error().fullText());
      if (const auto changed =
              groups.rename(QStringLiteral("Имя %1").arg(round), QStringLiteral("Имя %1").arg(round + 1), journal);
          !changed)
        errors.append(changed.error().fullText());
    }
    stop = true;
    otherUser.join();

    QCOMPARE(errors, QStringList());
    QCOMPARE(otherErrors, QStringList());
    QVERIFY(otherOrders > 0);
    QCOMPARE(data.count("Заявки"), kRounds + otherOrders);
    QCOMPARE(data.count("Группы"), 1 + otherGroups);
    QCOMPARE(data.scalar("SELECT Наименование FROM Группы WHERE ID=:id", {{"id", renamed}}).toString(),
             QStringLiteral("Имя %1").arg(kRounds));
    QCOMPARE(data.count("Протокол", "Логин='Administrator'"), 3 * kRounds);
    QCOMPARE(data.count("Протокол", "Логин='petrova'"), otherOrders + otherGroups);
  }
};

VH_TEST_MAIN(TestSharedFile)
#include "tst_sharedfile.moc"
