#include "core/common/money.h"
#include "support/testmain.h"

using namespace vh;

namespace {
// No amount at all, in a table of minor units.
constexpr qint64 kNone = std::numeric_limits<qint64>::min();
} // namespace

class TestMoney : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Amounts as people type them, and the texts that are no amount.
  void parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("minor");
    const auto row = [](const char* name, const QString& text, qint64 minor) { QTest::newRow(name) << text << minor; };
    row("whole", "150000", 15000000);
    row("groups", "150 000", 15000000);
    row("groups and kopecks", "150 000,00", 15000000);
    row("non-breaking groups", QStringLiteral("150\u00a0000,5"), 15000050);
    row("narrow groups", QStringLiteral("1\u202f500,25"), 150025);
    row("decimal point", "1500.5", 150050);
    row("blanks around", "  12,3 ", 1230);
    row("no whole units", ",5", 50);
    row("separator last", "5,", 500);
    row("negative", "-20", -2000);
    row("1.005 rounds up", "1,005", 101);
    row("2.675 rounds up", "2.675", 268);
    row("-0.005 rounds away from zero", "-0,005", -1);
    row("0.995 rounds to a unit", "0,995", 100);
    row("0.994 rounds down", "0,994", 99);
    row("only the third decimal counts", "0,0049999", 0);
    row("largest on the forms", "999 999 999 999,99", 99999999999999);
    row("empty", "", kNone);
    row("blanks only", "   ", kNone);
    row("sign only", "-", kNone);
    row("two separators", "1,500.50", kNone);
    row("letters", "12 руб.", kNone);
    row("exponent", "1e5", kNone);
    row("beyond the range", "999999999999999999999", kNone);
  }
  void parsing() {
    QFETCH(QString, text);
    QFETCH(qint64, minor);
    const std::optional<Money> parsed = Money::parse(text);
    QCOMPARE(parsed.has_value(), minor != kNone);
    if (parsed)
      QCOMPARE(parsed->minor(), minor);
  }

  // A number as a column of doubles returns it counts as its decimal text reads.
  void fromNumbers_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("minor");
    QTest::newRow("1.005") << 1.005 << qint64(101);
    QTest::newRow("2.675") << 2.675 << qint64(268);
    QTest::newRow("1.995") << 1.995 << qint64(200);
    QTest::newRow("-0.005") << -0.005 << qint64(-1);
    QTest::newRow("-1.005") << -1.005 << qint64(-101);
    QTest::newRow("0.995") << 0.995 << qint64(100);
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << qint64(30);
    QTest::newRow("1150") << 1150.0 << qint64(115000);
    QTest::newRow("largest on the forms") << 999'999'999'999.99 << qint64(99999999999999);
    QTest::newRow("a kopeck below a trillion") << 999'999'999'999.995 << qint64(100000000000000);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
  }
  void fromNumbers() {
    QFETCH(double, number);
    QFETCH(qint64, minor);
    QCOMPARE(Money::fromNumber(number).minor(), minor);
  }

  // The three text forms: reports, fields, register and journal.
  void formatting_data() {
    QTest::addColumn<Money>("amount");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("shortest");
    const QString nbsp = QStringLiteral("\u00a0");
    QTest::newRow("zero") << Money() << "0,00"
                          << "0,00"
                          << "0";
    QTest::newRow("kopecks") << 0.07_money << "0,07"
                             << "0,07"
                             << "0,07";
    QTest::newRow("tenths") << 1500000.5_money << "1" + nbsp + "500" + nbsp + "000,50"
                            << "1500000,50"
                            << "1500000,5";
    QTest::newRow("whole") << 100000_money << "100" + nbsp + "000,00"
                           << "100000,00"
                           << "100000";
    QTest::newRow("round million") << 1000000_money << "1" + nbsp + "000" + nbsp + "000,00"
                                   << "1000000,00"
                                   << "1000000";
    QTest::newRow("tenth") << 0.1_money << "0,10"
                           << "0,10"
                           << "0,1";
    QTest::newRow("grouped kopecks") << 153210.07_money << "153" + nbsp + "210,07"
                                     << "153210,07"
                                     << "153210,07";
    QTest::newRow("negative") << -2500.25_money << "-2" + nbsp + "500,25"
                              << "-2500,25"
                              << "-2500,25";
    QTest::newRow("negative kopecks") << -0.5_money << "-0,50"
                                      << "-0,50"
                                      << "-0,5";
    QTest::newRow("largest on the forms")
        << 999'999'999'999.99_money << "999" + nbsp + "999" + nbsp + "999" + nbsp + "999,99"
        << "999999999999,99"
        << "999999999999,99";
  }
  void formatting() {
    QFETCH(Money, amount);
    QFETCH(QString, grouped);
    QFETCH(QString, plain);
    QFETCH(QString, shortest);
    QCOMPARE(amount.toString(), grouped);
    QCOMPARE(amount.toPlainString(), plain);
    QCOMPARE(amount.toShortString(QLocale(QLocale::Russian, QLocale::Russia)), shortest);
    QCOMPARE(amount.toShortString(QLocale::c()), QString(shortest).replace(u',', u'.'));
    // A grouping locale still writes no group separator in the shortest form.
    QCOMPARE(amount.toShortString(QLocale(QLocale::English, QLocale::UnitedStates)),
             QString(shortest).replace(u',', u'.'));
    // What a form shows reads back as the same amount, and so does its number.
    QCOMPARE(Money::parse(grouped).value_or(Money::max()), amount);
    QCOMPARE(Money::parse(plain).value_or(Money::max()), amount);
    QCOMPARE(Money::fromNumber(amount.toNumber()), amount);
  }

  // Times a rate: one rounding, half away from zero, as the rate's decimal text reads.
  void timesRate_data() {
    QTest::addColumn<Money>("amount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint64>("minor");
    QTest::newRow("dollars at a rate") << 1000_money << 16.0102 << qint64(1601020);
    QTest::newRow("rouble at 1") << 1200_money << 1.0 << qint64(120000);
    QTest::newRow("rounded once") << 333.33_money << 78.4512 << qint64(2615014);
    QTest::newRow("exact half up") << 1_money << 1.005 << qint64(101);
    QTest::newRow("exact half away from zero") << -1_money << 1.005 << qint64(-101);
    QTest::newRow("a kopeck halved") << 0.01_money << 0.5 << qint64(1);
    QTest::newRow("share") << 1150_money << 0.8 << qint64(92000);
    QTest::newRow("tiny rate") << 1000_money << 1e-300 << qint64(0);
    QTest::newRow("zero") << Money() << 92.5 << qint64(0);
    QTest::newRow("out of range") << Money::max() << 2.0 << kNone;
    QTest::newRow("not a rate") << 100_money << std::numeric_limits<double>::infinity() << kNone;
  }
  void timesRate() {
    QFETCH(Money, amount);
    QFETCH(double, rate);
    QFETCH(qint64, minor);
    const std::optional<Money> product = amount.times(rate);
    QCOMPARE(product.has_value(), minor != kNone);
    if (product)
      QCOMPARE(product->minor(), minor);
  }

  // A part of an amount, as the VAT a total contains.
  void shares_data() {
    QTest::addColumn<Money>("amount");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<Money>("part");
    QTest::newRow("VAT 20% of 1200") << 1200_money << 20 << 120 << 200_money;
    QTest::newRow("VAT 18% of 1000") << 1000_money << 18 << 118 << 152.54_money;
    QTest::newRow("a half kopeck rounds up") << 0.01_money << 1 << 2 << 0.01_money;
    QTest::newRow("negative rounds away from zero") << -0.01_money << 1 << 2 << -0.01_money;
    QTest::newRow("nothing") << 1000_money << 0 << 100 << Money();
  }
  void shares() {
    QFETCH(Money, amount);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(Money, part);
    QCOMPARE(amount.share(numerator, denominator), part);
  }

  // Many small amounts add up exactly, where doubles drift.
  void sumsDoNotDrift() {
    const Money tenth = *Money::parse(u"0,1");
    Money sum;
    double drifting = 0;
    for (int n = 0; n < 10'000; ++n) {
      sum += tenth;
      drifting += 0.1;
    }
    QCOMPARE(sum, 1000_money);
    QVERIFY(drifting != 1000.0);
    QCOMPARE(Money::fromNumber(drifting), 1000_money);
    QCOMPARE(sum - 999.9_money, tenth);
    QVERIFY(-tenth < Money());
    QCOMPARE((-tenth).abs(), tenth);
  }

  // An amount written in code is its decimal text.
  void literals() {
    QCOMPARE((1'000'000_money).minor(), qint64(100000000));
    QCOMPARE((1500.5_money).minor(), qint64(150050));
    QCOMPARE((0.07_money).minor(), qint64(7));
    QCOMPARE(Money::fromUnits(12), 12_money);
  }
};

VH_TEST_MAIN(TestMoney)
#include "tst_money.moc"
