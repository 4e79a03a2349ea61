#include "core/db/database.h"
#include "core/db/statement.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderchanges.h"
#include "core/order/orderrepository.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vh;

namespace {

// A file on disk with binary content, to attach.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

const QByteArray kBinary = QByteArray("%PDF-1.7\n\0\x01\xff\xfe", 14) + QByteArray(70000, '\x7f');

} // namespace

class TestOrderRepository : public QObject {
  Q_OBJECT

  struct Env {
    test::TestDatabase data;
    test::OrderFixture fixture{data};
    JournalWriter journal{data.db(), QStringLiteral("Administrator")};
    OrderRepository repository{data.db()};

    qint64 insert(const OrderInput& order) {
      auto id = repository.insert(order, data.adminId(), journal);
      if (!id)
        qFatal("insert failed: %s", qPrintable(id.error().text));
      return *id;
    }
    // The order as an editor opening it now reads it.
    StoredOrder loaded(qint64 id) {
      auto stored = repository.load(id);
      if (!stored || !stored->has_value())
        return {};
      return **stored;
    }
    QVariant column(qint64 id, const QString& column) {
      return data.scalar(QStringLiteral("SELECT %1 FROM Заявки WHERE ID=:id").arg(column), {{"id", id}});
    }
    QVariant expense(qint64 id, qint64 kind) {
      return data.scalar("SELECT Расходные FROM Расходные WHERE Заявка_ID=:o AND Расход_ID=:k",
                         {{"o", id}, {"k", kind}});
    }
    QString lastAction() { return data.scalar("SELECT Действие FROM Протокол ORDER BY ID DESC LIMIT 1").toString(); }
    QString lastDetail() { return data.scalar("SELECT Детализация FROM Протокол ORDER BY ID DESC LIMIT 1").toString(); }
  };

private Q_SLOTS:
  void insertStoresTheOrderWithItsJournalEntry() {
    Env env;
    const qint64 id = env.insert(env.fixture.order());

    QCOMPARE(env.column(id, "Клиент_ID").toLongLong(), env.fixture.clientId);
    QCOMPARE(env.column(id, "Исполнитель_ID").toLongLong(), env.fixture.carrierId);
    QCOMPARE(env.column(id, "Автомобиль_ID").toLongLong(), env.fixture.vehicleId);
    QCOMPARE(env.column(id, "Водитель_ID").toLongLong(), env.fixture.driverId);
    QCOMPARE(env.column(id, "Менеджер_ID").toLongLong(), env.fixture.managerId);
    QCOMPARE(env.column(id, "Тариф_ID").toLongLong(), env.fixture.tariffId);
    QCOMPARE(env.column(id, "НачалоЗаказа").toString(), QStringLiteral("2026-03-02 09:00:00"));
    QCOMPARE(env.column(id, "ОкончаниеЗаказа").toString(), QStringLiteral("2026-03-04 18:30:00"));
    QCOMPARE(env.column(id, "ОбщееВремя").toInt(), 3630);
    QCOMPARE(env.column(id, "Расчет").toInt(), 1);
    QCOMPARE(env.column(id, "Сумма").toDouble(), 1150.0);
    QCOMPARE(env.column(id, "Creator_ID").toLongLong(), env.data.adminId());
    QVERIFY(env.column(id, "ДатаОплатыКлиента").isNull());
    QVERIFY(env.column(id, "ДатаОплатыИсполнителю").isNull());
    QCOMPARE(env.column(id, "Done").toInt(), 0);
    QCOMPARE(env.column(id, "Реклама_ID").toInt(), 0);
    QCOMPARE(env.column(id, "Диспетчер_ID").toInt(), 0);
    QCOMPARE(env.lastAction(), QStringLiteral("Создание заказа № %1").arg(id));
    QCOMPARE(env.lastDetail(), QString());
    // A ticked expense gets a row; one never ticked gets none.
    QCOMPARE(env.expense(id, env.fixture.customsKind).toDouble(), 150.0);
    QCOMPARE(
        env.data.count("Расходные", "Заявка_ID=:o AND Расход_ID=:k", {{"o", id}, {"k", env.fixture.insuranceKind}}), 0);
  }

