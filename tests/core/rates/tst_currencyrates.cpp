#include "core/rates/currencyrates.h"
#include "support/testdatabase.h"
#include "support/testmain.h"

#include <cmath>
#include <limits>

using namespace vh;

namespace {

const QDate kMonday(2026, 3, 2);

} // namespace

class TestCurrencyRates : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void roubleNeedsNoService() {
    test::TestDatabase data;
    const auto rate = CurrencyRates(data.db()).stored(QStringLiteral("Рубль"), kMonday);
    VH_VERIFY_OK(rate);
    QCOMPARE(rate->rate.value_or(-1), 1.0);
    QVERIFY(!rate->needsService());
  }

  void storedRateServesItsDayOnly() {
    test::TestDatabase data;
    CurrencyRates rates(data.db());
    const auto unknown = rates.stored(QStringLiteral("Евро"), kMonday);
    VH_VERIFY_OK(unknown);
    QVERIFY(unknown->needsService());
    QCOMPARE(unknown->code, QStringLiteral("EUR"));
    QCOMPARE(unknown->currencyId, data.scalar("SELECT ID FROM Валюты WHERE Код='EUR'").toLongLong());

    VH_VERIFY_OK(rates.store(unknown->currencyId, kMonday, 16.0102));
    QCOMPARE(data.scalar("SELECT Курс FROM Валюты WHERE Код='EUR'").toDouble(), 16.0102);
    QCOMPARE(data.scalar("SELECT Обновлено FROM Валюты WHERE Код='EUR'").toString(),
             QStringLiteral("2026-03-02 00:00:00"));
    QCOMPARE(rates.stored(QStringLiteral("Евро"), kMonday)->rate.value_or(-1), 16.0102);
    QVERIFY(rates.stored(QStringLiteral("Евро"), kMonday.addDays(1))->needsService());

    // Another day's rate becomes the currency's latest; the earlier day keeps
    // its own, for the payments made on it.
    VH_VERIFY_OK(rates.store(unknown->currencyId, kMonday.addDays(1), 99));
    QCOMPARE(rates.stored(QStringLiteral("Евро"), kMonday.addDays(1))->rate.value_or(-1), 99.0);
    QCOMPARE(rates.stored(QStringLiteral("Евро"), kMonday)->rate.value_or(-1), 16.0102);
    QVERIFY(rates.stored(QStringLiteral("Евро"), kMonday.addDays(2))->needsService());
    QCOMPARE(rates.latest(unknown->currencyId)->value_or(-1), 99.0);
    // Asked again for a day, the rate is kept once.
    VH_VERIFY_OK(rates.store(unknown->currencyId, kMonday, 16.5));
    QCOMPARE(data.count("КурсыВалют", "Валюта_ID=:v", {{"v", unknown->currencyId}}), 2);
    QCOMPARE(rates.stored(QStringLiteral("Евро"), kMonday)->rate.value_or(-1), 16.5);
  }

  // A currency quoted per 100 units is kept per one unit, unrounded: 1 000 000
  // tenge at 15,3210 per 100 are 153 210 roubles, not 153 200.
  void ratePerUnitIsKeptExactly() {
    test::TestDatabase data;
    const qint64 tenge = data.exec("INSERT INTO Валюты (Валюта, Код) VALUES ('Тенге', 'KZT')");
    CurrencyRates rates(data.db());
    VH_VERIFY_OK(rates.store(tenge, kMonday, 15.321 / 100));
    const auto stored = rates.stored(QStringLiteral("Тенге"), kMonday);
    VH_VERIFY_OK(stored);
    QCOMPARE(stored->rate.value_or(-1), 0.15321);
    QCOMPARE((1000000_money).times(*stored->rate), std::optional(153210_money));
  }

  // A rate that cannot price an order is neither stored nor, when an older
  // version stored it, used: the service is asked again.
  void unusableRatesAreRefused_data() {
    QTest::addColumn<double>("rate");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -78.5;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
  }
  void unusableRatesAreRefused() {
    QFETCH(double, rate);
    test::TestDatabase data;
    const qint64 dollar = data.scalar("SELECT ID FROM Валюты WHERE Код='USD'").toLongLong();
    CurrencyRates rates(data.db());
    QVERIFY(!rates.store(dollar, kMonday, rate));
    QCOMPARE(data.scalar("SELECT Курс FROM Валюты WHERE Код='USD'").toDouble(), 0.0);

    // The engine cannot hold one; a server's decimal column no infinity either.
    if (std::isnan(rate) || (std::isinf(rate) && test::TestDatabase::onServer()))
      return;
    data.exec("UPDATE Валюты SET Курс=:rate, Обновлено='2026-03-02 00:00:00' WHERE Код='USD'", {{"rate", rate}});
    const auto stored = rates.stored(QStringLiteral("Доллар США"), kMonday);
    VH_VERIFY_OK(stored);
    QVERIFY(!stored->rate);
    QVERIFY(stored->needsService());
  }

  void unknownCurrencyHasNoRate() {
    test::TestDatabase data;
    CurrencyRates rates(data.db());
    for (const QString& currency : {QString(), QStringLiteral("Тугрик")}) {
      const auto stored = rates.stored(currency, kMonday);
      VH_VERIFY_OK(stored);
      QCOMPARE(stored->currencyId, 0);
      QVERIFY(!stored->rate);
      QVERIFY(!stored->needsService());
    }
  }
};

VH_TEST_MAIN(TestCurrencyRates)
#include "tst_currencyrates.moc"
