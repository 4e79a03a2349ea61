#include "core/db/database.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using namespace vh;

namespace {

constexpr int kRounds = 12;

// One manager's workplace: its own connection, registering orders and
// changing each right after, as fast as it can.
struct Workplace final {
  QString address;
  QString login;
  OrderInput order;
  QList<qint64> created;
  QStringList failures;

  void run() {
    auto opened = Database::open(address);
    if (!opened) {
      failures.append(opened.error().fullText());
      return;
    }
    Database& db = **opened;
    JournalWriter journal(db, login);
    OrderRepository orders(db);
    for (int round = 0; round < kRounds; ++round) {
      OrderInput mine = order;
      mine.route = QStringLiteral("%1, рейс %2").arg(login).arg(round);
      const auto id = orders.insert(mine, OrderStamp(1), journal);
      if (!id) {
        failures.append(id.error().fullText());
        continue;
      }
      created.append(*id);
      const auto loaded = orders.load(*id);
      if (!loaded || !loaded->has_value()) {
        failures.append(QStringLiteral("заказ %1 не прочитан").arg(*id));
        continue;
      }
      mine.comment = QStringLiteral("изменено %1").arg(login);
      if (const auto updated = orders.update(*id, **loaded, mine, {}, journal); !updated)
        failures.append(updated.error().fullText());
    }
  }
};

} // namespace

class TestConcurrentOrders : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Two workplaces save orders at the same moment: nothing is lost, every
  // order has its two journal entries, and of two saves of one order opened
  // by both only the first is stored.
  void twoWorkplacesLoseNothing() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    const qint64 journalBefore = data.count("Протокол");

    Workplace first{data.path(), QStringLiteral("petrova"), fixture.order(), {}, {}};
    Workplace second{data.path(), QStringLiteral("smirnov"), fixture.order(), {}, {}};
    std::unique_ptr<QThread> a(QThread::create([&] { first.run(); }));
    std::unique_ptr<QThread> b(QThread::create([&] { second.run(); }));
    a->start();
    b->start();
    QVERIFY(a->wait(QDeadlineTimer(240000)));
    QVERIFY(b->wait(QDeadlineTimer(240000)));

    QCOMPARE(first.failures, QStringList());
    QCOMPARE(second.failures, QStringList());
    QCOMPARE(first.created.size(), kRounds);
    QCOMPARE(second.created.size(), kRounds);
    QCOMPARE(data.count("Заявки"), 2 * kRounds);
    for (const Workplace* place : {&first, &second}) {
      for (const qint64 id : place->created) {
        QCOMPARE(data.scalar("SELECT Дополнительно FROM Заявки WHERE ID=:id", {{"id", id}}).toString(),
                 QStringLiteral("изменено %1").arg(place->login));
        QCOMPARE(data.count("Протокол", "Действие=:a AND Логин=:l",
                            {{"a", QStringLiteral("Создание заказа № %1").arg(id)}, {"l", place->login}}),
                 1);
        QCOMPARE(data.count("Протокол", "Действие=:a AND Логин=:l",
                            {{"a", QStringLiteral("Редактирование заказа № %1").arg(id)}, {"l", place->login}}),
                 1);
      }
    }
    QCOMPARE(data.count("Протокол"), journalBefore + 4 * kRounds);

    // Both open the same order; both save; the later save is refused.
    const qint64 shared = first.created.first();
    auto other = data.openAnother();
    OrderRepository mine(data.db()), theirs(*other);
    JournalWriter myJournal(data.db(), QStringLiteral("petrova")), theirJournal(*other, QStringLiteral("smirnov"));
    const StoredOrder seenByMe = **mine.load(shared);
    const StoredOrder seenByThem = **theirs.load(shared);
    OrderInput mineChanged = fixture.order(), theirsChanged = fixture.order();
    mineChanged.route = QStringLiteral("Москва — Минск");
    theirsChanged.route = QStringLiteral("Москва — Рига");
    VH_VERIFY_OK(theirs.update(shared, seenByThem, theirsChanged, {}, theirJournal));
    const auto refused = mine.update(shared, seenByMe, mineChanged, {}, myJournal);
    QVERIFY(!refused);
    QCOMPARE(refused.error().text, OrderRepository::changedMeanwhileText(shared));
    QCOMPARE(data.scalar("SELECT Маршрут FROM Заявки WHERE ID=:id", {{"id", shared}}).toString(),
             QStringLiteral("Москва — Рига"));
  }

  // The order's row is the same but its files are not: a save by an editor
  // opened before another user attached or removed a file is refused, and the
  // other user's change stays.
  void aStaleSaveKeepsAnotherUsersFiles() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    auto other = data.openAnother();
    OrderRepository mine(data.db()), theirs(*other);
    JournalWriter myJournal(data.db(), QStringLiteral("petrova")), theirJournal(*other, QStringLiteral("smirnov"));
    QTemporaryDir dir;
    const QString cmr = dir.filePath(QStringLiteral("CMR.pdf"));
    QFile file(cmr);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();

    const qint64 id = *mine.insert(fixture.order(), OrderStamp(1), myJournal);
    const auto fileNames = [&] { return (*mine.load(id))->attachments; };
    const auto commentOnly = [&](const StoredOrder& seen) {
      OrderInput input = fixture.order();
      for (const QString& name : seen.attachments)
        input.attachments.append({name, {}});
      input.comment = QStringLiteral("позвонить перевозчику");
      return input;
    };

    // Attached by them after I opened the order.
    StoredOrder seenByMe = **mine.load(id);
    StoredOrder seenByThem = **theirs.load(id);
    OrderInput attach = fixture.order();
    attach.attachments = {{cmr, cmr}};
    VH_VERIFY_OK(theirs.update(id, seenByThem, attach, {}, theirJournal));
    auto refused = mine.update(id, seenByMe, commentOnly(seenByMe), {}, myJournal);
    QVERIFY(!refused);
    QCOMPARE(refused.error().text, OrderRepository::changedMeanwhileText(id));
    QCOMPARE(fileNames(), QStringList{QStringLiteral("CMR.pdf")});

    // Removed by them after I opened it: my save does not bring it back.
    seenByMe = **mine.load(id);
    seenByThem = **theirs.load(id);
    QCOMPARE(seenByMe.attachments, QStringList{QStringLiteral("CMR.pdf")});
    VH_VERIFY_OK(theirs.update(id, seenByThem, fixture.order(), {}, theirJournal));
    refused = mine.update(id, seenByMe, commentOnly(seenByMe), {}, myJournal);
    QVERIFY(!refused);
    QCOMPARE(fileNames(), QStringList());

    // Opened afresh, the same save goes through.
    seenByMe = **mine.load(id);
    VH_VERIFY_OK(mine.update(id, seenByMe, commentOnly(seenByMe), {}, myJournal));
  }
};

VH_TEST_MAIN(TestConcurrentOrders)
#include "tst_concurrentorders.moc"