  // An order registered for another moment (the demo data, an import) carries
  // that moment in the order and in its journal entry.
  void stampedInsertKeepsItsMoment() {
    Env env;
    const QDateTime created(QDate(2025, 11, 3), QTime(14, 5, 9));
    const auto id = env.repository.insert(env.fixture.order(), OrderStamp(env.data.adminId(), created), env.journal);
    VH_VERIFY_OK(id);
    QCOMPARE(env.column(*id, "Создано").toString(), QStringLiteral("2025-11-03 14:05:09"));
    QCOMPARE(env.data.scalar("SELECT ДатаВремя FROM Протокол ORDER BY ID DESC LIMIT 1").toString(),
             QStringLiteral("2025-11-03 14:05:09"));
    QCOMPARE(env.lastAction(), QStringLiteral("Создание заказа № %1").arg(*id));
  }

  void updateWritesPaymentsAndTheChangeList() {
    Env env;
    const qint64 id = env.insert(env.fixture.order());
    OrderInput order = env.fixture.order();
    order.route = QStringLiteral("Москва — Варшава");
    order.clientPaid = true;
    order.clientSum = 1150_money;
    order.clientRoubles = 1150_money;
    order.profit = 1150_money;
    order.done = true;
    const QStringList changes = {QStringLiteral("Маршрут: Москва — Берлин >> Москва — Варшава"),
                                 QStringLiteral("Оплата клиента: Нет >> Да")};
    VH_VERIFY_OK(env.repository.update(id, env.loaded(id), order, changes, env.journal));

    QCOMPARE(env.column(id, "Маршрут").toString(), QStringLiteral("Москва — Варшава"));
    QCOMPARE(env.column(id, "ОплатаКлиента").toInt(), 1);
    QCOMPARE(env.column(id, "ДатаОплатыКлиента").toString(), QStringLiteral("2026-03-05 00:00:00"));
    QCOMPARE(env.column(id, "СуммаКлиентаРуб").toDouble(), 1150.0);
    QCOMPARE(env.column(id, "Done").toInt(), 1);
    QCOMPARE(env.lastAction(), QStringLiteral("Редактирование заказа № %1").arg(id));
    QCOMPARE(env.lastDetail(), changes.join(u'\n'));

    // Unmarking writes False with no date, keeping the amounts as shown.
    order.clientPaid = false;
    VH_VERIFY_OK(env.repository.update(id, env.loaded(id), order, {}, env.journal));
    QCOMPARE(env.column(id, "ОплатаКлиента").toInt(), 0);
    QVERIFY(env.column(id, "ДатаОплатыКлиента").isNull());
    QCOMPARE(env.column(id, "СуммаКлиента").toDouble(), 1150.0);
    QCOMPARE(env.lastDetail(), QString());
  }

  void expenseRowsAreCreatedZeroedAndKept() {
    Env env;
    OrderInput order = env.fixture.order();
    order.expenses = {{env.fixture.customsKind, std::nullopt}, {env.fixture.insuranceKind, std::nullopt}};
    const qint64 id = env.insert(order);
    QCOMPARE(env.data.count("Расходные", "Заявка_ID=:o", {{"o", id}}), 0);

    order.expenses = {{env.fixture.customsKind, 175.5_money}, {env.fixture.insuranceKind, std::nullopt}};
    VH_VERIFY_OK(env.repository.update(id, env.loaded(id), order, {}, env.journal));
    QCOMPARE(env.expense(id, env.fixture.customsKind).toDouble(), 175.5);

    order.expenses = {{env.fixture.customsKind, std::nullopt}, {env.fixture.insuranceKind, std::nullopt}};
    VH_VERIFY_OK(env.repository.update(id, env.loaded(id), order, {}, env.journal));
    QCOMPARE(env.expense(id, env.fixture.customsKind).toDouble(), 0.0);
    QCOMPARE(env.data.count("Расходные", "Заявка_ID=:o", {{"o", id}}), 1);
    const auto stored = env.repository.expenses(id);
    VH_VERIFY_OK(stored);
    QCOMPARE(stored->value(env.fixture.customsKind, -1_money), Money());
  }

