#include "core/order/ordercalc.h"
#include "support/testmain.h"

using namespace vh;

using Amounts = QList<std::optional<Money>>;
Q_DECLARE_METATYPE(Amounts)
using Payments = QList<Payment>;
Q_DECLARE_METATYPE(Payments)
using MaybeMoney = std::optional<Money>;
Q_DECLARE_METATYPE(MaybeMoney)

class TestOrderCalc : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void totalTime_data() {
    QTest::addColumn<int>("minutesApart");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("delivery");
    QTest::addColumn<int>("total");
    QTest::newRow("9 minutes round up to 10") << 9 << 0 << 0 << 10;
    QTest::newRow("19 minutes round up to 20") << 19 << 0 << 0 << 20;
    QTest::newRow("59 minutes round up to an hour") << 59 << 0 << 0 << 60;
    QTest::newRow("61 minutes stay") << 61 << 0 << 0 << 61;
    QTest::newRow("60 minutes stay") << 60 << 0 << 0 << 60;
    QTest::newRow("start equals end") << 0 << 0 << 0 << 0;
    QTest::newRow("end before start counts the distance") << -90 << 0 << 0 << 90;
    QTest::newRow("minimum and delivery of the vehicle type") << 90 << 240 << 30 << 270;
    QTest::newRow("above the minimum, delivery added") << 300 << 240 << 30 << 330;
    QTest::newRow("rounded before the minimum applies") << 239 << 240 << 0 << 240;
    QTest::newRow("several days") << 3 * 1440 + 29 << 0 << 0 << 3 * 1440 + 30;
  }
  void totalTime() {
    QFETCH(int, minutesApart);
    QFETCH(int, minimum);
    QFETCH(int, delivery);
    QFETCH(int, total);
    const QDateTime start(QDate(2026, 3, 28), QTime(23, 40));
    QCOMPARE(totalOrderMinutes(start, start.addSecs(minutesApart * 60), minimum, delivery), total);
  }

  void secondsAreTruncated() {
    const QDateTime start(QDate(2026, 1, 1), QTime(10, 0, 0));
    QCOMPARE(totalOrderMinutes(start, start.addSecs(61 * 60 + 59), 0, 0), 61);
  }

  void durationReadsHoursAndMinutes() {
    QCOMPARE(formatDuration(0), QStringLiteral("0 ч. 0 мин."));
    QCOMPARE(formatDuration(3 * 60 + 5), QStringLiteral("3 ч. 5 мин."));
    QCOMPARE(formatDuration(3 * 1440 + 30), QStringLiteral("72 ч. 30 мин."));
  }

  void orderSumAddsAppliedExpenses_data() {
    QTest::addColumn<Money>("freightRate");
    QTest::addColumn<Amounts>("expenses");
    QTest::addColumn<Money>("sum");
    QTest::newRow("two ticked") << 1000_money << Amounts{150_money, 50_money} << 1200_money;
    QTest::newRow("one unticked") << 1000_money << Amounts{150_money, std::nullopt} << 1150_money;
    QTest::newRow("ticked at 0") << 1000_money << Amounts{Money()} << 1000_money;
    QTest::newRow("no expenses") << 735.5_money << Amounts{} << 735.5_money;
    QTest::newRow("cents do not drift") << 0.1_money << Amounts{0.2_money, 0.3_money} << 0.6_money;
  }
  void orderSumAddsAppliedExpenses() {
    QFETCH(Money, freightRate);
    QFETCH(Amounts, expenses);
    QFETCH(Money, sum);
    QCOMPARE(orderSum(freightRate, expenses), sum);
  }

  void debtOnlyWhenPaidShort_data() {
    QTest::addColumn<bool>("paid");
    QTest::addColumn<Money>("sum");
    QTest::addColumn<Money>("clientSum");
    QTest::addColumn<Money>("debt"); // negative: no debt shown
    QTest::newRow("paid short") << true << 1200_money << 1000_money << 200_money;
    QTest::newRow("paid in full") << true << 1200_money << 1200_money << -1_money;
    QTest::newRow("paid more") << true << 1200_money << 1300_money << -1_money;
    QTest::newRow("not paid") << false << 1200_money << Money() << -1_money;
    QTest::newRow("cent short") << true << 1200.01_money << 1200_money << 0.01_money;
  }
  void debtOnlyWhenPaidShort() {
    QFETCH(bool, paid);
    QFETCH(Money, sum);
    QFETCH(Money, clientSum);
    QFETCH(Money, debt);
    const std::optional<Money> owed = clientDebt(paid, sum, clientSum);
    QCOMPARE(owed.has_value(), debt >= Money());
    if (owed)
      QCOMPARE(*owed, debt);
  }

  void profitNeverBelowZero_data() {
    QTest::addColumn<Money>("clientRub");
    QTest::addColumn<Money>("carrierRub");
    QTest::addColumn<Money>("profit");
    QTest::newRow("loss floors at 0") << 30000_money << 35000_money << Money();
    QTest::newRow("gain") << 35000_money << 30000_money << 5000_money;
    QTest::newRow("carrier not paid yet") << 35000_money << Money() << 35000_money;
    QTest::newRow("nothing yet") << Money() << Money() << Money();
  }
  void profitNeverBelowZero() {
    QFETCH(Money, clientRub);
    QFETCH(Money, carrierRub);
    QFETCH(Money, profit);
    QCOMPARE(orderProfit(clientRub, carrierRub), profit);
  }

  // The margin counts what is paid at the payments' own rates and what is
  // not at the latest rate, and goes below zero for a losing order, where the
  // profit shows 0. -1 as a rate: none is known.
  void marginShowsLosses_data() {
    QTest::addColumn<Money>("sum");
    QTest::addColumn<Payments>("clientPaid");
    QTest::addColumn<double>("clientRate");
    QTest::addColumn<Money>("carrierRate");
    QTest::addColumn<Payments>("carrierPaid");
    QTest::addColumn<double>("carrierLatest");
    QTest::addColumn<MaybeMoney>("margin");
    const auto paid = [](Money amount, double rate) {
      Payment p;
      p.amount = amount;
      p.rate = rate;
      p.roubles = *amount.times(rate);
      return Payments{p};
    };
    QTest::newRow("nothing paid, euros against roubles")
        << 3000_money << Payments() << 100.0 << 280000_money << Payments() << 1.0 << std::optional(20000_money);
    QTest::newRow("a loss") << 3000_money << Payments() << 90.0 << 280000_money << Payments() << 1.0
                            << std::optional(-10000_money);
    QTest::newRow("half paid at another rate") << 3000_money << paid(1500_money, 95) << 100.0 << 280000_money
                                               << paid(100000_money, 1) << 1.0 << std::optional(12500_money);
    QTest::newRow("paid more than the sum")
        << 1000_money << paid(1200_money, 1) << 1.0 << 1000_money << Payments() << 1.0 << std::optional(200_money);
    QTest::newRow("rate unknown for the unpaid rest")
        << 3000_money << paid(1500_money, 95) << -1.0 << 280000_money << Payments() << 1.0 << MaybeMoney();
    QTest::newRow("rate unknown, all paid")
        << 3000_money << paid(3000_money, 95) << -1.0 << 280000_money << Payments() << 1.0 << std::optional(5000_money);
  }
  void marginShowsLosses() {
    QFETCH(Money, sum);
    QFETCH(Payments, clientPaid);
    QFETCH(double, clientRate);
    QFETCH(Money, carrierRate);
    QFETCH(Payments, carrierPaid);
    QFETCH(double, carrierLatest);
    QFETCH(MaybeMoney, margin);
    const auto rate = [](double r) { return r < 0 ? std::nullopt : std::optional(r); };
    QCOMPARE(orderMargin(sideRoubles(sum, clientPaid, rate(clientRate)),
                         sideRoubles(carrierRate, carrierPaid, rate(carrierLatest))),
             margin);
  }
};

VH_TEST_MAIN(TestOrderCalc)
#include "tst_ordercalc.moc"
