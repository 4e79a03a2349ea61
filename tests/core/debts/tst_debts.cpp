#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/debts/debtrepository.h"
#include "core/debts/debtsheet.h"
#include "core/debts/reminders.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "support/documentreader.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <numeric>
#include <tuple>

using namespace vh;

namespace {

const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0));
constexpr qint64 kRouble = 1, kDollar = 2, kEuro = 3; // the fixed rows of Валюты

// One order as the debt rules see it. Each party gets a row of its own, named as given.
struct Order {
  QString client = QStringLiteral("Клиент");
  QString carrier = QStringLiteral("Исполнитель");
  qint64 currency = kRouble;
  double sum = 1000;
  bool clientPaid = false;
  double clientSum = 0;
  bool carrierPaid = false;
  double carrierSum = 800;
  double carrierRate = 0;
  qint64 carrierCurrency = 0; // the order's
  QDateTime end = kNow.addDays(-10);
  bool done = false;
};

struct Orders {
  qint64 partyId(const QString& table, const QString& column, const QString& name) {
    const QVariant id = data.scalar(QStringLiteral("SELECT ID FROM %1 WHERE %2=:n").arg(table, column), {{"n", name}});
    if (id.isValid())
      return id.toLongLong();
    return data.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:n)").arg(table, column), {{"n", name}});
  }

  // The order with a payment for each paid side, as the program stores it;
  // without a rate, the carrier agreed the amount entered for him.
  qint64 add(const Order& o) {
    const qint64 id = data.exec(
        "INSERT INTO Заявки (Клиент_ID, Исполнитель_ID, Валюта_ID, ОкончаниеЗаказа, Маршрут, Сумма, ОплатаКлиента, "
        "СуммаКлиента, ОплатаИсполнителю, СуммаИсполнителю, СтавкаИсполнителю, ВалютаИсполнителя_ID, Done) "
        "VALUES (:c, :w, :v, :e, :r, :s, :cp, :cs, :wp, :ws, :wr, :wv, :d)",
        {{"c", partyId("Клиенты", "Организация", o.client)},
         {"w", partyId("Исполнители", "Исполнитель", o.carrier)},
         {"v", o.currency},
         {"e", o.end},
         {"r", QStringLiteral("Москва — Минск")},
         {"s", o.sum},
         {"cp", o.clientPaid},
         {"cs", o.clientSum},
         {"wp", o.carrierPaid},
         {"ws", o.carrierSum},
         {"wr", o.carrierRate > 0 ? o.carrierRate : o.carrierSum},
         {"wv", o.carrierCurrency},
         {"d", o.done}});
    const auto pay = [&](int side, double amount) {
      data.exec("INSERT INTO Платежи (Заявка_ID, Сторона, Дата, Сумма, СуммаРуб) VALUES (:o, :s, :d, :a, :a)",
                {{"o", id}, {"s", side}, {"d", o.end}, {"a", amount}});
    };
    if (o.clientPaid)
      pay(0, o.clientSum);
    if (o.carrierPaid)
      pay(1, o.carrierSum);
    return id;
  }

  QList<DebtGroup> groups(DebtSide side) {
    auto groups = DebtRepository(data.db()).groups(side, kNow);
    if (!groups)
      qFatal("%s", qPrintable(groups.error().text));
    return *groups;
  }

  test::TestDatabase data;
};

// The debt sheet as a spreadsheet program reads it.
test::XlsxReader writtenSheet(const DebtSheet& content) {
  const Result<QByteArray> bytes = writeDebtSheet(content);
  if (!bytes)
    qFatal("the debt sheet was not written: %s", qPrintable(bytes.error().text));
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("debts.xlsx")));
  if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
    qFatal("cannot write %s", qPrintable(file.fileName()));
  file.close();
  return test::XlsxReader(file.fileName());
}

Money ageSum(const AgeAmounts& byAge) {
  return std::accumulate(byAge.begin(), byAge.end(), Money());
}

} // namespace