  void attachmentsAreStoredByteForByteAndRemoved() {
    Env env;
    QTemporaryDir dir;
    const QString pdf = writeFile(dir, QStringLiteral("Заявка № 5.pdf"), kBinary);
    const QString empty = writeFile(dir, QStringLiteral("пустой.txt"), {});
    OrderInput order = env.fixture.order();
    order.attachments = {{pdf, pdf}, {empty, empty}};
    const qint64 id = env.insert(order);

    QCOMPARE(env.loaded(id).attachments, (QStringList{QStringLiteral("Заявка № 5.pdf"), QStringLiteral("пустой.txt")}));
    const auto content = env.repository.attachmentContent(id, QStringLiteral("Заявка № 5.pdf"));
    VH_VERIFY_OK(content);
    QVERIFY(content->has_value());
    QCOMPARE(content->value(), kBinary);
    QCOMPARE(env.repository.attachmentContent(id, QStringLiteral("пустой.txt"))->value(), QByteArray());
    QVERIFY(!env.repository.attachmentContent(id, QStringLiteral("нет.txt"))->has_value());

    // Keeping one stored entry (in another letter case) and dropping the other
    // deletes exactly the dropped one; a newly added file is stored beside it.
    const QString photo = writeFile(dir, QStringLiteral("фото.jpg"), QByteArray("JFIF"));
    order.attachments = {{QStringLiteral("ЗАЯВКА № 5.PDF"), {}}, {photo, photo}};
    VH_VERIFY_OK(env.repository.update(id, env.loaded(id), order, {}, env.journal));
    QCOMPARE(env.loaded(id).attachments, (QStringList{QStringLiteral("Заявка № 5.pdf"), QStringLiteral("фото.jpg")}));
    QCOMPARE(env.repository.attachmentContent(id, QStringLiteral("Заявка № 5.pdf"))->value(), kBinary);
  }

  // A duplicated order lists its source's files by name only: they stay with
  // the source and are not copied.
  void duplicateStoresOnlyNewFiles() {
    Env env;
    QTemporaryDir dir;
    const QString pdf = writeFile(dir, QStringLiteral("cmr.pdf"), kBinary);
    OrderInput order = env.fixture.order();
    order.attachments = {{pdf, pdf}};
    const qint64 source = env.insert(order);

    const QString photo = writeFile(dir, QStringLiteral("фото.jpg"), QByteArray("JFIF"));
    order.attachments = {{QStringLiteral("cmr.pdf"), {}}, {photo, photo}};
    const qint64 copy = env.insert(order);
    QVERIFY(copy != source);
    QCOMPARE(env.loaded(copy).attachments, QStringList{QStringLiteral("фото.jpg")});
    QCOMPARE(env.loaded(source).attachments, QStringList{QStringLiteral("cmr.pdf")});
  }

