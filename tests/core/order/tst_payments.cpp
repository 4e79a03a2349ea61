#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/migrations.h"
#include "core/debts/debtrepository.h"
#include "core/journal/journalwriter.h"
#include "core/order/orderrepository.h"
#include "core/order/payments.h"
#include "support/orderfixture.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

using namespace vh;

namespace {

const QDateTime kNow(QDate(2026, 3, 20), QTime(12, 0));

Payment paid(const QDate& date, Money amount, double rate) {
  Payment p;
  p.date = date;
  p.amount = amount;
  p.rate = rate;
  p.roubles = *amount.times(rate);
  return p;
}

QList<DebtGroup> debts(Database& db, DebtSide side) {
  auto groups = DebtRepository(db).groups(side, kNow);
  if (!groups)
    qFatal("%s", qPrintable(groups.error().text));
  return *groups;
}

} // namespace

class TestPayments : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // A client in euros pays in three parts on three days at three rates; the
  // carrier, paid in roubles, gets a part of his rate. Each payment keeps its
  // own rate and rouble amount, and the debts follow the payments.
  void threePartialPaymentsAtThreeRates() {
    test::TestDatabase data;
    test::OrderFixture fixture(data);
    JournalWriter journal(data.db(), QStringLiteral("Administrator"));
    OrderRepository orders(data.db());
    const qint64 euro = data.scalar("SELECT ID FROM Валюты WHERE Код='EUR'").toLongLong();

    OrderInput order = fixture.order();
    order.currencyId = euro;
    order.shown.currency = QStringLiteral("Евро");
    order.shown.carrierCurrency = QStringLiteral("Рубль");
    order.freightRate = order.sum = 3000_money;
    order.end = kNow.addDays(-5);
    order.carrierRate = 250000_money;
    order.carrierCurrencyId = fixture.roubleId;
    order.payments.client = {paid(QDate(2026, 3, 2), 1500_money, 91.2345), paid(QDate(2026, 3, 10), 1000_money, 95.5),
                             paid(QDate(2026, 3, 16), 499.99_money, 100.01)};
    order.payments.carrier = {paid(QDate(2026, 3, 12), 100000_money, 1)};
    order.payments.client[1].document = QStringLiteral("17");
    const PaymentTotals client = paymentTotals(order.payments.client);
    QCOMPARE(client.amount, 2999.99_money);
    // 136 851,75 + 95 500,00 + 50 004,00 (50 003,9999 rounded)
    QCOMPARE(client.roubles, 282355.75_money);
    QCOMPARE(client.lastDate, QDate(2026, 3, 16));
    QVERIFY(!paymentsCover(client, order.sum));
    QCOMPARE(remainingDue(client, order.sum), 0.01_money);
    const auto id = orders.insert(order, data.adminId(), journal);
    VH_VERIFY_OK(id);
    QCOMPARE(data.scalar("SELECT Детализация FROM Протокол ORDER BY ID DESC LIMIT 1").toString(),
             QStringLiteral("Платеж клиента добавлен: 02.03.2026, 1500 Евро (136851,75 руб.)\n"
                            "Платеж клиента добавлен: 10.03.2026, 1000 Евро (95500 руб.), п/п 17\n"
                            "Платеж клиента добавлен: 16.03.2026, 499,99 Евро (50004 руб.)\n"
                            "Платеж исполнителю добавлен: 12.03.2026, 100000 Рубль (100000 руб.)"));

    auto stored = orders.payments(*id);
    VH_VERIFY_OK(stored);
    QCOMPARE(stored->client.size(), 3);
    for (int n = 0; n < 3; ++n) {
      QCOMPARE(stored->client[n].date, order.payments.client[n].date);
      QCOMPARE(stored->client[n].amount, order.payments.client[n].amount);
      QCOMPARE(stored->client[n].rate, order.payments.client[n].rate);
      QCOMPARE(stored->client[n].roubles, order.payments.client[n].roubles);
      QCOMPARE(stored->client[n].authorId, 0);
    }
    QCOMPARE(stored->client[1].document, QStringLiteral("17"));
    QCOMPARE(stored->carrier.size(), 1);

    // A kopeck short in euros; the carrier is owed the rest of his rate in roubles.
    QList<DebtGroup> owed = debts(data.db(), DebtSide::Clients);
    QCOMPARE(owed.size(), 1);
    QCOMPARE(owed.first().currencyId, euro);
    QCOMPARE(owed.first().debt, 0.01_money);
    owed = debts(data.db(), DebtSide::Carriers);
    QCOMPARE(owed.size(), 1);
    QCOMPARE(owed.first().currencyId, fixture.roubleId);
    QCOMPARE(owed.first().debt, 150000_money);

    // Removing the middle payment and adding the last kopeck: the journal names both.
    const auto loaded = orders.load(*id);
    VH_VERIFY_OK(loaded);
    OrderInput changed = order;
    changed.payments = *stored;
    changed.payments.client.removeAt(1);
    changed.payments.client.append(paid(QDate(2026, 3, 18), 0.01_money, 101));
    const QStringList lines =
        paymentChangeLines(PaymentSide::Client, stored->client, changed.payments.client, QStringLiteral("Евро"));
    QCOMPARE(lines, (QStringList{QStringLiteral("Платеж клиента удален: 10.03.2026, 1000 Евро (95500 руб.), п/п 17"),
                                 QStringLiteral("Платеж клиента добавлен: 18.03.2026, 0,01 Евро (1,01 руб.)")}));
    VH_VERIFY_OK(orders.update(*id, **loaded, changed, lines, journal));
    stored = orders.payments(*id);
    VH_VERIFY_OK(stored);
    QCOMPARE(stored->client.size(), 3);
    QCOMPARE(stored->client.last().amount, 0.01_money);
    QCOMPARE(debts(data.db(), DebtSide::Clients).first().debt, 1000_money);
    // Deleting the order takes its payments along.
    VH_VERIFY_OK(orders.remove(*id, journal));
    QCOMPARE(data.count("Платежи"), 0);
  }

  // The orders of the demo database as an older version kept them, brought up
  // to date: one payment per paid side from its amount, rouble amount and
  // date, the carrier's rate from his amount, and every debt as it was.
  void migrationCarriesOrdersOver() {
    test::TestDatabase data(true);
    Database& db = data.db();
    const QList<DebtGroup> clientsBefore = debts(db, DebtSide::Clients);
    const QList<DebtGroup> carriersBefore = debts(db, DebtSide::Carriers);
    QVERIFY(clientsBefore.size() > 3);
    // Back to the schema before payments: no list, no carrier rate.
    data.exec("DROP TABLE Платежи");
    data.exec("DROP TABLE КурсыВалют");
    data.exec("DROP INDEX Заявки_ВалютаИсполнителя_ID");
    data.exec("ALTER TABLE Заявки DROP COLUMN ВалютаИсполнителя_ID");
    data.exec("ALTER TABLE Заявки DROP COLUMN СтавкаИсполнителю");
    data.exec("ALTER TABLE Заявки DROP COLUMN Маржа");
    // A rate fetched once is kept for its day.
    data.exec("UPDATE Валюты SET Курс=91.5, Обновлено='2026-03-02 00:00:00' WHERE Код='EUR'");
    // The migrations that brought them run again; later ones (the change
    // numbers) stay in place.
    for (const Migration& migration : loadMigrations(db.dialect().migrationsFolder())) {
      if (migration.version < 5 || migration.version > 7)
        continue;
      for (const QString& sql : migration.statements)
        data.exec(sql);
    }

    const qint64 paidSides = data.scalar("SELECT count(*) FROM Заявки WHERE ОплатаКлиента=True").toLongLong() +
                             data.scalar("SELECT count(*) FROM Заявки WHERE ОплатаИсполнителю=True").toLongLong();
    QVERIFY(paidSides > 10);
    QCOMPARE(data.count("Платежи"), paidSides);
    QCOMPARE(data.count("Заявки", "ОплатаКлиента=True AND NOT EXISTS (SELECT 1 FROM Платежи WHERE "
                                  "Платежи.Заявка_ID=Заявки.ID AND Сторона=0 AND Платежи.Сумма=Заявки.СуммаКлиента "
                                  "AND Платежи.СуммаРуб=Заявки.СуммаКлиентаРуб "
                                  "AND Платежи.Дата=Заявки.ДатаОплатыКлиента)"),
             0);
    QCOMPARE(data.count("Заявки", "ОплатаИсполнителю=True AND NOT EXISTS (SELECT 1 FROM Платежи WHERE "
                                  "Платежи.Заявка_ID=Заявки.ID AND Сторона=1 "
                                  "AND Платежи.Сумма=Заявки.СуммаИсполнителю "
                                  "AND Платежи.Дата=Заявки.ДатаОплатыИсполнителю)"),
             0);
    QCOMPARE(data.count("Заявки", "СтавкаИсполнителю<>СуммаИсполнителю OR ВалютаИсполнителя_ID<>Валюта_ID"), 0);
    const QString euroDay = QStringLiteral(" FROM КурсыВалют WHERE Валюта_ID=(SELECT ID FROM Валюты WHERE Код='EUR')");
    QCOMPARE(data.scalar(QStringLiteral("SELECT Курс") + euroDay).toDouble(), 91.5);
    QCOMPARE(data.scalar(QStringLiteral("SELECT Дата") + euroDay).toString(), QStringLiteral("2026-03-02 00:00:00"));

    const auto sameDebts = [](const QList<DebtGroup>& a, const QList<DebtGroup>& b) {
      if (a.size() != b.size())
        return false;
      for (qsizetype n = 0; n < a.size(); ++n) {
        if (a[n].partyId != b[n].partyId || a[n].currencyId != b[n].currencyId || a[n].debt != b[n].debt)
          return false;
      }
      return true;
    };
    QVERIFY(sameDebts(debts(db, DebtSide::Clients), clientsBefore));
    QVERIFY(sameDebts(debts(db, DebtSide::Carriers), carriersBefore));
  }
};

VH_TEST_MAIN(TestPayments)
#include "tst_payments.moc"