class TestDebts : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // What a client owes on one order; -1: the order is not listed.
  void clientDebtRule_data() {
    QTest::addColumn<bool>("paid");
    QTest::addColumn<double>("sum");
    QTest::addColumn<double>("clientSum");
    QTest::addColumn<qint64>("currency");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("endInDays");
    QTest::addColumn<double>("debt");
    QTest::newRow("unpaid") << false << 1200.0 << 0.0 << kRouble << false << -5 << 1200.0;
    QTest::newRow("unpaid, an amount noted") << false << 1200.0 << 1000.0 << kRouble << false << -5 << 1200.0;
    QTest::newRow("paid short") << true << 1200.0 << 1000.0 << kRouble << false << -5 << 200.0;
    QTest::newRow("paid short by a kopeck") << true << 1200.0 << 1199.99 << kRouble << false << -5 << 0.01;
    QTest::newRow("short by less than half a kopeck") << true << 1200.0 << 1199.996 << kRouble << false << -5 << -1.0;
    QTest::newRow("paid in full") << true << 1200.0 << 1200.0 << kRouble << false << -5 << -1.0;
    QTest::newRow("paid more") << true << 1200.0 << 1300.0 << kRouble << false << -5 << -1.0;
    QTest::newRow("archived, unpaid") << false << 900.0 << 0.0 << kRouble << true << -200 << 900.0;
    QTest::newRow("archived, paid") << true << 900.0 << 900.0 << kRouble << true << -200 << -1.0;
    QTest::newRow("not ended yet") << false << 500.0 << 0.0 << kRouble << false << 3 << 500.0;
    QTest::newRow("nothing to pay") << false << 0.0 << 0.0 << kRouble << false << -5 << -1.0;
    QTest::newRow("dollars") << true << 1500.0 << 1000.0 << kDollar << false << -5 << 500.0;
    QTest::newRow("euros") << false << 2500.5 << 0.0 << kEuro << false << -5 << 2500.5;
  }
  void clientDebtRule() {
    QFETCH(bool, paid);
    QFETCH(double, sum);
    QFETCH(double, clientSum);
    QFETCH(qint64, currency);
    QFETCH(bool, done);
    QFETCH(int, endInDays);
    QFETCH(double, debt);
    Orders orders;
    Order o;
    o.client = QStringLiteral("ООО «Ромашка»");
    o.currency = currency;
    o.sum = sum;
    o.clientPaid = paid;
    o.clientSum = clientSum;
    o.done = done;
    o.end = kNow.addDays(endInDays);
    const qint64 id = orders.add(o);
    // A paid order of another client is never listed.
    Order other;
    other.client = QStringLiteral("АО «Вектор»");
    other.clientPaid = true;
    other.clientSum = other.sum;
    orders.add(other);

    const QList<DebtGroup> groups = orders.groups(DebtSide::Clients);
    if (debt < 0) {
      QVERIFY(groups.isEmpty());
      return;
    }
    QCOMPARE(groups.size(), 1);
    const DebtGroup& g = groups.first();
    QCOMPARE(g.party, o.client);
    QCOMPARE(g.currencyId, currency);
    QCOMPARE(g.orders, 1);
    QCOMPARE(g.debt, Money::fromNumber(debt));
    QCOMPARE(ageSum(g.byAge), Money::fromNumber(debt));
    QCOMPARE(!g.byAge[size_t(DebtAge::NotDue)].isZero(), endInDays > 0);

    const auto owed = DebtRepository(orders.data.db()).orders(DebtSide::Clients, g.partyId, g.currencyId);
    VH_VERIFY_OK(owed);
    QCOMPARE(owed->size(), 1);
    QCOMPARE(owed->first().id, id);
    QCOMPARE(owed->first().debt, Money::fromNumber(debt));
  }

  // What the forwarder owes a carrier: the rate agreed with him, in his
  // currency, less what he was paid; without a rate, the amount entered for
  // him while unpaid. The order here is in euros.
  void carrierDebtRule_data() {
    QTest::addColumn<bool>("paid");
    QTest::addColumn<double>("carrierSum");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint64>("currency");
    QTest::addColumn<bool>("done");
    QTest::addColumn<double>("debt");
    QTest::newRow("unpaid") << false << 800.0 << 0.0 << 0LL << false << 800.0;
    QTest::newRow("paid") << true << 800.0 << 0.0 << 0LL << false << -1.0;
    QTest::newRow("archived, unpaid") << false << 650.25 << 0.0 << 0LL << true << 650.25;
    QTest::newRow("nothing to pay") << false << 0.0 << 0.0 << 0LL << false << -1.0;
    QTest::newRow("rate in roubles, unpaid") << false << 0.0 << 350000.0 << kRouble << false << 350000.0;
    QTest::newRow("rate in roubles, part paid") << true << 100000.0 << 350000.0 << kRouble << false << 250000.0;
    QTest::newRow("rate in roubles, paid") << true << 350000.0 << 350000.0 << kRouble << false << -1.0;
    QTest::newRow("rate in the order's currency") << false << 0.0 << 4700.0 << kEuro << false << 4700.0;
  }
  void carrierDebtRule() {
    QFETCH(bool, paid);
    QFETCH(double, carrierSum);
    QFETCH(double, rate);
    QFETCH(qint64, currency);
    QFETCH(bool, done);
    QFETCH(double, debt);
    Orders orders;
    Order o;
    o.currency = kEuro;
    o.carrierRate = rate;
    o.carrierCurrency = currency;
    o.carrier = QStringLiteral("ООО «Трансавто»");
    o.clientPaid = true; // the client's side plays no part
    o.clientSum = o.sum;
    o.carrierPaid = paid;
    o.carrierSum = carrierSum;
    o.done = done;
    orders.add(o);
    QVERIFY(orders.groups(DebtSide::Clients).isEmpty());
    const QList<DebtGroup> groups = orders.groups(DebtSide::Carriers);
    if (debt < 0) {
      QVERIFY(groups.isEmpty());
      return;
    }
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first().party, o.carrier);
    QCOMPARE(groups.first().currencyId, currency == 0 ? kEuro : currency);
    QCOMPARE(groups.first().debt, Money::fromNumber(debt));
  }

  // The age columns around their edges, as the statement sums them and as
  // the orders below count their days.
  void ageBuckets_data() {
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("days"); // -1: not due
    const QDate today = kNow.date();
    QTest::newRow("ends later today") << kNow.addSecs(3600) << int(DebtAge::NotDue) << -1;
    QTest::newRow("ends in three days") << kNow.addDays(3) << int(DebtAge::NotDue) << -1;
    QTest::newRow("no end date") << QDateTime() << int(DebtAge::NotDue) << -1;
    QTest::newRow("ended this morning") << kNow.addSecs(-3600) << int(DebtAge::UpTo30) << 0;
    QTest::newRow("30 days, late evening")
        << QDateTime(today.addDays(-30), QTime(23, 59)) << int(DebtAge::UpTo30) << 30;
    QTest::newRow("30 days, at midnight") << today.addDays(-30).startOfDay() << int(DebtAge::UpTo30) << 30;
    QTest::newRow("31 days, late evening")
        << QDateTime(today.addDays(-31), QTime(23, 59)) << int(DebtAge::UpTo60) << 31;
    QTest::newRow("60 days") << QDateTime(today.addDays(-60), QTime(8, 0)) << int(DebtAge::UpTo60) << 60;
    QTest::newRow("61 days") << QDateTime(today.addDays(-61), QTime(23, 0)) << int(DebtAge::UpTo90) << 61;
    QTest::newRow("90 days") << today.addDays(-90).startOfDay() << int(DebtAge::UpTo90) << 90;
    QTest::newRow("91 days") << QDateTime(today.addDays(-91), QTime(23, 59, 59)) << int(DebtAge::Over90) << 91;
    QTest::newRow("a year") << kNow.addDays(-365) << int(DebtAge::Over90) << 365;
  }
  void ageBuckets() {
    QFETCH(QDateTime, end);
    QFETCH(int, age);
    QFETCH(int, days);
    QCOMPARE(int(debtAge(end, kNow)), age);
    QCOMPARE(debtDays(end, kNow).value_or(-1), days);

    Orders orders;
    Order o;
    o.end = end;
    o.sum = 700;
    orders.add(o);
    const QList<DebtGroup> groups = orders.groups(DebtSide::Clients);
    QCOMPARE(groups.size(), 1);
    AgeAmounts expected{};
    expected[size_t(age)] = 700_money;
    QCOMPARE(groups.first().byAge, expected);
  }

  // Saved orders are aged from the due date their terms give: from the
  // invoice, from the originals (not yet: not due), from the unloading.
  void agedFromTheDueDate() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    const auto add = [&](const PaymentTerms& client, const std::function<void(OrderInput&)>& change) {
      OrderInput order = fixture.order();
      order.carrierPaid = false;
      order.end = kNow.addDays(-3);
      setTerms(order, PaymentSide::Client, client);
      change(order);
      const Result<qint64> id = OrderRepository(data.db()).insert(order, data.adminId(), journal);
      if (!id)
        qFatal("%s", qPrintable(id.error().text));
      return *id;
    };
    const qint64 invoiced = add({10, false, TermEvent::Invoice}, [](OrderInput& o) {
      o.clientInvoiceDate = QDate(2025, 5, 1);
      // 13 June 2025 is a Friday: three banking days later is Wednesday.
      setTerms(o, PaymentSide::Carrier, {3, true, TermEvent::Originals});
      o.originalsReceived = QDate(2025, 6, 13);
    });
    const qint64 awaiting = add({5, true, TermEvent::Originals}, [](OrderInput&) {});
    const qint64 ended = add({}, [](OrderInput&) {});
    const qint64 later = add({30, false, TermEvent::Unloading}, [](OrderInput&) {});
    const auto stored = [&](qint64 id, const char* column) {
      return data.scalar(QStringLiteral("SELECT %1 FROM Заявки WHERE ID=:id").arg(QString::fromUtf8(column)),
                         {{"id", id}});
    };
    QCOMPARE(stored(invoiced, "СрокОплатыКлиента").toDateTime(), QDate(2025, 5, 11).startOfDay());
    QCOMPARE(stored(invoiced, "СрокОплатыИсполнителю").toDateTime(), QDate(2025, 6, 18).startOfDay());
    QVERIFY(stored(awaiting, "СрокОплатыКлиента").isNull());
    QCOMPARE(stored(later, "СрокОплатыКлиента").toDateTime(), kNow.addDays(27));

    DebtRepository debts(data.db());
    const auto groups = debts.groups(DebtSide::Clients, kNow);
    VH_VERIFY_OK(groups);
    QCOMPARE(groups->size(), 1);
    QCOMPARE(groups->first().byAge, (AgeAmounts{2300_money, 1150_money, 1150_money, Money(), Money()}));
    const auto owed = debts.orders(DebtSide::Clients, fixture.clientId, fixture.roubleId);
    VH_VERIFY_OK(owed);
    QList<qint64> ids;
    for (const DebtOrder& o : *owed)
      ids.append(o.id);
    // The longest due first, those without a due date last.
    QCOMPARE(ids, (QList<qint64>{invoiced, ended, later, awaiting}));
    QCOMPARE(owed->at(0).due, QDate(2025, 5, 11).startOfDay());
    QCOMPARE(debtDays(owed->at(0).due, kNow), 35);
    QVERIFY(!owed->at(3).due.isValid());
    QCOMPARE(owed->at(3).event, TermEvent::Originals);

    const auto carriers = debts.groups(DebtSide::Carriers, kNow);
    VH_VERIFY_OK(carriers);
    QCOMPARE(carriers->size(), 1);
    QCOMPARE(carriers->first().byAge[size_t(DebtAge::NotDue)], 900_money);

    // Overdue is what fell due before today: the invoiced and the ended order.
    const auto standing = debts.standing(DebtSide::Clients, fixture.clientId, kNow);
    VH_VERIFY_OK(standing);
    QCOMPARE(standing->size(), 1);
    const PartyStanding& s = standing->first();
    QCOMPARE(s.rate, 1.0);
    QCOMPARE(s.debt, 4600_money);
    QCOMPARE(s.overdue, 2300_money);
    QCOMPARE(s.overdueOrders, 2);
    QCOMPARE(s.oldestDue, QDate(2025, 5, 11).startOfDay());
    QCOMPARE(*debts.roublesPerUnit(fixture.roubleId), 1.0);
  }

  // What the reminders name as of a day (15 June 2025, a Sunday): the
  // carrier's originals from the fourteenth day after the unloading, for
  // active orders; clients late since before today; carriers due by Sunday.
  void remindersAsOfNow() {
    Orders orders;
    const auto add = [&](QDateTime end, bool done = false) {
      Order o;
      o.end = std::move(end);
      o.done = done;
      return orders.add(o);
    };
    const qint64 received = add(kNow.addDays(-30));
    orders.data.exec("UPDATE Заявки SET ОригиналыПолучены=:d WHERE ID=:id",
                     {{"d", kNow.addDays(-20)}, {"id", received}});
    const qint64 archived = add(kNow.addDays(-30), true);
    const qint64 fourteen = add(kNow.addDays(-14));
    const qint64 thirteen = add(kNow.addDays(-13));
    const qint64 tonight = add(kNow.addSecs(5 * 3600));
    add(kNow.addDays(1)); // Monday: next week

    const auto read = Reminders(orders.data.db()).read(kNow, 14);
    VH_VERIFY_OK(read);
    QHash<int, QList<qint64>> byKind;
    for (const Reminder& r : *read)
      byKind[int(r.kind)].append(r.orderId);
    QCOMPARE(byKind.value(int(ReminderKind::OriginalsMissing)), QList<qint64>{fourteen});
    QCOMPARE(byKind.value(int(ReminderKind::ClientOverdue)), (QList<qint64>{received, archived, fourteen, thirteen}));
    QCOMPARE(byKind.value(int(ReminderKind::CarrierDue)),
             (QList<qint64>{received, archived, fourteen, thirteen, tonight}));
    QCOMPARE(read->last().text,
             QStringLiteral("Заказ № %1: Исполнитель, срок оплаты 15.06.2025, к оплате 800,00 Рубль").arg(tonight));
    // Seven days: the thirteenth day is reminded too.
    const auto sooner = Reminders(orders.data.db()).read(kNow, 7);
    VH_VERIFY_OK(sooner);
    QCOMPARE(std::count_if(sooner->begin(), sooner->end(),
                           [](const Reminder& r) { return r.kind == ReminderKind::OriginalsMissing; }),
             2);
  }

  // One row per party and currency, largest first; totals per currency add
  // the rows up column by column.
  void groupsAndTotals() {
    Orders orders;
    const QString romashka = QStringLiteral("ООО «Ромашка»");
    const QString vektor = QStringLiteral("АО «Вектор»");
    const auto add = [&](const QString& client, qint64 currency, double sum, int endInDays) {
      Order o;
      o.client = client;
      o.currency = currency;
      o.sum = sum;
      o.end = kNow.addDays(endInDays);
      return orders.add(o);
    };
    const qint64 older = add(romashka, kRouble, 100.10, -40);
    const qint64 newer = add(romashka, kRouble, 200.20, -2);
    add(romashka, kDollar, 50, 5);
    add(vektor, kRouble, 1000, -100);
    add(vektor, kDollar, 20.05, -70);
    add(vektor, kDollar, 30.05, -10);

    const QList<DebtGroup> groups = orders.groups(DebtSide::Clients);
    QStringList rows;
    for (const DebtGroup& g : groups)
      rows.append(
          QStringLiteral("%1 %2 %3 %4").arg(g.party, g.currency).arg(g.orders).arg(g.debt.toNumber(), 0, 'f', 2));
    QCOMPARE(rows, (QStringList{"АО «Вектор» Рубль 1 1000.00", "ООО «Ромашка» Рубль 2 300.30",
                                "АО «Вектор» Доллар США 2 50.10", "ООО «Ромашка» Доллар США 1 50.00"}));
    QCOMPARE(groups[1].byAge, (AgeAmounts{Money(), 200.20_money, 100.10_money, Money(), Money()}));
    QCOMPARE(groups[2].byAge, (AgeAmounts{Money(), 30.05_money, Money(), 20.05_money, Money()}));

    const QList<DebtTotal> totals = totalsByCurrency(groups);
    QCOMPARE(totals.size(), 2);
    QCOMPARE(totals[0].currency, QStringLiteral("Доллар США"));
    QCOMPARE(totals[0].orders, 3);
    QCOMPARE(totals[0].debt, 100.10_money);
    QCOMPARE(totals[0].byAge, (AgeAmounts{50_money, 30.05_money, Money(), 20.05_money, Money()}));
    QCOMPARE(totals[1].currency, QStringLiteral("Рубль"));
    QCOMPARE(totals[1].debt, 1300.30_money);
    QCOMPARE(totals[1].byAge, (AgeAmounts{Money(), 200.20_money, 100.10_money, Money(), 1000_money}));

    // The orders of a row, the longest due first.
    const auto owed = DebtRepository(orders.data.db()).orders(DebtSide::Clients, groups[1].partyId, kRouble);
    VH_VERIFY_OK(owed);
    QCOMPARE(owed->size(), 2);
    QCOMPARE(owed->at(0).id, older);
    QCOMPARE(owed->at(1).id, newer);
    QCOMPARE(owed->at(1).route, QStringLiteral("Москва — Минск"));

    // A client deleted from its directory still owes, under a name that says so.
    orders.data.exec("DELETE FROM Клиенты WHERE Организация=:n", {{"n", vektor}});
    const QList<DebtGroup> after = orders.groups(DebtSide::Clients);
    QCOMPARE(after.size(), 4);
    QCOMPARE(debtPartyName(after.first()), QStringLiteral("(нет в справочнике)"));
  }

  // On the demo data the pages agree with plain statements over the orders
  // and their payments, and every row's age columns add up to its debt.
  void demoDatabaseAgreesWithStatements() {
    test::TestDatabase data(true);
    // A plain statement over the orders and their payments, by party and currency.
    const QString sumsOf =
        QStringLiteral("SELECT %1 AS Сторона, Валюта, sum(Долг) FROM (SELECT Заявки.%1, %2 AS Валюта, %3 - "
                       "COALESCE(sum(Платежи.Сумма), 0) "
                       "AS Долг FROM Заявки LEFT JOIN Платежи ON Платежи.Заявка_ID=Заявки.ID AND Платежи.Сторона=%4 "
                       "GROUP BY Заявки.ID, Заявки.%1, %2, %3) d WHERE Долг>0.005 GROUP BY %1, Валюта");
    const auto expected = [&](const QString& party, const QString& currency, const QString& due, int side) {
      QHash<QString, double> sums;
      QSqlQuery q(data.db().connection());
      if (!q.exec(sumsOf.arg(party, currency, due).arg(side)))
        qFatal("%s", qPrintable(q.lastError().text()));
      while (q.next())
        sums[q.value(0).toString() + u'/' + q.value(1).toString()] += q.value(2).toDouble();
      return sums;
    };
    const struct {
      DebtSide side;
      QHash<QString, double> sums;
    } pages[] = {
        {DebtSide::Clients,
         expected(QStringLiteral("Клиент_ID"), QStringLiteral("Заявки.Валюта_ID"), QStringLiteral("Заявки.Сумма"), 0)},
        {DebtSide::Carriers, expected(QStringLiteral("Исполнитель_ID"), QStringLiteral("Заявки.ВалютаИсполнителя_ID"),
                                      QStringLiteral("Заявки.СтавкаИсполнителю"), 1)},
    };
    for (const auto& page : pages) {
      auto groups = DebtRepository(data.db()).groups(page.side, QDateTime::currentDateTime());
      VH_VERIFY_OK(groups);
      QVERIFY(groups->size() > 3);
      QCOMPARE(groups->size(), page.sums.size());
      Money previous = Money::max();
      for (const DebtGroup& g : *groups) {
        const QString key = QString::number(g.partyId) + u'/' + QString::number(g.currencyId);
        QVERIFY2(page.sums.contains(key), qPrintable(key));
        QVERIFY2(std::fabs(page.sums[key] - g.debt.toNumber()) < 0.005, qPrintable(key));
        QVERIFY2(ageSum(g.byAge) == g.debt, qPrintable(key));
        QVERIFY(g.debt <= previous);
        previous = g.debt;
      }
    }
  }

  // The lines under a page: converted where the rate is known, kept in the
  // currency with a note where it is being asked for or could not be had.
  void roubleTotals() {
    DebtTotal roubles{kRouble, QStringLiteral("Рубль"), 2, 1000.50_money, {}};
    DebtTotal dollars{kDollar, QStringLiteral("Доллар США"), 1, 100_money, {}};
    DebtTotal euros{kEuro, QStringLiteral("Евро"), 1, 10_money, {}};
    const QDate day(2025, 6, 15);
    const QHash<QString, double> rates{{QStringLiteral("Рубль"), 1.0}, {QStringLiteral("Доллар США"), 78.4512}};

    QCOMPARE(roubleTotalLines({}, rates, {}, day), QStringList{"Задолженности нет."});
    QCOMPARE(roubleTotalLines({roubles, dollars}, rates, {}, day),
             QStringList{QStringLiteral("Итого по курсу на 15.06.2025: 8\u00A0845,62 руб.")});
    QCOMPARE(roubleTotalLines({roubles, dollars, euros}, rates, {QStringLiteral("Евро")}, day),
             (QStringList{QStringLiteral("Итого по курсу на 15.06.2025: 8\u00A0845,62 руб. + 10,00 Евро"),
                          QStringLiteral("Курс на 15.06.2025 запрашивается: Евро.")}));
    QCOMPARE(roubleTotalLines({dollars, euros}, {}, {}, day),
             (QStringList{QStringLiteral("Итого по курсу на 15.06.2025: 100,00 Доллар США + 10,00 Евро"),
                          QStringLiteral("Курс на 15.06.2025 получить не удалось: Доллар США, Евро. Эти суммы "
                                         "оставлены в своей валюте.")}));
  }

  // Amounts whose sum in doubles carries noise (8822.200000000001) are shown
  // and exported as the kopecks they are.
  void sumsAreExactToTheKopeck() {
    Orders orders;
    for (const double sum : {3989.64, 2356.63, 2475.93}) {
      Order o;
      o.sum = sum;
      orders.add(o);
    }
    DebtSheet content;
    content.groups = orders.groups(DebtSide::Clients);
    QCOMPARE(content.groups.size(), 1);
    QCOMPARE(content.groups.first().debt, 8822.20_money);
    content.totals = totalsByCurrency(content.groups);
    const test::XlsxReader sheet = writtenSheet(content);
    for (const char* cell : {"D4", "F4", "D5"})
      QCOMPARE(sheet.cell(QLatin1String(cell)).text, QStringLiteral("8822.2"));
  }

  // Ten thousand orders of 0,20 with a payment of 0,10 each owe exactly
  // 1000,00, and so do ten thousand carrier rates of 0,10: the engine adds
  // whole kopecks, and a server keeps the amounts as decimals, not doubles.
  void tenThousandDimesAddUpExactly() {
    Orders orders;
    const qint64 client = orders.partyId(QStringLiteral("Клиенты"), QStringLiteral("Организация"), "Клиент");
    orders.data.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<10000) "
                     "INSERT INTO Заявки (Клиент_ID, Валюта_ID, Сумма, СтавкаИсполнителю, ОкончаниеЗаказа) "
                     "SELECT :c, :v, 0.2, 0.1, :e FROM n",
                     {{"c", client}, {"v", kRouble}, {"e", kNow.addDays(-10)}});
    orders.data.exec("INSERT INTO Платежи (Заявка_ID, Сторона, Сумма, СуммаРуб) SELECT ID, 0, 0.1, 0.1 FROM Заявки");
    for (const DebtSide side : {DebtSide::Clients, DebtSide::Carriers}) {
      const QList<DebtGroup> groups = orders.groups(side);
      QCOMPARE(groups.size(), 1);
      QCOMPARE(groups.first().orders, 10000);
      QCOMPARE(groups.first().debt, 1000_money);
      QCOMPARE(groups.first().byAge[size_t(DebtAge::UpTo30)], 1000_money);
    }
    const QString kopecks = orders.data.db().dialect().minorUnits(QStringLiteral("Сумма"));
    QCOMPARE(orders.data.scalar(QStringLiteral("SELECT sum(%1) FROM Платежи").arg(kopecks)).toLongLong(), 100000);
    if (test::TestDatabase::onServer()) {
      const QList<std::tuple<const char*, const char*, const char*>> columns = {
          {"Заявки", "Сумма", "18,2"},       {"Заявки", "СуммаКлиентаРуб", "18,2"}, {"Заявки", "Прибыль", "18,2"},
          {"Платежи", "Сумма", "18,2"},      {"Платежи", "Курс", "18,6"},           {"Валюты", "Курс", "18,6"},
          {"Расходные", "Расходные", "18,2"}};
      for (const auto& [table, column, type] : columns)
        QCOMPARE(orders.data
                     .scalar("SELECT numeric_precision || ',' || numeric_scale FROM information_schema.columns "
                             "WHERE table_name=:t AND column_name=:c",
                             {{"t", QString::fromUtf8(table)}, {"c", QString::fromUtf8(column)}})
                     .toString(),
                 QString::fromLatin1(type));
    }
  }

  // The export holds what the page shows: rows, totals and the lines under them.
  void sheetHoldsThePage() {
    DebtSheet content;
    content.side = DebtSide::Carriers;
    content.day = QDate(2025, 6, 15);
    DebtGroup g;
    g.party = QStringLiteral("ООО «Трансавто»");
    g.currencyId = kRouble;
    g.currency = QStringLiteral("Рубль");
    g.orders = 2;
    g.debt = 1500.5_money;
    g.byAge = {500_money, 1000.5_money, Money(), Money(), Money()};
    content.groups = {g, g};
    content.groups[1].party.clear();
    content.totals = totalsByCurrency(content.groups);
    content.notes = {QStringLiteral("Итого по курсу на 15.06.2025: 3 001,00 руб.")};
    QCOMPARE(debtSheetFileName(DebtSide::Carriers, QDateTime(content.day, QTime(9, 5, 7))),
             QStringLiteral("Задолженность_исполнителям_2025-06-15_09-05-07.xlsx"));

    const test::XlsxReader sheet = writtenSheet(content);
    QCOMPARE(sheet.text("A1"), QStringLiteral("Задолженность перед исполнителями на 15.06.2025"));
    QStringList heads;
    for (const char* column : {"A3", "B3", "C3", "D3", "E3", "F3", "G3", "H3", "I3"})
      heads.append(sheet.text(QLatin1String(column)));
    QCOMPARE(heads, debtColumnTitles(DebtSide::Carriers));
    QCOMPARE(sheet.text("A4"), g.party);
    QCOMPARE(sheet.text("B4"), QStringLiteral("Рубль"));
    QCOMPARE(sheet.number("C4"), 2.0);
    QCOMPARE(sheet.number("D4"), 1500.5);
    QCOMPARE(sheet.cell("D4").numberFormat, QStringLiteral("#,##0.00"));
    QCOMPARE(sheet.number("F4"), 1000.5);
    QCOMPARE(sheet.text("A5"), QStringLiteral("(нет в справочнике)"));
    QCOMPARE(sheet.text("A6"), QStringLiteral("Итого"));
    QVERIFY(sheet.cell("A6").bold);
    QCOMPARE(sheet.number("C6"), 4.0);
    QCOMPARE(sheet.number("D6"), 3001.0);
    QCOMPARE(sheet.number("E6"), 1000.0);
    QCOMPARE(sheet.text("A8"), content.notes.first());
    QCOMPARE(sheet.autoFilter(), QStringLiteral("A3:I5"));
  }
};

VH_TEST_MAIN(TestDebts)
#include "tst_debts.moc"