  // Whatever step fails, the order, its files, its expenses and its journal
  // entry are all absent.
  void failedSaveLeavesNoTrace_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("unreadable file") << "file";
    QTest::newRow("expenses refused by the engine") << "trigger";
    QTest::newRow("directory entry deleted meanwhile") << "directory";
    QTest::newRow("driver of another vehicle") << "owner";
  }
  void failedSaveLeavesNoTrace() {
    QFETCH(QString, failure);
    Env env;
    QTemporaryDir dir;
    const QString pdf = writeFile(dir, QStringLiteral("cmr.pdf"), kBinary);
    OrderInput order = env.fixture.order();
    order.attachments = {{pdf, pdf}};
    if (failure == u"file")
      order.attachments.append({dir.filePath("нет такого.pdf"), dir.filePath("нет такого.pdf")});
    else if (failure == u"trigger")
      env.data.refuse("INSERT", "Расходные", "диск заполнен");
    else if (failure == u"directory")
      env.data.exec("DELETE FROM Водители WHERE ID=:id", {{"id", env.fixture.driverId}});
    else
      order.driverId =
          env.data.scalar("SELECT ID FROM Водители WHERE Авто_ID=:v", {{"v", env.fixture.otherVehicleId}}).toLongLong();
    const qint64 journalBefore = env.data.count("Протокол");

    const auto inserted = env.repository.insert(order, env.data.adminId(), env.journal);
    QVERIFY(!inserted);
    if (failure == u"trigger")
      QVERIFY(inserted.error().detail.contains(QStringLiteral("диск заполнен")));
    if (failure == u"directory" || failure == u"owner")
      QCOMPARE(inserted.error().text,
               QStringLiteral("«%1» (Водитель) нет в справочнике: возможно, запись удалили в другом окне. "
                              "Выберите значение заново.")
                   .arg(QString::fromUtf8(test::OrderFixture::kDriver)));
    QCOMPARE(env.data.count("Заявки"), 0);
    QCOMPARE(env.data.count("Файлы"), 0);
    QCOMPARE(env.data.count("Расходные"), 0);
    QCOMPARE(env.data.count("Протокол"), journalBefore);
  }

  // The attached files are read before the save takes the database's write
  // lock: an unreadable file is refused at once while another program holds
  // the lock, instead of after waiting for it.
  void filesAreReadBeforeTheWriteLock() {
    Env env;
    if (env.data.db().isServer())
      QSKIP("a server locks rows, not the database");
    auto other = Database::openSqlite(env.data.path());
    VH_VERIFY_OK(other);
    (*other)->begin();
    QTemporaryDir dir;
    OrderInput order = env.fixture.order();
    order.attachments = {{dir.filePath("нет такого.pdf"), dir.filePath("нет такого.pdf")}};
    const auto inserted = env.repository.insert(order, env.data.adminId(), env.journal);
    (*other)->rollback();
    QVERIFY(!inserted);
    QVERIFY2(inserted.error().text.contains(QStringLiteral("нет такого.pdf")), qPrintable(inserted.error().text));
  }

  void failedUpdateKeepsTheStoredOrder() {
    Env env;
    const qint64 id = env.insert(env.fixture.order());
    const qint64 journalBefore = env.data.count("Протокол");
    env.data.refuse("UPDATE", "Расходные", "занято");
    OrderInput order = env.fixture.order();
    order.route = QStringLiteral("Москва — Рига");
    order.expenses = {{env.fixture.customsKind, 10_money}};
    const auto updated =
        env.repository.update(id, env.loaded(id), order, {QStringLiteral("Маршрут: x >> y")}, env.journal);
    QVERIFY(!updated);
    QCOMPARE(env.column(id, "Маршрут").toString(), QStringLiteral("Москва — Берлин"));
    QCOMPARE(env.expense(id, env.fixture.customsKind).toDouble(), 150.0);
    QCOMPARE(env.data.count("Протокол"), journalBefore);

    env.data.stopRefusing("Расходные");
    env.data.exec("DELETE FROM Заявки WHERE ID=:id", {{"id", id}});
    QVERIFY(!env.repository.update(id, env.loaded(id), order, {}, env.journal));
  }

  // Two users opened the same order; the other one saved or deleted it
  // first. The save is refused without a trace unless the stored row is still
  // as it was loaded; a change to another order does not stand in the way.
  void saveOverAnotherUsersChangeIsRefused_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("saved");
    QTest::newRow("changed") << "UPDATE Заявки SET Маршрут='Москва — Минск' WHERE ID=:id" << false;
    QTest::newRow("paid") << "UPDATE Заявки SET ОплатаКлиента=True WHERE ID=:id" << false;
    QTest::newRow("deleted") << "DELETE FROM Заявки WHERE ID=:id" << false;
    QTest::newRow("other order changed") << "UPDATE Заявки SET Маршрут='Москва — Минск' WHERE ID<>:id" << true;
  }
  void saveOverAnotherUsersChangeIsRefused() {
    QFETCH(QString, meanwhile);
    QFETCH(bool, saved);
    Env env;
    const qint64 id = env.insert(env.fixture.order());
    env.insert(env.fixture.order());
    const StoredOrder loaded = env.loaded(id);
    const qint64 journalBefore = env.data.count("Протокол");

    std::unique_ptr<Database> other = env.data.openAnother();
    VH_VERIFY_OK(attempt([&] { Statement(*other, meanwhile).bind("id", id).exec(); }));
    const QVariant storedRoute = env.column(id, "Маршрут");

    OrderInput order = env.fixture.order();
    order.route = QStringLiteral("Москва — Рига");
    const auto updated = env.repository.update(id, loaded, order, {QStringLiteral("Маршрут: x >> y")}, env.journal);
    QCOMPARE(bool(updated), saved);
    if (saved) {
      QCOMPARE(env.column(id, "Маршрут").toString(), order.route);
      return;
    }
    QCOMPARE(updated.error().text, meanwhile.startsWith(u"DELETE") ? OrderRepository::notFoundText(id)
                                                                   : OrderRepository::changedMeanwhileText(id));
    QCOMPARE(env.column(id, "Маршрут"), storedRoute);
    QCOMPARE(env.data.count("Протокол"), journalBefore);
  }

  void loadReadsTheOrderBack() {
    Env env;
    OrderInput order = env.fixture.order();
    order.sourceId = env.fixture.adSourceId;
    order.adId = env.fixture.adChannelId;
    order.carrierPaid = true;
    order.carrierRoubles = 900_money;
    const qint64 id = env.insert(order);

    const auto loaded = env.repository.load(id);
    VH_VERIFY_OK(loaded);
    QVERIFY(loaded->has_value());
    const StoredOrder& o = **loaded;
    QCOMPARE(o.id, id);
    QCOMPARE(o.clientId, env.fixture.clientId);
    QCOMPARE(o.contactPersonId, env.fixture.contactPersonId);
    QCOMPARE(o.start, order.start);
    QCOMPARE(o.end, order.end);
    QCOMPARE(o.totalMinutes, 3630);
    QCOMPARE(o.vehicleTypeId, env.fixture.vehicleTypeId);
    QCOMPARE(o.sourceId, env.fixture.adSourceId);
    QCOMPARE(o.adId, env.fixture.adChannelId);
    QCOMPARE(o.dispatcherId, 0);
    QCOMPARE(o.carrierId, env.fixture.carrierId);
    QCOMPARE(o.vehicleId, env.fixture.vehicleId);
    QCOMPARE(o.driverId, env.fixture.driverId);
    QCOMPARE(o.managerId, env.fixture.managerId);
    QCOMPARE(o.currencyId, env.fixture.roubleId);
    QCOMPARE(o.tariffId, env.fixture.tariffId);
    QCOMPARE(o.route, order.route);
    QCOMPARE(o.transportDescription, order.transportDescription);
    QCOMPARE(o.cashType, 1);
    QCOMPARE(o.sum, 1150_money);
    QVERIFY(!o.clientPaid);
    QVERIFY(!o.clientPaymentDate.isValid());
    QVERIFY(o.carrierPaid);
    QCOMPARE(o.carrierPaymentDate, QDate(2026, 3, 5));
    QCOMPARE(o.carrierRoubles, 900_money);
    QVERIFY(!o.done);
  }

  // A client in euros, a carrier in roubles: each side keeps its own price
  // and currency, and a change of the carrier's is journalled.
  void carrierRateKeepsItsOwnCurrency() {
    Env env;
    const qint64 euro = env.data.scalar("SELECT ID FROM Валюты WHERE Код='EUR'").toLongLong();
    OrderInput order = env.fixture.order();
    order.currencyId = euro;
    order.freightRate = 5800_money;
    order.carrierRate = 350000.50_money;
    order.carrierCurrencyId = env.fixture.roubleId;
    const qint64 id = env.insert(order);
    const StoredOrder loaded = env.loaded(id);
    QCOMPARE(loaded.currencyId, euro);
    QCOMPARE(loaded.freightRate, 5800_money);
    QCOMPARE(loaded.carrierRate, 350000.50_money);
    QCOMPARE(loaded.carrierCurrencyId, env.fixture.roubleId);

    OrderInput changed = order;
    changed.carrierRate = 360000_money;
    const QStringList lines = changeLines(trackedTexts(order), trackedTexts(changed));
    QCOMPARE(lines, QStringList{QStringLiteral("Ставка исполнителю: 350000,5 >> 360000")});
    VH_VERIFY_OK(env.repository.update(id, loaded, changed, lines, env.journal));
    QCOMPARE(env.loaded(id).carrierRate, 360000_money);
    QCOMPARE(env.lastDetail(), lines.first());

    // A currency deleted meanwhile refuses the save, named as the user saw it.
    OrderInput gone = changed;
    gone.carrierCurrencyId = 999;
    gone.shown.carrierCurrency = QStringLiteral("Юань");
    const auto refused = env.repository.update(id, env.loaded(id), gone, {}, env.journal);
    QVERIFY(!refused);
    QVERIFY2(refused.error().text.contains(QStringLiteral("«Юань» (Валюта исполнителя)")),
             qPrintable(refused.error().text));
  }

  // An order whose directory entries were deleted still opens with its rows as stored.
  void loadKeepsAnOrderWithDeletedEntries() {
    Env env;
    const qint64 id = env.insert(env.fixture.order());
    env.data.exec("DELETE FROM Клиенты WHERE ID=:id", {{"id", env.fixture.clientId}});
    env.data.exec("DELETE FROM Менеджеры WHERE ID=:id", {{"id", env.fixture.managerId}});
    const auto loaded = env.repository.load(id);
    VH_VERIFY_OK(loaded);
    QVERIFY(loaded->has_value());
    QCOMPARE((*loaded)->clientId, env.fixture.clientId);
    QCOMPARE((*loaded)->managerId, env.fixture.managerId);
    QCOMPARE((*loaded)->route, QStringLiteral("Москва — Берлин"));

    const auto missing = env.repository.load(id + 100);
    VH_VERIFY_OK(missing);
    QVERIFY(!missing->has_value());
  }

  void removeDeletesTheOrderWithItsChildren() {
    Env env;
    QTemporaryDir dir;
    const QString pdf = writeFile(dir, QStringLiteral("cmr.pdf"), kBinary);
    OrderInput order = env.fixture.order();
    order.attachments = {{pdf, pdf}};
    const qint64 id = env.insert(order);
    const qint64 kept = env.insert(order);

    VH_VERIFY_OK(env.repository.remove(id, env.journal));
    QCOMPARE(env.data.count("Заявки", "ID=:id", {{"id", id}}), 0);
    QCOMPARE(env.data.count("Расходные", "Заявка_ID=:id", {{"id", id}}), 0);
    QCOMPARE(env.data.count("Файлы", "Заявка_ID=:id", {{"id", id}}), 0);
    QCOMPARE(env.data.count("Файлы", "Заявка_ID=:id", {{"id", kept}}), 1);
    QCOMPARE(env.data.count("Расходные", "Заявка_ID=:id", {{"id", kept}}), 1);
    QCOMPARE(env.lastAction(), QStringLiteral("Удаление заказа № %1").arg(id));

    QVERIFY(!env.repository.remove(id, env.journal));
  }

  void propertiesShowCreatorAndState() {
    Env env;
    const qint64 id = env.insert(env.fixture.order());
    env.data.exec("UPDATE Заявки SET Создано='2026-03-01 10:15:00', Done=True WHERE ID=:id", {{"id", id}});
    auto properties = env.repository.properties(id);
    VH_VERIFY_OK(properties);
    QVERIFY(properties->has_value());
    QCOMPARE((*properties)->created, QDateTime(QDate(2026, 3, 1), QTime(10, 15)));
    QCOMPARE((*properties)->creator, QStringLiteral("Administrator"));
    QVERIFY((*properties)->done);

    // The creator's user row is gone: the order's own facts still show.
    env.data.exec("UPDATE Заявки SET Creator_ID=999 WHERE ID=:id", {{"id", id}});
    properties = env.repository.properties(id);
    QCOMPARE((*properties)->creator, QString());
    QVERIFY((*properties)->done);
    QVERIFY(!env.repository.properties(id + 1)->has_value());
  }
};

VH_TEST_MAIN(TestOrderRepository)
#include "tst_orderrepository.moc"
